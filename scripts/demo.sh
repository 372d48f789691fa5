#!/usr/bin/env bash
# The demo migration: installs what is needed, builds, generates a demo Velmo
# archive, creates an empty Tessiro database, lays out a demo installation in
# demo/ (Tessiro's program folder with importa_quarvo, Travaso,
# verifica_migrazione and a stand-in Tessiro; Tessiro's and Velmo's settings
# inside demo/config, so the user's own settings are never touched) and runs
# the migration: in the importer's window when a display is available (its
# success notice offers "Verifica"), otherwise in batch mode with its summary
# and the verification's verdict on the terminal.
#
# Options: --batch (no window even with a display), --scale N (archive size,
# about 2,000 records per unit; default 1).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)

batch=""
scale=1
while [ $# -gt 0 ]; do
  case "$1" in
    --batch) batch=1 ;;
    --scale) scale="$2"; shift ;;
    *) echo "Unknown option: $1" >&2; exit 2 ;;
  esac
  shift
done

bash "$top/scripts/install-deps.sh"
bash "$top/scripts/build.sh"

demo="$top/demo"
rm -rf "$demo"
mkdir -p "$demo/velmo" "$demo/tessiro/archivi" "$demo/tessiro/programma" "$demo/config"

echo "== Generating the demo Velmo archive"
"$top/build/bin/genera_archivio" --seed 1 --scale "$scale" "$demo/velmo/Quarvo.mdb"

echo "== Creating an empty Tessiro database"
bash "$top/scripts/create-tessiro-db.sh" "$demo/tessiro/archivi/Tessiro.fdb"

echo "== Laying out the demo installation in $demo"
cmake --install "$top/build" --prefix "$demo/tessiro/programma" >/dev/null
cp "$top/tools/demo/Tessiro" "$demo/tessiro/programma/Tessiro"
chmod +x "$demo/tessiro/programma/Tessiro"
cat > "$demo/config/Tessiro.conf" <<CONF
[Personalizzazione/Generale]
Path archivi=$demo/tessiro/archivi
CONF
cat > "$demo/config/Velmo.conf" <<CONF
[Installazione]
Cartella=$demo/velmo
CONF
export XDG_CONFIG_HOME="$demo/config"

if [ -z "$batch" ] && [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  echo "== Starting the importer's window"
  exec "$demo/tessiro/programma/importa_quarvo"
fi
echo "== Migrating in batch mode (no display), then verifying"
exec "$demo/tessiro/programma/importa_quarvo" --batch --verifica
