#!/usr/bin/env bash
# Runs every benchmark and prints the ratios each reports against a baseline measured in the
# same run; the full output of each goes to build/bench/NAME.log.
#   scripts/bench.sh [NAME...]     (all by default; builds first; BUILD=folder for another build)
# A new benchmark is one line in the list below: its name and the command that runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}

# Google Benchmark programs run each benchmark five times, interleaved in a random order, and
# take the median: a moment the machine was busy then moves a ratio least.
repeat="--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true"
benchmarks=(
  "archive|$build/bin/bench-archive $repeat"
  "site-structure|$build/bin/bench-site-structure $repeat"
  "script|$build/bin/bench-script $repeat"
  "dialogs|env QT_QPA_PLATFORM=offscreen $build/bin/bench-dialogs $repeat"
  "event-list|env QT_QPA_PLATFORM=offscreen $build/bin/bench-event-list $repeat"
  "csv-publish|$build/bin/bench-csv-publish"
  "project|$build/bin/bench-project"
  "widget|node bench/widget/bench.mjs $build"
)

cmake --build "$build" >/dev/null
mkdir -p "$build/bench"
status=0
for entry in "${benchmarks[@]}"; do
  name=${entry%%|*}
  command=${entry#*|}
  if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then
    continue
  fi
  log="$build/bench/$name.log"
  echo "== $name"
  # shellcheck disable=SC2086 # the command is a word list on purpose
  if ! $command >"$log" 2>&1; then
    echo "   failed; see $log" >&2
    status=1
    continue
  fi
  # Google Benchmark programs end with "ratio LABEL: VALUE" lines (the first after the colour
  # codes of its table, which are taken out), some with a "conditions: ..." line; the others
  # print a summary table of their own ratios, shown whole.
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^(ratio|conditions) ' || grep -v '^\s*$' "$log"
done
exit $status
