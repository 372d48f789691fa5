#!/usr/bin/env bash
# An engine error after two groups were committed in the new Tessiro (the
# document sequence may not be restarted) ends in the error dialog; the new
# Tessiro goes with the stop, so the user's Tessiro still holds its old rows,
# the dialog says it was not changed and offers no restore (there is nothing
# to restore); after "Chiudi" the window stays, and closed the program ends
# with exit code 3.
source "$(dirname "$0")/lib.sh"
lay_out_installation
create_database
sql "INSERT INTO TAB_ASPETTO_BENI (ID_RECORD, DESCRIZIONE) VALUES (9, 'Vecchia'); COMMIT" >/dev/null
printf '%s\n' "CREATE EXCEPTION SEQUENZA_BLOCCATA 'Sequenza dei documenti bloccata';" \
  'SET TERM ^ ;' \
  'CREATE TRIGGER BLOCCA_SEQUENZA BEFORE ALTER SEQUENCE AS BEGIN' \
  "  IF (RDB\$GET_CONTEXT('DDL_TRIGGER', 'OBJECT_NAME') = 'GEN_TESTATA_DOCUMENTI_ID') THEN" \
  '    EXCEPTION SEQUENZA_BLOCCATA;' \
  'END^' 'SET TERM ; ^' 'COMMIT;' | isql-fb -q -user NORVALE "$DATABASE" ||
  fail "the test's trigger could not be made"
prepare_interchange Magazzino "5|Pallet"
start_display
start_program

# "Chiudi" at the error dialog's bottom right, as measured on its screenshot.
CHIUDI=(-53 -33)

main=$(wait_window "Importa dati Velmo")
click_procedi "$main"
dialog=$(wait_window "Importazione dati Velmo")
screenshot "$dialog" "$WORK/errore.png"
check_eq "rows after the stop" "9|Vecchia" \
  "$(sql "SELECT ID_RECORD || '|' || DESCRIZIONE FROM TAB_ASPETTO_BENI")"
click_in "$dialog" "${CHIUDI[@]}"
wait_window_gone "Importazione dati Velmo" "$dialog"
# The window stays for another try, its last run's end under the gauge;
# closed, the program ends with the stop's exit code.
sleep 0.5
program_running || fail "the program ended with the stop; stderr: $(cat "$WORK/err")"
check_eq "main window after the stop" "$main" "$(windows_titled "Importa dati Velmo")"
screenshot "$main" "$WORK/dopo-arresto.png"
close_window "$main" &&
  check_eq "exit code after the error dialog" 3 "$EXIT_CODE"
leftovers=$(find "$(dirname "$DATABASE")" -name 'Tessiro-*.fdb' -o -name 'Tessiro-*.fbk')
check_eq "files left beside Tessiro" "" "$leftovers"
echo "PASS"
