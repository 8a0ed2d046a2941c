#!/usr/bin/env bash
# Runs every benchmark and prints the ratios each reports against a baseline measured in the
# same run; the full output of each goes to build/bench/NAME.log.
#   scripts/bench.sh [NAME...]     (all by default; builds first; BUILD=folder for another build)
# A new benchmark is one line in the list below: its name and the command that runs it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}

# The Google Benchmark programs run in rounds (bench/ratio-report.h): each round runs every
# benchmark once, in an order of its own, and a ratio is the median of the per-round ratios,
# printed with the lowest and the highest; those whose memory counts run once with fresh memory
# and once with reused. The CSV and iCalendar publishes take their runs in turns the same way,
# and so does the feed script's answer beside php -S serving its cached file.
benchmarks=(
  "archive|$build/bin/bench-archive"
  "site-structure|$build/bin/bench-site-structure"
  "script|$build/bin/bench-script"
  "dialogs|env QT_QPA_PLATFORM=offscreen $build/bin/bench-dialogs"
  "event-list|env QT_QPA_PLATFORM=offscreen $build/bin/bench-event-list"
  "csv-publish|$build/bin/bench-csv-publish"
  "project|$build/bin/bench-project"
  "widget|node bench/widget/bench.mjs $build"
  "ics-feed|node bench/ics-feed/bench.mjs $build"
  "ics-publish|$build/bin/bench-ics-publish"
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
  # Google Benchmark programs and the CSV publish end with "ratio LABEL: VALUE" lines (the first
  # after the colour codes of a table, which are taken out), the project benchmark also with a
  # "conditions: ..." line; the others print a summary table of their own ratios, shown whole.
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E '^(ratio|conditions) ' || grep -v '^\s*$' "$log"
done
exit $status
