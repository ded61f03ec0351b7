#!/usr/bin/env bash
# Builds everything (course data included) and starts the program. Works on a Debian 12 with
# nothing but git: the packages, make and the compiler come first (as root, or through sudo).
set -euo pipefail
cd "$(dirname "$0")"
bash scripts/install-deps.sh
exec make run
