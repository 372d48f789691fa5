#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test; ends with CTest's summary.
# A private Firebird server on 127.0.0.1 serves the tests that need a real
# login check; it is stopped by its PID when the script ends, however it ends.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh"

server_dir=$(mktemp -d "${TMPDIR:-/tmp}/nvdb-fb-server.XXXXXX")
trap 'bash "$top/scripts/fb-server-stop.sh" "$server_dir"' EXIT
bash "$top/scripts/fb-server-start.sh" "$server_dir"
# shellcheck disable=SC1091
source "$server_dir/server.env"

cd "$top/build"
ctest --output-on-failure -j2 "$@"
