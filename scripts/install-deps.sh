#!/usr/bin/env bash
# Installs every Debian package the project needs, make and the compiler included, so that it
# runs on a Debian 12 that has nothing but git. Quiet and quick when all are present.
#   scripts/install-deps.sh        what building, running and testing need
#   scripts/install-deps.sh fuzz   clang with libFuzzer as well (large; only `make fuzz` asks)
# Runs apt-get as root, or through sudo where it exists.
set -euo pipefail

packages=(
  # build
  build-essential make cmake ninja-build pkg-config clang-format
  # toolkit and store
  qt6-base-dev qt6-base-dev-tools libqt6sql6-sqlite libqt6network6
  # the toolkit's own dialogs in Chinese
  qt6-translations-l10n
  # the statistics charts (Qt Charts needs the OpenGL module's CMake files to be found)
  qt6-charts-dev libqt6opengl6-dev
  nettle-dev libsqlite3-dev
  # audio
  lame portaudio19-dev libasound2-dev libsndfile1-dev libmpg123-dev libmp3lame-dev libsoundtouch-dev
  libespeak-ng-dev espeak-ng-data
  # spreadsheets and deck packages
  libfreexl-dev libzip-dev libpugixml-dev libzstd-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # the spreadsheet import benchmark compares with openpyxl
  python3-openpyxl
  # fonts so Chinese renders
  fonts-noto-cjk fonts-dejavu-core
  # screenshots of the running program (development)
  xvfb xauth xdotool imagemagick
  # reading the voices' phonemes when checking spoken forms of the course (espeak-ng -x)
  espeak-ng
  # the Debian package (make package): dpkg-shlibdeps, desktop file check
  dpkg-dev desktop-file-utils
)
if [ "${1:-}" = fuzz ]; then
  packages=(clang libclang-rt-dev)
fi

# One dpkg-query for all: the names it does not list as installed are missing.
installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null |
  awk '$2 == "installed" { print $1 }' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qx -- "$p" <<<"$installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps: these packages are missing: ${missing[*]}" >&2
    echo "install-deps: run this command as root (there is no sudo), or install them." >&2
    exit 1
  fi
  SUDO=(sudo)
fi

echo "install-deps: installing ${#missing[@]} packages and what they need: ${missing[*]}"
echo "install-deps: this downloads a few hundred MB on a fresh system; apt's progress follows."
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update
# apt's own lines (Get, Unpacking, Setting up) are the progress; -q keeps them one per line.
"${SUDO[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
echo "install-deps: done"
