#!/usr/bin/env bash
# How long a run takes, as a picture: goal_stats over many deals (seeds 1 to RUNS), split over the
# processors, then gnuplot draws the distribution of the steps to the goal and of the time to it on a log
# scale, marks the median and the 90th percentile and shows the share of runs that never reach the goal
# within the step limit. Prints the figures the picture shows.
#   goal_stats_plot.sh GOAL_STATS RUNS STEP_LIMIT OUT.svg [JOBS]
# With GOAL_STATS_RUNS=FILE the runs' lines are kept in FILE, and taken from it instead of run again when it
# is there already (to draw the picture anew).
# The percentiles are over all runs, those that never reach the goal counted as longer than any that does:
# "90th percentile" is the wait within which 9 runs in 10 end.
set -euo pipefail
stats=$1
runs=$2
limit=$3
out=$4
jobs=${5:-$(nproc)}
command -v gnuplot >/dev/null || { echo "goal_stats_plot.sh: gnuplot is not installed (gnuplot-nox)" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Seeds 1..RUNS in one consecutive block per process; each process is one program with its own state.
if [ -n "${GOAL_STATS_RUNS:-}" ] && [ -s "$GOAL_STATS_RUNS" ]; then
  cp "$GOAL_STATS_RUNS" "$tmp/runs"
else
  per=$(((runs + jobs - 1) / jobs))
  pids=()
  for ((j = 0; j < jobs && j * per < runs; j++)); do
    n=$((runs - j * per < per ? runs - j * per : per))
    "$stats" "$n" "$limit" $((1 + j * per)) -v >"$tmp/part$j" &
    pids+=($!)
  done
  for p in "${pids[@]}"; do wait "$p"; done
  # seed S steps N goal|never seconds T
  cat "$tmp"/part* | awk '$1 == "seed"' >"$tmp/runs"
  [ -z "${GOAL_STATS_RUNS:-}" ] || cp "$tmp/runs" "$GOAL_STATS_RUNS"
fi
[ "$(wc -l <"$tmp/runs")" -eq "$runs" ] || { echo "goal_stats_plot.sh: goal_stats gave too few runs" >&2; exit 1; }

# Figures: counts, the percentiles of steps and seconds over all runs, the motion's steps per second.
awk '$5 == "goal" { print $4 }' "$tmp/runs" | sort -n >"$tmp/steps.sorted"
awk '$5 == "goal" { print $7 }' "$tmp/runs" | sort -g >"$tmp/seconds.sorted"
percentile() {  # percentile Q FILE: the value within which Q of all runs end; -1 when beyond the limit
  awk -v q="$1" -v runs="$runs" 'BEGIN { k = int(q * runs + 0.999999) } NR == k { print; found = 1; exit }
    END { if (!found) print -1 }' "$2"
}
{
  awk -v runs="$runs" -v limit="$limit" '
    $5 == "goal" { reached++; if ($7 <= 1) within1++ }
    $5 == "never" { never++; neverSecs += $7 }
    { allSteps += $4; allSecs += $7 }
    END {
      printf "runs %d\nlimit %d\nreached %d\nnever %d\nnever_percent %.1f\n", runs, limit, reached, never, 100 * never / runs
      printf "within_1s_percent %.1f\n", 100 * within1 / runs
      printf "steps_per_second %.0f\n", allSteps / allSecs
      printf "never_seconds %.2f\n", never ? neverSecs / never : 0
    }' "$tmp/runs"
  echo "median_steps $(percentile 0.5 "$tmp/steps.sorted")"
  echo "p90_steps $(percentile 0.9 "$tmp/steps.sorted")"
  echo "median_seconds $(percentile 0.5 "$tmp/seconds.sorted")"
  echo "p90_seconds $(percentile 0.9 "$tmp/seconds.sorted")"
} >"$tmp/figures"
figure() { awk -v k="$1" '$1 == k { print $2 }' "$tmp/figures"; }

# Histograms with a tenth of a decade per bar, as per cent of all runs: LOW HIGH PERCENT.
histogram() {  # histogram COLUMN
  awk -v col="$1" -v runs="$runs" '
    $5 == "goal" && $col > 0 { count[int(log($col) / log(10) * 10 + 1000) - 1000]++ }
    END { for (b in count) printf "%.6g %.6g %.4f\n", 10 ^ (b / 10), 10 ^ ((b + 1) / 10), 100 * count[b] / runs }
  ' "$tmp/runs" | sort -g
}
histogram 4 >"$tmp/steps.dat"
histogram 7 >"$tmp/seconds.dat"

never_percent=$(figure never_percent)
# The runs that never reach the goal stand as one bar beyond the limit (steps) and beyond the time the limit
# takes (seconds).
never_seconds=$(figure never_seconds)
[ "$never_seconds" = 0.00 ] && never_seconds=$(tail -n 1 "$tmp/seconds.sorted")
# 1234567 as "1 234 567"; seconds as milliseconds below one second.
grouped() { echo "$1" | sed -e :a -e 's/\([0-9]\)\([0-9]\{3\}\)\($\| \)/\1 \2\3/; ta'; }
as_time() { awk -v s="$1" 'BEGIN { if (s < 1) printf "%.0f ms\n", s * 1000; else printf "%.1f s\n", s }'; }
# A percentile beyond the limit stands at the bar of the runs that never reach the goal.
at() { [ "${1#-}" = "$1" ] && echo "$1" || echo "$2"; }
steps_text() { [ "${1#-}" = "$1" ] && grouped "$1" || echo "beyond the limit"; }
time_text() { [ "${1#-}" = "$1" ] && as_time "$1" || echo "beyond the limit"; }
median_steps=$(figure median_steps) p90_steps=$(figure p90_steps)
median_seconds=$(figure median_seconds) p90_seconds=$(figure p90_seconds)

gnuplot <<EOF
set terminal svg size 980,440 dynamic font "DejaVu Sans,12" background "white"
set output "$out"
set multiplot layout 1,2 title "How long a run takes: $(grouped "$runs") deals at speed divisor 0,5, each stopped after $(grouped "$limit") steps at most"
set logscale x
set ylabel "share of all runs (%)"
set yrange [0:*]
set offsets 0, 0, graph 0.2, 0
set style fill solid 0.7 border -1
set key off
set grid ytics lc rgb "#dddddd"
set tics nomirror

set xlabel "steps to the goal"
set xtics ("10" 10, "100" 100, "1 000" 1e3, "10 000" 1e4, "100 000" 1e5, "1 million" 1e6, "10 million" 1e7, "100 million" 1e8)
set xrange [*:$limit * 4]
set arrow 1 from $(at "$median_steps" $((limit * 2))), graph 0 to $(at "$median_steps" $((limit * 2))), graph 0.9 nohead dt 2 lw 2 lc rgb "#1f5fa8"
set label 1 "median\n$(steps_text "$median_steps")" at $(at "$median_steps" $((limit * 2))), graph 0.95 center tc rgb "#1f5fa8" font ",10"
set arrow 2 from $(at "$p90_steps" $((limit * 2))), graph 0 to $(at "$p90_steps" $((limit * 2))), graph 0.77 nohead dt 2 lw 2 lc rgb "#b03020"
set label 2 "90th percentile\n$(steps_text "$p90_steps")" at $(at "$p90_steps" $((limit * 2))), graph 0.82 center tc rgb "#b03020" font ",10"
set label 3 "never:\n$never_percent %" at $limit * 2, $never_percent center offset 0, 1.8 font ",10"
plot "$tmp/steps.dat" using (sqrt(\$1 * \$2)):3:1:2:(0):3 with boxxyerror lc rgb "#e8b830", \
     "+" using ($limit * 1.4):($never_percent / 2):($limit * 1.4):($limit * 2.8):(0):($never_percent) every ::0::0 \
       with boxxyerror lc rgb "#888888"

unset arrow
unset label
set xlabel "time to the goal: the motion alone, $(grouped "$(figure steps_per_second)") steps a second"
set xtics ("0.1 ms" 1e-4, "1 ms" 1e-3, "10 ms" 0.01, "0.1 s" 0.1, "1 s" 1, "10 s" 10, "100 s" 100)
set xrange [*:$never_seconds * 4]
set arrow 1 from $(at "$median_seconds" "$never_seconds * 2"), graph 0 to $(at "$median_seconds" "$never_seconds * 2"), graph 0.9 nohead dt 2 lw 2 lc rgb "#1f5fa8"
set label 1 "median\n$(time_text "$median_seconds")" at $(at "$median_seconds" "$never_seconds * 2"), graph 0.95 center tc rgb "#1f5fa8" font ",10"
set arrow 2 from $(at "$p90_seconds" "$never_seconds * 2"), graph 0 to $(at "$p90_seconds" "$never_seconds * 2"), graph 0.77 nohead dt 2 lw 2 lc rgb "#b03020"
set label 2 "90th percentile\n$(time_text "$p90_seconds")" at $(at "$p90_seconds" "$never_seconds * 2"), graph 0.82 center tc rgb "#b03020" font ",10"
set label 3 "never:\n$never_percent %" at $never_seconds * 2, $never_percent center offset 0, 1.8 font ",10"
plot "$tmp/seconds.dat" using (sqrt(\$1 * \$2)):3:1:2:(0):3 with boxxyerror lc rgb "#e8b830", \
     "+" using ($never_seconds * 1.4):($never_percent / 2):($never_seconds * 1.4):($never_seconds * 2.8):(0):($never_percent) every ::0::0 \
       with boxxyerror lc rgb "#888888"
unset multiplot
EOF
cat "$tmp/figures"
