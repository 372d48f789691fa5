#!/usr/bin/env bash
# The main window as it opens: its title, at least 600 x 350 pixels (it grows
# a little to its contents when the fonts need it), centred on the screen,
# the archive folder of Tessiro's settings in the folder field, the warning
# in red, and the gauge shown inside the window.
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
echo "PASS"
