#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: all CTest labels, the unit tests again
# under AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of each fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh

ctest --preset default

cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
ctest --preset sanitize

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
for target in build-fuzz/bin/fuzz-*; do
  [ -x "$target" ] || continue
  corpus="fuzz/corpus/$(basename "$target")"
  mkdir -p "build-fuzz/corpus/$(basename "$target")"
  echo "fuzz: $(basename "$target")"
  "$target" -max_total_time=20 -rss_limit_mb=2048 "build-fuzz/corpus/$(basename "$target")" \
    $( [ -d "$corpus" ] && echo "$corpus" ) 2>&1 | tail -n 2
done
echo "all tests passed"
