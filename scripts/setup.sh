#!/usr/bin/env bash
# Installs every Debian package the game, its tests and its benchmarks need.
# Safe to run again: packages already present are left alone and apt is only
# touched when something is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  libbox2d-dev
  libopenal-dev
  libsqlite3-dev
  libcurl4-openssl-dev
  libgif-dev
  zlib1g-dev  # the replay's frames are kept deflated
  libfontconfig-dev
  libunibreak-dev  # line breaks of the texts that arrive at run time
  libicu-dev  # tools/pack: the game's own texts' line breaks, with its dictionaries (build time only)
  nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang  # the second compiler every change builds warning-free with; the fuzz targets' libFuzzer
  fonts-wqy-microhei
  python3  # the network tests' local HTTP server; scripts/serve-config.sh
  python3-pyftpdlib  # the upload tests' local FTP server
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
