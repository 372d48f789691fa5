#!/usr/bin/env bash
# A run driven by clicks: a first "Procedi" whose exporter writes nothing
# shows a message box and leaves the window idle; the second, with an
# interchange file, imports it, shows the success box, and its OK ends the
# program with exit code 0. The records are then in Tessiro, the sequence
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
click_procedi "$main"
box=$(wait_window "Importazione dati Velmo")
screenshot "$box" "$WORK/successo.png"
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
