#!/usr/bin/env bash
# The demo migration: installs, builds, and (for now) lists what is built.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh"
ls -l "$top/build/bin"
