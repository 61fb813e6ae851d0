#!/usr/bin/env bash
# The demo's grids converted by GDAL's tools into every format the program
# reads must print the demo's column: the same values (to 4-byte float
# precision for Surfer 6 binary), by both methods.
# Usage: same_column.sh LOG_PROGRAM EXAMPLES_DIR
set -euo pipefail
log=$1
cd "$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export GDAL_PAM_ENABLED=NO

values() { # project method: slice,value lines
  "$log" "$1" --format csv --method "$2" | awk -F, 'NR > 1 { print $6 "," $8 }'
}
status=0
for method in cell bilinear; do
  want=$(values demo.prj "$method")
  for format in GSBG GS7BG GTiff AAIGrid ZMap; do
    mkdir -p "$work/$format"
    project="$work/$format/demo.prj"
    head -n 1 demo.prj > "$project"
    while read -r lead path rest; do
      out="$work/$format/$(basename "$path")"
      gdal_translate -q -of "$format" --config ZMAP_PIXEL_IS_POINT TRUE "$path" "$out"
      echo "$lead $out $rest" >> "$project"
    done < <(sed -n '2,6p' demo.prj)
    tail -n 3 demo.prj >> "$project"
    got=$(values "$project" "$method")
    tolerance=0
    [ "$format" = GSBG ] && tolerance=1e-6
    if ! paste -d' ' <(echo "$want") <(echo "$got") | awk -v tol="$tolerance" '{
        split($1, w, ","); split($2, g, ",")
        d = w[2] - g[2]; if (d < 0) d = -d
        if (w[1] != g[1] || d > tol * (w[2] < 0 ? -w[2] : w[2])) exit 1 }'; then
      echo "$format, $method: the column differs"
      paste <(echo "$want") <(echo "$got")
      status=1
    fi
  done
done
exit $status
