#!/usr/bin/env bash
# A structure error in the interchange file (the warehouse section's name
# misspelt) shows its message box during a windowed run; after its OK the
# window stays for another try, and closed the program ends with exit code 3;
# nothing reached Tessiro: the file is checked whole before the database is
# touched.
source "$(dirname "$0")/lib.sh"
lay_out_installation
create_database
prepare_interchange Magazino "5|Pallet"
start_display
start_program

main=$(wait_window "Importa dati Velmo")
click_procedi "$main"
box=$(wait_window "Importazione dati Velmo")
click_message_ok "$box"
wait_window_gone "Importazione dati Velmo" "$box"
check_window_stays "$main" 3 "a structure error"
check_eq "nothing imported before the warehouse" "0" \
  "$(sql "SELECT COUNT(*) FROM TAB_ASPETTO_BENI")"
echo "PASS"
