#!/usr/bin/env bash
# A run driven by clicks: a first "Procedi" whose exporter writes nothing
# shows a message box and leaves the window idle; the second, with an
# interchange file, imports it (the phase named under the gauge), shows the
# success box (its text within the screen, also with the details open), and
# its OK ends the program with exit code 0. The records are then in Tessiro, the sequence
# restarted, and the interchange file left in the temporary folder.
source "$(dirname "$0")/lib.sh"
lay_out_installation
create_database
start_display
start_program

main=$(wait_window "Importa dati Velmo")
click_procedi "$main"
box=$(wait_window "Importazione dati Velmo")
click_message_ok "$box"
wait_window_gone "Importazione dati Velmo" "$box"
program_running || fail "the program ended after a failed check; stderr: $(cat "$WORK/err")"
check_eq "main window after a failed check" "$main" "$(windows_titled "Importa dati Velmo")"
check_eq "rows after a failed check" "" "$(sql 'SELECT ID_RECORD FROM TAB_ASPETTO_BENI')"

prepare_interchange Magazzino "7|Scatola" "3|Sfuso à l'euro €"
# While the exporter runs, the text under the gauge names the phase: text
# pixels in the band of the window's bottom 45 pixels, where the idle window
# has none.
text_pixels() { # SCREENSHOT
  local X Y WIDTH HEIGHT WINDOW SCREEN
  window_geometry "$main"
  convert "$1" -crop "$((WIDTH - 20))x35+10+$((HEIGHT - 45))" +repage -fill white +opaque '#F6F5F4' \
    -fill black -opaque '#F6F5F4' -format '%[fx:round(mean*w*h)]' info:
}
screenshot "$main" "$WORK/inattiva.png"
check_eq "text under the gauge of the idle window" 0 "$(text_pixels "$WORK/inattiva.png")"
touch "$WORK/travaso.hold"
click_procedi "$main"
sleep 2
screenshot "$main" "$WORK/fase.png"
rm "$WORK/travaso.hold"
[ "$(text_pixels "$WORK/fase.png")" -gt 100 ] || fail "no phase under the gauge during the export"

# The success notice names the safety copy's long path in lines that fit the
# screen (a notice as wide as the screen is one the toolkit cut), and so does
# it with "Dettagli" open (just above the buttons at its bottom left).
box=$(wait_window "Importazione dati Velmo")
screenshot "$box" "$WORK/successo.png"
window_geometry "$box"
[ "$WIDTH" -lt 1024 ] || fail "the success notice is as wide as the screen: $WIDTH"
click_in "$box" 40 -63
sleep 2
box=$(wait_window "Importazione dati Velmo")
screenshot "$box" "$WORK/successo-dettagli.png"
window_geometry "$box"
[ "$WIDTH" -lt 1024 ] && [ "$HEIGHT" -gt 300 ] || fail "the notice with its details open: ${WIDTH}x$HEIGHT"
click_message_ok "$box"
wait_program_end
check_eq "exit code after the success message (stderr: $(cat "$WORK/err"))" 0 "$EXIT_CODE"

check_eq "imported packaging types" $'3|Sfuso à l\'euro €\n7|Scatola' \
  "$(sql "SELECT ID_RECORD || '|' || DESCRIZIONE FROM TAB_ASPETTO_BENI ORDER BY ID_RECORD")"
check_eq "packaging sequence" 7 "$(sql 'SELECT GEN_ID(GEN_TAB_ASPETTO_BENI_ID, 0) FROM RDB$DATABASE')"
left=$(find "$TMPDIR" -name 'NV*')
check_eq "interchange files left in the temporary folder" 1 "$(echo "$left" | wc -w)"
cmp -s "$PREPARED" "$left" || fail "the interchange file left behind is not the exporter's"
echo "PASS"
