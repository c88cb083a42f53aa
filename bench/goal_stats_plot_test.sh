#!/usr/bin/env bash
# The picture of how long a run takes, drawn from a few short runs: an SVG with both panels, each with its
# median, its 90th percentile and its bar of runs that never reach the goal, and the figures printed, the
# 90th percentile never below the median; then drawn from ten runs given, whose figures are known.
#   goal_stats_plot_test.sh GOAL_STATS
set -u
command -v gnuplot >/dev/null || { echo "SKIP: gnuplot is not installed"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$(dirname "$0")/goal_stats_plot.sh" "$1" 30 300000 "$tmp/out.svg" 1 >"$tmp/figures" 2>"$tmp/err" ||
  { cat "$tmp/err"; fail "goal_stats_plot.sh failed"; }
for figure in "runs 30" "limit 300000" "reached [0-9]+" "never [0-9]+" "never_percent [0-9.]+" \
  "median_steps -?[0-9]+" "p90_steps -?[0-9]+" "median_seconds -?[0-9.]+" "p90_seconds -?[0-9.]+"; do
  grep -Eqx "$figure" "$tmp/figures" || { cat "$tmp/figures"; fail "no figure '$figure'"; }
done
reached=$(awk '$1 == "reached" { print $2 }' "$tmp/figures")
never=$(awk '$1 == "never" { print $2 }' "$tmp/figures")
[ $((reached + never)) -eq 30 ] || fail "$reached reached and $never never do not make 30 runs"
head -c 200 "$tmp/out.svg" | grep -q '<svg' || fail "no SVG"
tail -c 20 "$tmp/out.svg" | grep -q '</svg>' || fail "the SVG is not complete"
for text in "median" "90th percentile" "never:" "steps to the goal" "time to the goal"; do
  [ "$(grep -c ">$text" "$tmp/out.svg")" -ge 1 ] || fail "the picture has no '$text'"
done
[ "$(grep -c ">median<" "$tmp/out.svg")" -eq 2 ] || fail "not both panels mark the median"
# 9 runs in 10 end within the 90th percentile, half of them within the median: it is never the smaller.
# A percentile beyond the step limit (-1) is larger than any other.
not_below() {  # not_below MEDIAN P90
  [ "$2" = -1 ] || { [ "$1" != -1 ] && awk -v m="$1" -v p="$2" 'BEGIN { exit !(m <= p) }'; }
}
figure() { awk -v k="$1" '$1 == k { print $2 }' "$2"; }
percentiles_in_order() {  # percentiles_in_order FIGURES
  local what median p90
  for what in steps seconds; do
    median=$(figure "median_$what" "$1") p90=$(figure "p90_$what" "$1")
    not_below "$median" "$p90" || { cat "$1"; fail "the 90th percentile of the $what ($p90) is below their median ($median)"; }
  done
}
percentiles_in_order "$tmp/figures"

# Ten runs given, as a machine of 100 000 steps a second would make them, one never reaching the goal:
# as numbers the steps and seconds sort otherwise than as text ("12000000" before "2000", "120.000000"
# before "4.000000"). The 5th of the ten is the median, the 9th the 90th percentile.
cat >"$tmp/runs" <<'END'
seed 1 steps 720 goal seconds 0.007200
seed 2 steps 12000000 goal seconds 120.000000
seed 3 steps 40 goal seconds 0.000400
seed 4 steps 50000 goal seconds 0.500000
seed 5 steps 20000000 never seconds 200.000000
seed 6 steps 2000 goal seconds 0.020000
seed 7 steps 280 goal seconds 0.002800
seed 8 steps 400000 goal seconds 4.000000
seed 9 steps 80 goal seconds 0.000800
seed 10 steps 6000 goal seconds 0.060000
END
GOAL_STATS_RUNS=$tmp/runs "$(dirname "$0")/goal_stats_plot.sh" /bin/false 10 20000000 "$tmp/given.svg" 1 \
  >"$tmp/given" 2>"$tmp/err" || { cat "$tmp/err"; fail "goal_stats_plot.sh failed on the given runs"; }
percentiles_in_order "$tmp/given"
for figure in "reached 9" "never 1" "never_percent 10.0" "steps_per_second 100000" "median_steps 2000" \
  "p90_steps 12000000" "median_seconds 0.020000" "p90_seconds 120.000000"; do
  grep -qx "$figure" "$tmp/given" || { cat "$tmp/given"; fail "the given runs do not make the figure '$figure'"; }
done
for text in "2 000" "12 000 000" "20 ms" "120.0 s"; do
  grep -q ">$text<" "$tmp/given.svg" || fail "the picture of the given runs does not read '$text'"
done
echo "PASS"
