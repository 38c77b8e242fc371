#!/usr/bin/env bash
# Builds and runs every test: the normal build (with the benchmarks in their short form),
# then the AddressSanitizer and UndefinedBehaviorSanitizer build, then a short run of each
# fuzz target (clang, libFuzzer). Installs what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/bootstrap.sh
jobs=$(nproc)

for preset in default asan; do
    echo "== $preset build =="
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
done

echo "== fuzz build =="
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs"
scripts/fuzz.sh 30
