#!/usr/bin/env bash
# importa_quarvo --batch stopped by the user: SIGINT or SIGTERM while the
# exporter runs (the stand-in waits) and while the records go in. Each
# time the run ends within two seconds with the message that Tessiro was not
# changed, exit code 4, every row of Tessiro is what it was and no file is left.
source "$(dirname "$0")/lib.sh"
unset DISPLAY
lay_out_installation
create_database
sql "INSERT INTO TAB_ASPETTO_BENI (ID_RECORD, DESCRIZIONE) VALUES (9, 'Prima')" >/dev/null
BEFORE=$(sql "SELECT ID_RECORD || '|' || DESCRIZIONE FROM TAB_ASPETTO_BENI ORDER BY ID_RECORD")

# wait_for_line FILE TEXT: until the program wrote a line holding TEXT.
wait_for_line() {
  local deadline=$((SECONDS + TIMEOUT * 4))
  until grep -q -- "$2" "$1" 2>/dev/null; do
    program_running || fail "the program ended before \"$2\": $(cat "$WORK/out" "$WORK/err")"
    [ $SECONDS -lt $deadline ] || fail "no \"$2\" after $((TIMEOUT * 4)) s: $(cat "$1")"
    sleep 0.05
  done
}

# interrupt SIGNAL: sends it and checks how the run ended: its message that
# Tessiro was not changed within two seconds (the run has ended then, the new
# file gone: all that follows is the process's own exit, the embedded
# engine's shutdown among it, which took up to 8 s on a machine loaded by the
# whole test suite), the process gone within the test's timeout.
interrupt() {
  local sent=${EPOCHREALTIME/./}
  kill "-$1" "$PROGRAM_PID"
  local deadline=$((SECONDS + TIMEOUT)) said=""
  while program_running; do
    [ $SECONDS -lt $deadline ] || fail "the run still goes $TIMEOUT s after $1: $(tail -c 600 "$WORK/err") / $(tail -n 3 "$WORK/out")"
    if [ -z "$said" ] && grep -q "interrotta su richiesta: Tessiro non è stato modificato" "$WORK/err"; then
      said=$((${EPOCHREALTIME/./} - sent))
    fi
    sleep 0.02
  done
  local took=$((${EPOCHREALTIME/./} - sent))
  [ -n "$said" ] || said=$took
  wait_program_end
  [ "$said" -lt 2000000 ] || fail "the run took $((said / 1000)) ms to stop after $1"
  check_eq "exit code after $1 (stderr: $(cat "$WORK/err"))" 4 "$EXIT_CODE"
  grep -q "interrotta su richiesta: Tessiro non è stato modificato" "$WORK/err" ||
    fail "no message that Tessiro was not changed: $(cat "$WORK/err")"
  check_eq "Tessiro after $1" "$BEFORE" \
    "$(sql "SELECT ID_RECORD || '|' || DESCRIZIONE FROM TAB_ASPETTO_BENI ORDER BY ID_RECORD")"
}

# During the extraction: the stand-in exporter waits until it is ended.
prepare_interchange Magazzino "5|Pallet"
for signal in INT TERM; do
  touch "$WORK/travaso.hold"
  rm -f "$WORK/travaso.args"
  start_program --batch
  wait_for_line "$WORK/travaso.args" "--batch"
  interrupt "$signal"
  [ -z "$(ls -A "$WORK/tmp")" ] || fail "the run's temporary folder is left: $(ls -R "$WORK/tmp")"
  rm -f "$WORK/travaso.hold"
done

# During the import: a trigger of Tessiro's (carried into the new file)
# makes every row of packaging types cost a little, so that the import still
# goes long after its first progress line, whatever the machine's load; the
# signal is sent once that line shows it under way.
printf '%s\n' 'SET TERM ^ ;' \
  'CREATE TRIGGER RALLENTA FOR TAB_ASPETTO_BENI BEFORE INSERT AS' \
  'DECLARE I INTEGER = 0;' 'BEGIN' '  WHILE (I < 3000) DO I = I + 1;' 'END^' 'SET TERM ; ^' 'COMMIT;' |
  isql-fb -q -user NORVALE "$DATABASE" || fail "the test's trigger could not be made"
records=()
for i in $(seq 1 100000); do records+=("$i|Aspetto $i"); done
prepare_interchange Magazzino "${records[@]}"
for signal in INT TERM; do
  rm -f "$WORK/out" # the line looked for must be this run's
  start_program --batch
  wait_for_line "$WORK/out" " di 100.000 record"
  interrupt "$signal"
  leftovers=$(find "$(dirname "$DATABASE")" -name 'Tessiro-*.fdb' -o -name 'Tessiro-*.fbk')
  check_eq "files left beside Tessiro after $signal" "" "$leftovers"
done
echo "PASS"
