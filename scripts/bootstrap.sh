#!/usr/bin/env bash
# Installs every Debian package Lisket needs to build, run and test, and nothing that is
# already there: a second run only asks dpkg and returns.
set -euo pipefail

packages=(
    build-essential g++ cmake ninja-build git pkg-config
    clang-14 libclang-rt-14-dev
    qt6-base-dev qt6-wayland libfontconfig-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-liberation2 fonts-dejavu-core fonts-wqy-microhei
    xvfb xdotool xclip openbox x11-utils imagemagick
    desktop-file-utils appstream file
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "bootstrap: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
