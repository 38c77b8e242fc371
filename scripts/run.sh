#!/usr/bin/env bash
# Builds the viewer and starts it on the file named (or with no document).
# Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/bootstrap.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target lisket
exec build/default/bin/lisket "$@"
