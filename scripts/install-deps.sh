#!/usr/bin/env bash
# Installs every Debian package the project needs. Quiet and quick when all are present.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config clang-format
  # toolkit and store
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6network6
  nettle-dev libsqlite3-dev
  # audio
  lame portaudio19-dev libsndfile1-dev libmpg123-dev libmp3lame-dev libsoundtouch-dev
  libespeak-ng-dev espeak-ng-data
  # spreadsheets
  libfreexl-dev libzip-dev libpugixml-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # fonts so Chinese renders
  fonts-noto-cjk fonts-dejavu-core
  # screenshots of the running program (development)
  xvfb xauth xdotool imagemagick
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
