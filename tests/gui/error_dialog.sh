#!/usr/bin/env bash
# An engine error in the middle of a run (a trigger of the customer's
# Tessiro rejects a row of the first section, which the check of the file
# cannot foresee) ends in the error dialog: first, in Italian, that an
# a row was refused, naming it, and that Tessiro was not changed, then
# the engine's text under "Dettagli" (open, as there is no explanation of
# its own); "Copia" puts the report (title, version, date and time, then the
# whole text) on the clipboard and confirms it in a message box; after
# "Chiudi" the window stays for another try, and closed the program ends with
# exit code 3; nothing of the failed group is committed.
source "$(dirname "$0")/lib.sh"
lay_out_installation
create_database
prepare_interchange Magazzino "5|Pallet" "6|Rifiutato"
isql-fb -q -user NORVALE "$DATABASE" <<'SQL'
CREATE EXCEPTION RIFIUTATO 'Aspetto dei beni rifiutato';
SET TERM ^ ;
CREATE TRIGGER RIFIUTA FOR TAB_ASPETTO_BENI BEFORE INSERT AS
BEGIN
  IF (NEW.ID_RECORD = 6) THEN EXCEPTION RIFIUTATO;
END^
SET TERM ; ^
SQL
start_display
start_program

# "Copia" at the error dialog's bottom left and "Chiudi" at its bottom right,
# as measured on its screenshot.
COPIA=(52 -33)
CHIUDI=(-53 -33)

main=$(wait_window "Importa dati Velmo")
click_procedi "$main"
dialog=$(wait_window "Importazione dati Velmo")
screenshot "$dialog" "$WORK/errore.png"

day_before=$(date +%x)
click_in "$dialog" "${COPIA[@]}"
confirmation=$(wait_window "Importazione dati Velmo" "$dialog")
day_after=$(date +%x)
report=$(xclip -o -selection clipboard)
echo "Clipboard:"
echo "$report"
first_line=$(head -n1 <<<"$report")
[[ $first_line =~ ^"Importazione dati Velmo versione 1.0 - MESSAGGIO DI ERRORE - "(.+)" "([0-9]{2}:[0-9]{2}:[0-9]{2})$ ]] ||
  fail "first line of the report: [$first_line]"
[ "${BASH_REMATCH[1]}" == "$day_before" ] || [ "${BASH_REMATCH[1]}" == "$day_after" ] ||
  fail "date of the report: [${BASH_REMATCH[1]}], today is [$day_after]"
text=$(tail -n +2 <<<"$report")
[[ $text == *"Aspetto dei beni rifiutato"* ]] || fail "error text of the report: [$text]"
[[ $text == *"ORIGIN: "* ]] || fail "no origin in the error text: [$text]"
[[ $text == *"Tessiro non è stato modificato."$'\n'"Il rapporto della migrazione è in "*".txt." ]] ||
  fail "the report does not end with Tessiro unchanged and where the run report is: [$text]"
[[ $text == "Tessiro ha rifiutato un dato del file da importare"*"sezione TabellaAspettoBeni, record 2"* ]] ||
  fail "the explanation does not name the data refused: [$text]"
[[ $report != *pivra* ]] || fail "the database password is in the report"

click_message_ok "$confirmation"
wait_window_gone "Importazione dati Velmo" "$confirmation"
program_running || fail "the program ended before \"Chiudi\""
click_in "$dialog" "${CHIUDI[@]}"
wait_window_gone "Importazione dati Velmo" "$dialog"
check_window_stays "$main" 3 "the error dialog"
check_eq "rows of the failed group" "" "$(sql 'SELECT ID_RECORD FROM TAB_ASPETTO_BENI')"
echo "PASS"
