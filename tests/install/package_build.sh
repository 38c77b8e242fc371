#!/usr/bin/env bash
# Builds the Debian package of the build tree with CPack into OUTPUT_DIR (emptied first),
# for the package tests that follow.
#   package_build.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
build=${1:?build folder}
output=${2:?output folder}
rm -rf "$output"
mkdir -p "$output"
cpack --config "$build/CPackConfig.cmake" -B "$output" >"$output/cpack.log" 2>&1 || {
    cat "$output/cpack.log" >&2
    exit 1
}
ls "$output"/lisket_*.deb >/dev/null
