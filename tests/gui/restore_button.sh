#!/usr/bin/env bash
# An engine error after two groups were committed (the document sequence may
# not be restarted) ends in the error dialog with a button that restores the
# safety copy: pressing it says the restore is done, and after "Chiudi" (exit
# code 3) Tessiro holds its old rows again instead of the committed groups.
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

# "Ripristina i dati di prima" beside "Copia" at the error dialog's bottom
# left, "Chiudi" at its bottom right, as measured on its screenshot.
RIPRISTINA=(160 -33)
CHIUDI=(-53 -33)

main=$(wait_window "Importa dati Velmo")
click_procedi "$main"
dialog=$(wait_window "Importazione dati Velmo")
screenshot "$dialog" "$WORK/errore.png"
check_eq "rows after the stop" "5|Pallet" \
  "$(sql "SELECT ID_RECORD || '|' || DESCRIZIONE FROM TAB_ASPETTO_BENI")"

click_in "$dialog" "${RIPRISTINA[@]}"
done_box=$(wait_window "Importazione dati Velmo" "$dialog")
screenshot "$done_box" "$WORK/ripristino.png"
click_message_ok "$done_box"
wait_window_gone "Importazione dati Velmo" "$done_box"
program_running || fail "the program ended before \"Chiudi\""
click_in "$dialog" "${CHIUDI[@]}"
wait_program_end
check_eq "exit code after the error dialog" 3 "$EXIT_CODE"
check_eq "rows after the restore" "9|Vecchia" \
  "$(sql "SELECT ID_RECORD || '|' || DESCRIZIONE FROM TAB_ASPETTO_BENI")"
echo "PASS"
