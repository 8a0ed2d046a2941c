#!/usr/bin/env bash
# Runs clang-tidy with .clang-tidy on the layers it covers (core, output, site, the platform's
# base), against the compile commands of a configured build; fails naming every finding.
#   scripts/check-tidy.sh BUILD_DIR
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:?usage: $0 BUILD_DIR}
mapfile -t files < <(find core output site platform/base -name '*.cpp' | sort)
# Each run prints its findings; xargs fails when any run does.
if ! printf '%s\0' "${files[@]}" | xargs -0 -n 2 -P "$(nproc)" clang-tidy -p "$build" --quiet 2>/dev/null; then
  echo "clang-tidy found the faults above (.clang-tidy says which checks)" >&2
  exit 1
fi
echo "check-tidy: ${#files[@]} files clean"
