#!/usr/bin/env bash
# The whole migration through the two windows, as a user does it: the
# importer's window, "Procedi", Travaso's window ("Importa dati Velmo - prima
# parte"), its "Procedi", the import, the success box, its "Verifica" (the
# verdict box, the report beside Tessiro.fdb), OK: exit code 0 and the data
# in Tessiro. Then the user closing Travaso's window instead: the
# importer says there is no result, stays open, and the database is as the
# first run left it.
#   migrazione_finestre.sh IMPORTA_QUARVO PROJECT_DIR TRAVASO GENERA_ARCHIVIO CHIUDI_FINESTRA VERIFICA
# Works like the importer's window tests (tests/gui/lib.sh), with the real
# Travaso in the program folder and a generated Velmo archive (velmo.sh).
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/velmo.sh"

lay_out_velmo --seed 5 --customers 30 --articles 20 --documents 40 --entries 12
start_display

start_run() {
  start_program
  main=$(wait_window "Importa dati Velmo")
  click_procedi "$main"
  exporter=$(wait_window "Importa dati Velmo - prima parte")
}

# 1. Through both windows to the success box; its OK ends the importer with 0.
start_run
screenshot "$exporter" "$WORK/travaso.png"
click_in "$exporter" "${PROCEDI_TRAVASO[@]}"
box=$(wait_window "Importazione dati Velmo")
screenshot "$box" "$WORK/successo.png"
# "Verifica" stands left of OK at the bottom right of the notice.
click_in "$box" -150 -27
verdict=$(wait_window "Importazione dati Velmo" "$box")
screenshot "$verdict" "$WORK/verifica.png"
report=$(find "$ARCHIVES" -name 'verifica-*.txt')
[ -n "$report" ] || fail "no verification report beside the database"
check_eq "the report's verdict" "Esito: nessuna differenza, Tessiro corrisponde all'archivio di Velmo" \
  "$(tail -n 1 "$report")"
click_message_ok "$verdict"
wait_window_gone "Importazione dati Velmo" "$verdict"
click_message_ok "$box"
wait_program_end
check_eq "exit code after the success box (stderr: $(cat "$WORK/err"))" 0 "$EXIT_CODE"
customers=$(count CLI_FOR) rows=$(count RIGHE_FATTURE) entries=$(count PRIMANOTA_DOCUMENTI)
[ "$customers" -gt 0 ] && [ "$rows" -gt 0 ] && [ "$entries" -gt 0 ] ||
  fail "no data after the run: $customers customers, $rows invoice rows, $entries entries"

# 2. The user closes Travaso's window: no file, the importer's message, the
#    importer idle, the database untouched.
start_run
"$CHIUDI" "$exporter" || fail "could not ask Travaso's window to close"
box=$(wait_window "Importazione dati Velmo")
screenshot "$box" "$WORK/nessun-risultato.png"
pgrep -f "^$PROGRAM_DIR/Travaso" >/dev/null && fail "Travaso still runs after its window was closed"
click_message_ok "$box"
wait_window_gone "Importazione dati Velmo" "$box"
program_running || fail "the importer ended after the exporter was closed; stderr: $(cat "$WORK/err")"
check_eq "customers after the closed exporter" "$customers" "$(count CLI_FOR)"
check_eq "invoice rows after the closed exporter" "$rows" "$(count RIGHE_FATTURE)"
check_eq "entries after the closed exporter" "$entries" "$(count PRIMANOTA_DOCUMENTI)"
check_eq "interchange files (the first run's only)" 1 "$(find "$TMPDIR" -name 'NV*' | wc -l)"
echo "PASS"
