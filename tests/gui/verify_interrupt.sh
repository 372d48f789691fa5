#!/usr/bin/env bash
# "Interrompi" while the new Tessiro is verified: the run with "Verifica il
# nuovo Tessiro prima di sostituirlo" ticked reaches the verification (a
# stand-in verifier in the program folder that reports its first table and
# then works on until it is ended); "Interrompi" ends the run within 2
# seconds with the message that Tessiro was not changed, the window is ready
# again, the verifier is no longer running, Tessiro holds its rows as before
# and no new Tessiro is left beside it.
source "$(dirname "$0")/lib.sh"
lay_out_installation
create_database
sql "INSERT INTO TAB_ASPETTO_BENI (ID_RECORD, DESCRIZIONE) VALUES (9, 'Vecchia'); COMMIT" >/dev/null
prepare_interchange Magazzino "5|Pallet" "6|Cassa"
cat >"$PROGRAM_DIR/verifica_migrazione" <<SCRIPT
#!/bin/sh
# Stand-in verifier: its first table, then a verification that goes on.
echo \$\$ >'$WORK/verifica.pid'
echo "Verifica: 1/40 TAB_ASPETTO_BENI"
exec sleep 600
SCRIPT
chmod +x "$PROGRAM_DIR/verifica_migrazione"
start_display
start_program

main=$(wait_window "Importa dati Velmo")
click_verifica "$main"
click_procedi "$main"
deadline=$((SECONDS + TIMEOUT))
until [ -s "$WORK/verifica.pid" ]; do
  program_running || fail "the program ended before the verification; stderr: $(cat "$WORK/err")"
  [ -z "$(windows_titled "Importazione dati Velmo")" ] || fail "a message before the verification"
  [ $SECONDS -lt $deadline ] || fail "no verification after $TIMEOUT s"
  sleep 0.1
done
sleep 0.5
screenshot "$main" "$WORK/verifica.png"
# "Interrompi" stands where "Procedi" and "Prova" were, in the middle.
window_geometry "$main"
click_in "$main" $((WIDTH / 2)) -100
pressed=$(date +%s%N)
until [ -n "$(windows_titled "Importazione dati Velmo")" ]; do
  [ $(($(date +%s%N) - pressed)) -lt 5000000000 ] || fail "no message 5 s after \"Interrompi\""
  sleep 0.05
done
took=$((($(date +%s%N) - pressed) / 1000000))
echo "The message came $took ms after \"Interrompi\""
[ "$took" -lt 2000 ] || fail "the run took $took ms to stop"
box=$(wait_window "Importazione dati Velmo")
screenshot "$box" "$WORK/interrotta.png"
verifier=$(cat "$WORK/verifica.pid")
if kill -0 "$verifier" 2>/dev/null; then
  kill -KILL "$verifier"
  fail "the verifier still runs"
fi
check_eq "Tessiro's rows after the stop" "9|Vecchia" \
  "$(sql "SELECT ID_RECORD || '|' || DESCRIZIONE FROM TAB_ASPETTO_BENI")"
check_eq "files left beside Tessiro" "" \
  "$(find "$ARCHIVES" -name 'Tessiro-*.fdb' -o -name 'Tessiro-*.fbk')"
click_message_ok "$box"
wait_window_gone "Importazione dati Velmo" "$box"
program_running || fail "the program ended after the stop; stderr: $(cat "$WORK/err")"
screenshot "$main" "$WORK/dopo.png"
echo "PASS"
