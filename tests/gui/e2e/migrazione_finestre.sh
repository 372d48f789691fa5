#!/usr/bin/env bash
# The whole migration through the two windows under Xvfb, as a user does it:
# importa_quarvo's window, "Procedi", Travaso's window, its "Procedi", the
# import, the success box, OK: exit code 0 and the data in Tessiro. Then the
# user closing Travaso's window instead: the importer shows that there is no
# result, stays open, and the database is as it was.
#   migrazione_finestre.sh IMPORTA_QUARVO TRAVASO GENERA_ARCHIVIO CHIUDI_FINESTRA PROJECT_DIR
# Screenshots stay in $MIGRAZIONE_SHOTS when it is set.
set -euo pipefail
importa=$(realpath "$1") travaso=$(realpath "$2") genera=$(realpath "$3") chiudi=$(realpath "$4") top=$(realpath "$5")
source "$top/scripts/firebird-lock.sh"

work=$(mktemp -d /tmp/migrazione-finestre-XXXXXX)
shots=${MIGRAZIONE_SHOTS:-$work/shots}
mkdir -p "$shots"
xvfb_pid="" app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

for n in $(seq 141 200); do
  [ -e /tmp/.X$n-lock ] && continue
  Xvfb :$n -screen 0 1024x768x24 >/dev/null 2>&1 &
  xvfb_pid=$!
  sleep 1
  if kill -0 "$xvfb_pid" 2>/dev/null; then export DISPLAY=:$n; break; fi
  xvfb_pid=""
done
[ -n "$xvfb_pid" ] || fail "no free display for Xvfb"

# The installation: Velmo's archive, an empty Tessiro database, the program
# folder with copies of the two programs and the stand-in Tessiro, and the
# settings of both products in a home of our own.
mkdir -p "$work/velmo" "$work/archivi" "$work/programma" "$work/home/.config" "$work/tmp"
"$genera" --seed 5 --customers 30 --articles 20 --documents 40 --entries 12 "$work/velmo/Quarvo.mdb" >/dev/null 2>&1
bash "$top/scripts/create-tessiro-db.sh" "$work/archivi/Tessiro.fdb"
cp "$importa" "$travaso" "$top/tools/demo/Tessiro" "$work/programma/"
chmod +x "$work/programma/"*
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config TMPDIR=$work/tmp
printf '[Installazione]\nCartella=%s\n' "$work/velmo" > "$HOME/.Velmo"
cp "$HOME/.Velmo" "$XDG_CONFIG_HOME/Velmo.conf"
printf '[Personalizzazione/Generale]\nPath archivi=%s\n' "$work/archivi" > "$XDG_CONFIG_HOME/Tessiro.conf"

conta() { # table -> rows in Tessiro
  echo "SELECT COUNT(*) FROM $1;" | isql-fb -q -user NORVALE "$work/archivi/Tessiro.fdb" | awk 'NF == 1 && $1 ~ /^[0-9]+$/ {print $1}'
}
wait_window() { # title -> window id
  for _ in $(seq 1 150); do
    local id
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
wait_exit() { for _ in $(seq 1 300); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.2; done; return 1; }
# Clicks at a point of a window, given from its left edge and from its top
# edge, or from its bottom edge when negative.
click() { # window id, x, y
  eval "$(xdotool getwindowgeometry --shell "$1")"
  local y=$3
  [ "$y" -lt 0 ] && y=$((HEIGHT + y))
  xdotool mousemove $((X + $2)) $((Y + y)) click 1
}
start_importer() {
  (cd "$work" && exec "$work/programma/importa_quarvo") &
  app_pid=$!
  main=$(wait_window "Importa dati Velmo") || fail "the importer's window did not open"
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$main")"
  click "$main" $((WIDTH / 2)) -58 # Procedi, centred under the text
  exporter=$(wait_window "Importa dati Velmo - prima parte") || fail "Travaso's window did not appear"
  sleep 0.5
}

# 1. Through both windows to the success box; OK ends the importer with 0.
start_importer
import -window root "$shots/1-travaso.png"
click "$exporter" 256 156 # Travaso's Procedi
done_box=$(wait_window "Importazione dati Velmo") || fail "no message after the import"
sleep 0.5
import -window root "$shots/2-success.png"
eval "$(xdotool getwindowgeometry --shell "$done_box")"
click "$done_box" $((WIDTH / 2)) -18 # OK
wait_exit "$app_pid" || fail "the importer did not end after OK"
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" = 0 ] || fail "the importer ended with $status after a successful run"
customers=$(conta CLI_FOR) rows=$(conta RIGHE_FATTURE) entries=$(conta PRIMANOTA_DOCUMENTI)
[ "${customers:-0}" -gt 0 ] && [ "${rows:-0}" -gt 0 ] && [ "${entries:-0}" -gt 0 ] ||
  fail "the database holds no data after the run ($customers customers, $rows invoice rows, $entries entries)"

# 2. The user closes Travaso's window: no file, the importer says so and
#    stays open, the database is as the first run left it.
start_importer
"$chiudi" "$exporter" || fail "could not ask Travaso's window to close"
box=$(wait_window "Importazione dati Velmo") || fail "the importer showed no message"
sleep 0.5
import -window root "$shots/3-no-result.png"
pgrep -f "^$work/programma/Travaso" >/dev/null && fail "Travaso still runs after its window was closed"
eval "$(xdotool getwindowgeometry --shell "$box")"
click "$box" $((WIDTH / 2)) -18 # OK
sleep 1
kill -0 "$app_pid" 2>/dev/null || fail "the importer ended after the exporter was closed"
[ -z "$(xdotool search --name "^Importazione dati Velmo\$" 2>/dev/null || true)" ] || fail "the message is still shown"
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=""
[ "$(conta CLI_FOR)" = "$customers" ] && [ "$(conta RIGHE_FATTURE)" = "$rows" ] &&
  [ "$(conta PRIMANOTA_DOCUMENTI)" = "$entries" ] || fail "closing the exporter changed the database"
ls "$work/tmp"/importa_quarvo-*/NV* >/dev/null 2>&1 && [ "$(ls "$work/tmp"/importa_quarvo-*/NV* | wc -l)" = 1 ] ||
  fail "expected exactly one interchange file (the first run's)"

echo "migrazione_finestre: all passed (screenshots in $shots)"
