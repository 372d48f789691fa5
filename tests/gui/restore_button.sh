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
check_window_stays "$main" 3 "the error dialog"
leftovers=$(find "$(dirname "$DATABASE")" -name 'Tessiro-*.fdb' -o -name 'Tessiro-*.fbk')
check_eq "files left beside Tessiro" "" "$leftovers"
echo "PASS"
