#!/usr/bin/env bash
# Builds the Debian package of Lisket (the normal build, then CPack) and prints its path.
# Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/bootstrap.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
(cd build/default && cpack >/dev/null)
ls "$PWD"/build/default/lisket_*.deb
