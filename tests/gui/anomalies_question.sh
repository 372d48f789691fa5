#!/usr/bin/env bash
# The window's question on anomalies (values the import stores otherwise
# than the file says): each listed whole within the box, a long one broken
# rather than cut at its right edge; "No" leaves Tessiro untouched and the
# window idle, "Sì" imports them as the list says. Under an English locale:
# the buttons' labels stay Italian (anomalie.png; pulsanti_tests reads them).
source "$(dirname "$0")/lib.sh"
lay_out_installation
export LANGUAGE=en
create_database
prepare_interchange Magazzino "7|Scatola" "x9|Sfuso"
start_display
start_program

# "Sì" and "No" side by side, centred 28 pixels above the box's bottom edge,
# as measured on its screenshot.
click_answer() { # BOX OFFSET_FROM_CENTRE
  local X Y WIDTH HEIGHT WINDOW SCREEN
  window_geometry "$1"
  click_in "$1" $((WIDTH / 2 + $2)) -28
}

main=$(wait_window "Importa dati Velmo")
click_procedi "$main"
question=$(wait_window "Importazione dati Velmo")
screenshot "$question" "$WORK/anomalie.png"
# The list's text stays clear of the box's right edge: no dark pixels in the
# 60 pixels left of the list's right border (the row of the long anomaly).
window_geometry "$question"
dark=$(convert "$WORK/anomalie.png" -crop "60x40+$((WIDTH - 75))+70" +repage -threshold 50% -negate \
  -format '%[fx:round(mean*w*h)]' info:)
check_eq "dark pixels at the list's right edge" 0 "$dark"
click_answer "$question" 47
wait_window_gone "Importazione dati Velmo" "$question"
sleep 1
program_running || fail "the program ended after No; stderr: $(cat "$WORK/err")"
check_eq "rows after No" "" "$(sql 'SELECT ID_RECORD FROM TAB_ASPETTO_BENI')"

click_procedi "$main"
question=$(wait_window "Importazione dati Velmo")
click_answer "$question" -49
box=$(wait_window "Importazione dati Velmo" "$question")
click_message_ok "$box"
wait_program_end
check_eq "exit code after Sì (stderr: $(cat "$WORK/err"))" 0 "$EXIT_CODE"
check_eq "rows after Sì" $'0|Sfuso\n7|Scatola' \
  "$(sql "SELECT ID_RECORD || '|' || DESCRIZIONE FROM TAB_ASPETTO_BENI ORDER BY ID_RECORD")"
echo "PASS"
