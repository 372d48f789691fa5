#!/usr/bin/env bash
# The rehearsal and the verified run through the windows, as a user does
# them. "Prova": the importer's window, Travaso's window and its "Procedi",
# the whole run into a new file beside Tessiro, the verification of that
# file against the archive, then the notice "Prova della migrazione
# completata: Tessiro non è stato modificato." with the summary and the
# verdict in its details; after its OK the window is ready again, Tessiro
# holds its rows as before and the new file is gone. Then "Procedi" with
# "Verifica il nuovo Tessiro prima di sostituirlo" ticked: the new file is
# verified before it takes Tessiro's place (a second report beside
# Tessiro.fdb), the notice's OK ends the program with 0 and the data is in
# Tessiro.
#   prova_finestre.sh IMPORTA_QUARVO PROJECT_DIR TRAVASO GENERA_ARCHIVIO CHIUDI_FINESTRA VERIFICA
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/velmo.sh"

lay_out_velmo --seed 7 --customers 30 --articles 20 --documents 40 --entries 12
sql "INSERT INTO TAB_ASPETTO_BENI (ID_RECORD, DESCRIZIONE) VALUES (99, 'Prima della prova'); COMMIT" >/dev/null
before=$(sql "SELECT ID_RECORD || '|' || DESCRIZIONE FROM TAB_ASPETTO_BENI")
start_display
start_program
main=$(wait_window "Importa dati Velmo")
screenshot "$main" "$WORK/finestra.png"

# 1. The rehearsal.
click_prova "$main"
exporter=$(wait_window "Importa dati Velmo - prima parte")
click_in "$exporter" "${PROCEDI_TRAVASO[@]}"
box=$(wait_window "Importazione dati Velmo")
screenshot "$box" "$WORK/prova.png"
click_in "$box" 40 -63 # "Dettagli"
sleep 1
box=$(wait_window "Importazione dati Velmo")
screenshot "$box" "$WORK/prova-dettagli.png"
reports=$(find "$ARCHIVES" -name 'verifica-*.txt')
check_eq "verification reports after the rehearsal" 1 "$(echo "$reports" | wc -w)"
check_eq "the rehearsal's verdict" "Esito: nessuna differenza, Tessiro corrisponde all'archivio di Velmo" \
  "$(tail -n 1 "$reports")"
click_message_ok "$box"
wait_window_gone "Importazione dati Velmo" "$box"
sleep 1
program_running || fail "the program ended after the rehearsal; stderr: $(cat "$WORK/err")"
screenshot "$main" "$WORK/dopo-la-prova.png"
check_eq "Tessiro's rows after the rehearsal" "$before" \
  "$(sql "SELECT ID_RECORD || '|' || DESCRIZIONE FROM TAB_ASPETTO_BENI")"
check_eq "customers after the rehearsal" 0 "$(count CLI_FOR)"
check_eq "databases beside Tessiro after the rehearsal" "" "$(other_databases)"

# 2. The real run, verified before the swap.
click_verifica "$main"
screenshot "$main" "$WORK/verifica-scelta.png"
click_procedi "$main"
exporter=$(wait_window "Importa dati Velmo - prima parte")
click_in "$exporter" "${PROCEDI_TRAVASO[@]}"
box=$(wait_window "Importazione dati Velmo")
screenshot "$box" "$WORK/successo-verificato.png"
check_eq "verification reports after the verified run" 2 "$(find "$ARCHIVES" -name 'verifica-*.txt' | wc -l)"
click_message_ok "$box"
wait_program_end
check_eq "exit code after the verified run (stderr: $(cat "$WORK/err"))" 0 "$EXIT_CODE"
[ "$(count CLI_FOR)" -gt 0 ] && [ "$(count RIGHE_FATTURE)" -gt 0 ] || fail "no data after the verified run"
echo "PASS"
