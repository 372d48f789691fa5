#!/usr/bin/env bash
# The main window as it opens: its title, at least 600 x 350 pixels (it grows
# a little to its contents when the fonts need it), centred on the screen,
# the archive folder of Tessiro's settings in the folder field, the warning
# in red, and the gauge shown inside the window. Under a window manager: its
# title bar and close box.
source "$(dirname "$0")/lib.sh"
lay_out_installation
start_display
start_program

main=$(wait_window "Importa dati Velmo")
window_geometry "$main"
[ "$WIDTH" -ge 600 ] && [ "$WIDTH" -le 640 ] && [ "$HEIGHT" -ge 350 ] && [ "$HEIGHT" -le 420 ] ||
  fail "window size ${WIDTH}x$HEIGHT, expected 600x350 or a little more (the verify choice takes a row)"
check_eq "window position (centred on 1024x768)" "$(((1024 - WIDTH) / 2)),$(((768 - HEIGHT) / 2))" "$X,$Y"
screenshot "$main" "$WORK/importa_quarvo.png"

# The folder field: a triple click selects its whole text, which X offers as
# the PRIMARY selection.
xdotool mousemove --sync $((X + 300)) $((Y + 185)) click --repeat 3 --delay 100 1
deadline=$((SECONDS + TIMEOUT))
until [ "$(xclip -o -selection primary 2>/dev/null)" == "$ARCHIVES" ]; do
  [ $SECONDS -lt $deadline ] ||
    fail "folder field: expected [$ARCHIVES], selected [$(xclip -o -selection primary 2>/dev/null)]"
  sleep 0.3
done

# The warning is drawn in pure red: many such pixels in the window, none
# outside the band of its lines (the window's top 50 to 130 pixels).
red_pixels() { # TOP HEIGHT
  convert "$WORK/importa_quarvo.png" -crop "600x$2+0+$1" +repage -fill black +opaque '#FF0000' \
    -fill white -opaque '#FF0000' -format '%[fx:round(mean*w*h)]' info:
}
[ "$(red_pixels 50 80)" -gt 100 ] || fail "the warning is not red ($(red_pixels 50 80) red pixels)"
check_eq "red pixels outside the warning" 0 "$(($(red_pixels 0 50) + $(red_pixels 130 $((HEIGHT - 130)))))"

# The gauge, the last control, is inside the window: its trough's colour in
# the default GTK theme (#E1DEDB) appears in the window's middle column,
# which crosses nothing else of that colour.
column=$(convert "$WORK/importa_quarvo.png" -crop "1x$HEIGHT+300+0" +repage txt:-)
[[ $column == *"#E1DEDB"* ]] || fail "no gauge inside the window"

# Under a window manager (openbox, when installed) the window gets a frame:
# a title bar with its title, and a close box at the bar's right end that
# goes through the window's own close handling. Idle, the program ends with
# exit code 0; during a run it first asks whether to stop the run: "No" lets
# it go on, "Sì" stops it (Tessiro untouched) and the program ends.
if ! start_window_manager; then
  echo "Not checked: the title bar and the close box (openbox is not installed, see scripts/install-deps.sh)"
  echo "PASS"
  exit 0
fi
wait_frame "$main"
top=$(frame_top "$main")
[ "$top" -ge 15 ] || fail "title bar of $top pixels"
window_geometry "$main"
import -window root -crop "${WIDTH}x${top}+${X}+$((Y - top))" +repage "$WORK/barra.png"
[ -z "${GUI_TEST_SCREENSHOTS:-}" ] || cp "$WORK/barra.png" "$GUI_TEST_SCREENSHOTS/"
# The bar is drawn in light colours (not the black of the empty screen) with
# its title's darker text in the middle, where the title is centred, and
# none in its left third, between the window's icon and the title.
dark_pixels() { # LEFT WIDTH
  convert "$WORK/barra.png" -crop "$2x$((top - 6))+$1+3" +repage -colorspace gray -threshold 50% -negate \
    -format '%[fx:round(mean*w*h)]' info:
}
[ "$(dark_pixels $((WIDTH / 2 - 60)) 120)" -gt 50 ] || fail "no title in the title bar (see barra.png)"
check_eq "dark pixels between the icon and the title" 0 "$(dark_pixels 40 $((WIDTH / 3 - 40)))"
click_close_box "$main"
wait_program_end
check_eq "exit code after the close box of the idle window (stderr: $(cat "$WORK/err"))" 0 "$EXIT_CODE"

create_database
prepare_interchange Magazzino "7|Scatola"
touch "$WORK/travaso.hold"
start_program
main=$(wait_window "Importa dati Velmo")
wait_frame "$main"
click_procedi "$main"
deadline=$((SECONDS + TIMEOUT))
until [ -s "$WORK/travaso.args" ]; do
  [ $SECONDS -lt $deadline ] || fail "the exporter was not started"
  sleep 0.2
done
click_close_box "$main"
question=$(wait_window "Importazione dati Velmo")
screenshot "$question" "$WORK/chiusura.png"
# "No" left of "Sì", the last button at the bottom right.
click_in "$question" -150 -27
wait_window_gone "Importazione dati Velmo" "$question"
sleep 1
program_running || fail "the program ended after No; stderr: $(cat "$WORK/err")"
check_eq "main window after No" "$main" "$(windows_titled "Importa dati Velmo")"
click_close_box "$main"
question=$(wait_window "Importazione dati Velmo")
click_message_ok "$question"
box=$(wait_window "Importazione dati Velmo" "$question")
screenshot "$box" "$WORK/interrotta.png"
click_message_ok "$box"
wait_program_end
check_eq "exit code after Sì (stderr: $(cat "$WORK/err"))" 0 "$EXIT_CODE"
check_eq "rows after the run stopped by the close box" "" "$(sql 'SELECT ID_RECORD FROM TAB_ASPETTO_BENI')"
echo "PASS"
