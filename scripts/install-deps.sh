#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

packages=(
  build-essential cmake pkg-config git
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils firebird3.0-server
  mdbtools mdbtools-dev libglib2.0-dev
  sqlite3 libsqlite3-dev
  libwxgtk3.2-dev
  # The toolkit's own texts (buttons, the command line's usage and complaints) in Italian.
  wx3.2-i18n
  libboost-dev
  xvfb xdotool imagemagick xclip x11-utils libx11-dev
  # A window manager for the test of the main window's title bar and close
  # box; GTK's headers for the test that reads the dialogs' button labels.
  openbox libgtk-3-dev
  # The GUI tests click at offsets measured with this font, the default one.
  fonts-dejavu-core
  # The icons of the message boxes and notices (the toolkit's stock icons).
  adwaita-icon-theme
  # pgrep for the window tests (no leftover exporter); /usr/bin/time for the
  # end-to-end benchmark's export timing.
  procps time
  # setfacl and getfacl: the tests' Tessiro with a POSIX ACL.
  acl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

# Node.js runs the independent Jet reader of the tests (npm package
# mdb-reader); a Node.js installed from elsewhere is used as it is.
command -v node >/dev/null 2>&1 || missing+=(nodejs)
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ "${#missing[@]}" -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The npm packages of tools/mdbreader, exactly as locked (again when the lock
# file changes).
mdbreader="$top/tools/mdbreader"
if [ ! -f "$mdbreader/node_modules/.package-lock.json" ] ||
   [ "$mdbreader/package-lock.json" -nt "$mdbreader/node_modules/.package-lock.json" ]; then
  (cd "$mdbreader" && npm ci --no-audit --no-fund)
fi

# Installing the Firebird server makes /tmp/firebird group-owned by firebird;
# a normal user keeps the embedded engine's locks in a folder of its own
# (the programs and scripts set FIREBIRD_LOCK for that).
exit 0
