#!/usr/bin/env bash
# importa_quarvo --batch without a display: a complete run exits 0 with the
# data in Tessiro; a structure error exits 3 with its message on standard
# error and leaves the database untouched, the groups before it included; an
# exporter that writes nothing exits 3 with its message and leaves the
# database untouched.
source "$(dirname "$0")/lib.sh"
unset DISPLAY
lay_out_installation
create_database

# run_batch: the batch run in the foreground; sets CODE.
run_batch() {
  CODE=0
  timeout $((TIMEOUT * 4)) "$PROGRAM_DIR/importa_quarvo" --batch >"$WORK/out" 2>"$WORK/err" || CODE=$?
}

prepare_interchange Magazzino "7|Scatola" "3|Sfuso à l'euro €"
run_batch
check_eq "exit code of a complete run (stderr: $(cat "$WORK/err"))" 0 "$CODE"
grep -q "^L'importazione dati è terminata con successo in " "$WORK/out" || fail "no success message: $(cat "$WORK/out")"
grep -q "^Sono arrivati in Tessiro: 0 clienti e fornitori, " "$WORK/out" || fail "no counts in words: $(cat "$WORK/out")"
check_eq "imported packaging types" $'3|Sfuso à l\'euro €\n7|Scatola' \
  "$(sql "SELECT ID_RECORD || '|' || DESCRIZIONE FROM TAB_ASPETTO_BENI ORDER BY ID_RECORD")"
check_eq "packaging sequence" 7 "$(sql 'SELECT GEN_ID(GEN_TAB_ASPETTO_BENI_ID, 0) FROM RDB$DATABASE')"

prepare_interchange Magazino "5|Pallet"
run_batch
check_eq "exit code of a structure error" 3 "$CODE"
grep -qx "Errore nella struttura del file da importare: Magazzino" "$WORK/err" ||
  fail "no structure message on stderr: $(cat "$WORK/err")"
grep -qx "Riga 29 del file: atteso il nome della sezione Magazzino, trovato \"Magazino\"" "$WORK/err" ||
  fail "no line number after the structure message: $(cat "$WORK/err")"
check_eq "database untouched by the structure error" $'3|Sfuso à l\'euro €\n7|Scatola' \
  "$(sql "SELECT ID_RECORD || '|' || DESCRIZIONE FROM TAB_ASPETTO_BENI ORDER BY ID_RECORD")"

rm "$PREPARED"
run_batch
check_eq "exit code without exporter output" 3 "$CODE"
grep -qx "Impossibile trovare il risultato della prima parte: non sono stati trovati i dati estratti da Velmo" \
  "$WORK/err" || fail "no message about the missing exporter output: $(cat "$WORK/err")"
check_eq "database untouched without exporter output" $'3|Sfuso à l\'euro €\n7|Scatola' \
  "$(sql "SELECT ID_RECORD || '|' || DESCRIZIONE FROM TAB_ASPETTO_BENI ORDER BY ID_RECORD")"
# The command line: the department answer reaches the exporter as "si" also
# when typed with its accent, after the descriptor of the exporter's progress
# lines for the importer; a wrong command line ends with 2 and the usage
# text, --help with 0.
prepare_interchange Magazzino
CODE=0
timeout $((TIMEOUT * 4)) "$PROGRAM_DIR/importa_quarvo" --reparto sì --batch >"$WORK/out" 2>"$WORK/err" || CODE=$?
check_eq "exit code with --reparto sì (stderr: $(cat "$WORK/err"))" 0 "$CODE"
check_eq "exporter's arguments" "--batch --avanzamento-fd 3 --reparto si" \
  "$(head -5 "$WORK/travaso.args" | tr '\n' ' ' | sed 's/ $//')"
while IFS='|' read -r args expected stream; do
  CODE=0
  # shellcheck disable=SC2086
  timeout "$TIMEOUT" "$PROGRAM_DIR/importa_quarvo" $args >"$WORK/out" 2>"$WORK/err" || CODE=$?
  check_eq "exit code of: importa_quarvo $args" "$expected" "$CODE"
  grep -q -- "--cartella" "$WORK/$stream" || fail "no usage text for: $args ($(cat "$WORK/$stream"))"
done <<'CASES'
--batch --pippo|2|err
--batch --reparto forse|2|err
--cartella /tmp|2|err
--accetta-anomalie|2|err
--verifica|2|err
--help|0|out
CASES
echo "PASS"
