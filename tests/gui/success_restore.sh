#!/usr/bin/env bash
# The way back from the success notice: its "Ripristina i dati di prima"
# asks first, then puts the Tessiro of before back in place (the same swap
# as --ripristina) under a progress dialog and says so; Tessiro then holds
# its old rows again, the migrated one is kept beside it, and the notice's
# OK ends the program with exit code 0.
source "$(dirname "$0")/lib.sh"
lay_out_installation
create_database
sql "INSERT INTO TAB_ASPETTO_BENI (ID_RECORD, DESCRIZIONE) VALUES (9, 'Vecchia'); COMMIT" >/dev/null
prepare_interchange Magazzino "7|Scatola"
start_display
start_program

# "Ripristina i dati di prima", the first of the notice's buttons along its
# bottom right (then "Apri il rapporto", "Verifica", "OK"), as measured on
# its screenshot.
RIPRISTINA=(-441 -29)

main=$(wait_window "Importa dati Velmo")
click_procedi "$main"
box=$(wait_window "Importazione dati Velmo")
screenshot "$box" "$WORK/successo.png"
check_eq "rows after the migration" "7|Scatola" "$(sql "SELECT ID_RECORD || '|' || DESCRIZIONE FROM TAB_ASPETTO_BENI")"
click_in "$box" "${RIPRISTINA[@]}"
# The question, "Sì" the last button at its bottom right.
question=$(wait_window "Importazione dati Velmo" "$box")
screenshot "$question" "$WORK/ripristino-domanda.png"
click_message_ok "$question"
wait_window_gone "Importazione dati Velmo" "$question"
done_box=""
deadline=$((SECONDS + TIMEOUT))
while [ -z "$done_box" ]; do
  for w in $(windows_titled "Importazione dati Velmo"); do [ "$w" != "$box" ] && done_box=$w; done
  [ $SECONDS -lt $deadline ] || fail "no notice after the restore"
  sleep 0.2
done
screenshot "$done_box" "$WORK/ripristino-fatto.png"
click_message_ok "$done_box"
wait_window_gone "Importazione dati Velmo" "$done_box"
check_eq "rows after the way back" "9|Vecchia" "$(sql "SELECT ID_RECORD || '|' || DESCRIZIONE FROM TAB_ASPETTO_BENI")"
[ -n "$(find "$(dirname "$DATABASE")" -name 'Tessiro-prima-del-ripristino-*.fdb')" ] ||
  fail "the migrated Tessiro is not kept beside the restored one"
click_message_ok "$box"
wait_program_end
check_eq "exit code after the notice (stderr: $(cat "$WORK/err"))" 0 "$EXIT_CODE"
echo "PASS"
