#!/usr/bin/env bash
# A GeoTIFF stack made from the demo's grids: at random locations over the
# rasters, the log's cell values must be gdallocationinfo's.
# Usage: gdal_locations.sh LOG_PROGRAM EXAMPLES_DIR
set -euo pipefail
log=$1
cd "$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export GDAL_PAM_ENABLED=NO

project="$work/demo.prj"
head -n 1 demo.prj > "$project"
tifs=()
while read -r lead path rest; do
  out="$work/$(basename "$path" .grd).tif"
  gdal_translate -q -of GTiff "$path" "$out"
  tifs+=("$out")
  echo "$lead $out $rest" >> "$project"
done < <(sed -n '2,6p' demo.prj)
tail -n 3 demo.prj >> "$project"

# The rasters cover X -50...550 and Y -50...450 (pixels of 100 centred on
# the nodes); locations drawn with a fixed seed, inside by a hair.
awk 'BEGIN { srand(7); for (i = 0; i < 40; i++)
  printf "%.6f,%.6f\n", -49.99 + rand() * 599.98, -49.99 + rand() * 499.98 }' > "$work/wells.txt"

"$log" "$project" --format csv --locations "$work/wells.txt" |
  awk -F, 'NR > 1 { print $1, $2, $6, $8 }' > "$work/ours"
: > "$work/theirs"
while IFS=, read -r x y; do
  for k in "${!tifs[@]}"; do
    echo "$x $y $k $(gdallocationinfo -valonly -geoloc "${tifs[$k]}" "$x" "$y")" >> "$work/theirs"
  done
done < "$work/wells.txt"
if ! paste -d' ' "$work/ours" "$work/theirs" | awk '{
    d = $4 - $8; if (d < 0) d = -d
    if ($3 != $7 || d > 1e-9 * ($8 < 0 ? -$8 : $8)) { print "differs: " $0; bad = 1 } }
    END { exit bad }'; then
  exit 1
fi
[ "$(wc -l < "$work/ours")" -eq 200 ] || { echo "expected 200 records"; exit 1; }
