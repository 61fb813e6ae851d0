# The measuring helpers bench/compare and bench/batch share: wall seconds,
# peak memory, medians, ratios and verdicts. Sourced, never run.
# Usage: source bench/measure.sh

# Decimal points in bc, awk and printf, whatever the caller's locale.
export LC_ALL=C

# Wall seconds of one run of command..., timed by the shell itself: a
# clock read by a process of its own (date) would add its start to every
# figure.
seconds() {
  local t0=$EPOCHREALTIME
  "$@" >/dev/null
  local t1=$EPOCHREALTIME
  echo "$t1 - $t0" | bc -l
}
# The peak resident memory of command..., in KiB (GNU time's %M).
peak_kb() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
# The median of the numbers on standard input, one a line.
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# "met" when the bc expression holds, "MISSED" when not.
verdict() { if [ "$(echo "$1" | bc -l)" = 1 ]; then echo "met"; else echo "MISSED"; fi; }
# A / B with two decimals.
ratio() { printf '%.2f' "$(echo "$1 / $2" | bc -l)"; }
