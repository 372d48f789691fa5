#!/usr/bin/env bash
# A structure error in the interchange file found after the clean-up (the
# warehouse section's name misspelt) ends in the error dialog, which names the
# safety copy made before the clean-up; "Chiudi" ends the program with exit
# code 3, and the group committed before the warehouse stays in Tessiro.
source "$(dirname "$0")/lib.sh"
lay_out_installation
create_database
prepare_interchange Magazino "5|Pallet"
start_display
start_program

CHIUDI=(-53 -33)

main=$(wait_window "Importa dati Velmo")
click_procedi "$main"
dialog=$(wait_window "Importazione dati Velmo")
click_in "$dialog" "${CHIUDI[@]}"
wait_program_end
check_eq "exit code after a structure error" 3 "$EXIT_CODE"
check_eq "group committed before the warehouse" "5|Pallet" \
  "$(sql "SELECT ID_RECORD || '|' || DESCRIZIONE FROM TAB_ASPETTO_BENI")"
copies=("$ARCHIVES"/Tessiro-prima-della-migrazione-*.fbk)
[ -f "${copies[0]}" ] || fail "no safety copy in $ARCHIVES"
echo "PASS"
