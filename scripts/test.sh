#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: all CTest labels (the layering and format
# checks among them, label lint), the unit tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, and a short run of each fuzz target (label fuzz).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

# Every process the tests start inherits this mark, so that one outliving the run is found below.
KALO_TEST_RUN="$$.$(date +%s%N)"
export KALO_TEST_RUN

ctest --preset default

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
ctest --preset fuzz

# The run ends with no process of its own left (php -S workers, chromium, mariadbd, ...).
leftover=()
for environ in /proc/[0-9]*/environ; do
  pid=${environ#/proc/}
  pid=${pid%/environ}
  [ "$pid" != $$ ] || continue
  if { tr '\0' '\n' <"$environ"; } 2>/dev/null | grep -qxF "KALO_TEST_RUN=$KALO_TEST_RUN"; then
    [[ $(ps -o stat= -p "$pid") == Z* ]] || leftover+=("$pid")
  fi
done
if [ ${#leftover[@]} -gt 0 ]; then
  echo "processes left running by the tests:" >&2
  ps -o pid=,args= -p "${leftover[@]}" >&2 || true
  exit 1
fi
echo "all tests passed"
