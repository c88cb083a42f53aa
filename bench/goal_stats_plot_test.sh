#!/usr/bin/env bash
# The picture of how long a run takes, drawn from a few short runs: an SVG with both panels, each with its
# median, its 90th percentile and its bar of runs that never reach the goal, and the figures printed.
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
echo "PASS"
