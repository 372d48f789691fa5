#!/usr/bin/env bash
# The exporter's window under Xvfb: it opens with the folder from Velmo's
# settings; "Procedi" writes the same file as the batch run and closes the
# window; the department question is answered with the mouse; a failed check
# shows the error box, writes nothing and keeps the window open; closing the
# window leaves no file.
#   travaso_window.sh TRAVASO GENERA_ARCHIVIO SQLITE_TO_MDB
# Screenshots stay in $TRAVASO_SHOTS when it is set.
set -euo pipefail
travaso=$(realpath "$1") genera=$(realpath "$2") to_mdb=$(realpath "$3")

work=$(mktemp -d /tmp/travaso-window-XXXXXX)
shots=${TRAVASO_SHOTS:-$work/shots}
mkdir -p "$shots"
xvfb_pid="" app_pid=""
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A display of our own: Xvfb picks a free number and reports it; -noreset
# keeps it from resetting when the readiness probe disconnects (a program
# connecting during the reset cannot open the display).
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed" >&2; exit 77; }
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
deadline=$((SECONDS + 30))
until [ -s "$work/display" ] && DISPLAY=":$(head -n1 "$work/display")" xdpyinfo >/dev/null 2>&1; do
  kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  [ $SECONDS -lt $deadline ] || fail "Xvfb not ready after 30 s"
  sleep 0.2
done
export DISPLAY=":$(head -n1 "$work/display")"

# An archive folder and Velmo's settings pointing at it, in a home of our own.
make_archive() { # folder, generator switches...
  local folder=$1; shift
  mkdir -p "$folder"
  "$genera" --seed 5 --customers 30 --articles 20 --documents 40 --entries 12 "$@" --sqlite "$folder/a.sqlite" >/dev/null
  "$to_mdb" "$folder/a.sqlite" "$folder/Quarvo.mdb" >/dev/null
  rm "$folder/a.sqlite"
}
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME"
set_velmo_folder() { printf '[Installazione]\nCartella=%s\n' "$1" > "$XDG_CONFIG_HOME/Velmo.conf"; }

wait_window() { # title -> window id
  for _ in $(seq 1 100); do
    local id
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}
click() { # window id, x, y inside it
  eval "$(xdotool getwindowgeometry --shell "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}
# Standard deviation of a region of a screenshot: 0 for an empty area.
region_sd() { convert "$1" -crop "$2" -colorspace gray -format '%[fx:standard_deviation]' info:; }
# Whether a region of a screenshot holds the warning icon's orange.
has_orange() {
  [ "$(convert "$1" -crop "$2" +repage -fuzz 25% -fill black +opaque '#F57900' -fill white -opaque '#F57900' \
        -format '%[fx:mean > 0.05]' info:)" = "1" ]
}
wait_exit() { for _ in $(seq 1 150); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.2; done; return 1; }

start() { # output path, as the importer passes it (in double quotes)
  (cd "$work" && exec "$travaso" "\"$1\"") &
  app_pid=$!
  form=$(wait_window "Importa dati Velmo - prima parte") || fail "the window did not open"
  sleep 0.5
}
procedi() { click "$form" 256 156; }
# The error box's area of a screenshot of the whole screen.
error_box() { eval "$(xdotool getwindowgeometry --shell "$form")"; echo "649x257+$((X + 16))+$((Y + 200))"; }

# 0. No Velmo settings: the message at load, then the window with an empty
#    folder box; closing it leaves no file.
(cd "$work" && exec "$travaso") &
app_pid=$!
notice=$(wait_window "Esportazione dati Velmo") || fail "no message about the missing Velmo folder"
sleep 0.5
import -window root "$shots/0-no-settings.png"
eval "$(xdotool getwindowgeometry --shell "$notice")"
# The box shows its warning icon at the top left and fits the screen.
has_orange "$shots/0-no-settings.png" 40x40+$((X + 12))+$((Y + 12)) || fail "the message box shows no icon"
[ "$WIDTH" -lt 1024 ] || fail "the message box is as wide as the screen: $WIDTH"
# OK at the bottom right.
xdotool mousemove $((X + WIDTH - 60)) $((Y + HEIGHT - 27)) click 1
form=$(wait_window "Importa dati Velmo - prima parte") || fail "the window did not open after the message"
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=""
[ ! -e "$work/ProvaExport.txt" ] || fail "a window closed before Procedi left a file"

# 1. The window opens centred on the screen (where the importer's window is)
#    with the folder from the settings; Procedi writes the file, byte for
#    byte the batch run's, and the window closes.
make_archive "$work/velmo"
set_velmo_folder "$work/velmo"
"$travaso" --batch "$work/batch.txt" || fail "batch run with the folder from the settings failed"
start "$work/out.txt"
import -window root "$shots/1-open.png"
eval "$(xdotool getwindowgeometry --shell "$form")"
[ "$X,$Y" = "$(((1024 - WIDTH) / 2)),$(((768 - HEIGHT) / 2))" ] ||
  fail "the window is at $X,$Y (${WIDTH}x$HEIGHT), not centred on the 1024x768 screen"
[ "$(region_sd "$shots/1-open.png" "$(error_box)")" = "0" ] || fail "the error box shows before any run"
procedi
wait_exit "$app_pid" || fail "the window did not close after the run"
wait "$app_pid" || fail "Travaso ended with an error code"
app_pid=""
cmp "$work/out.txt" "$work/batch.txt" || fail "the window's file differs from the batch run's"

# 2. A failed check: the error box with the list, no file, the window stays.
make_archive "$work/dup" --duplicate-supplier
set_velmo_folder "$work/dup"
start "$work/dup.txt"
procedi
sleep 2
kill -0 "$app_pid" 2>/dev/null || fail "the window closed after a failed check"
import -window root "$shots/2-check-failed.png"
[ "$(region_sd "$shots/2-check-failed.png" "$(error_box)")" != "0" ] || fail "the error box is not shown"
[ ! -e "$work/dup.txt" ] || fail "a failed check wrote a file"
procedi # the button is disabled: nothing happens
sleep 1
[ ! -e "$work/dup.txt" ] || fail "a second Procedi wrote a file"
kill "$app_pid"; wait "$app_pid" 2>/dev/null || true; app_pid=""
[ ! -e "$work/dup.txt" ] || fail "closing the window left a file"

# 3. The department question, answered Yes with the mouse: flag line "T".
make_archive "$work/rep" --reparto
set_velmo_folder "$work/rep"
start "$work/rep.txt"
procedi
question=$(wait_window "Importazione archivi Velmo") || fail "the question was not asked"
sleep 0.5
import -window root "$shots/3-question.png"
eval "$(xdotool getwindowgeometry --shell "$question")"
# The question shows its warning icon; its buttons sit at the bottom right,
# "Sì" the rightmost.
has_orange "$shots/3-question.png" 40x40+$((X + 12))+$((Y + 12)) || fail "the question shows no icon"
xdotool mousemove $((X + WIDTH - 60)) $((Y + HEIGHT - 27)) click 1
wait_exit "$app_pid" || fail "the window did not close after the question"
app_pid=""
[ "$(sed -n 2p "$work/rep.txt" | tr -d '\r')" = "T" ] || fail "Yes did not give the flag line T"

echo "travaso_window: all passed (screenshots in $shots)"
