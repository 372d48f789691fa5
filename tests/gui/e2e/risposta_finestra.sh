#!/usr/bin/env bash
# The importer's window answers while each phase of a run works: on an
# archive large enough that the export, the check, the build of the new
# Tessiro and the import each take seconds, a probe asks the window every
# 100 ms whether it is alive (the window manager's ping, answered by the
# window's event loop: see SondaRisposta.cpp) and the longest answer stays
# below 250 ms; meanwhile the first line of the text under the gauge (the
# phase's name) takes several looks, one screenshot kept of each.
#   risposta_finestra.sh IMPORTA_QUARVO PROJECT_DIR TRAVASO GENERA_ARCHIVIO CHIUDI_FINESTRA VERIFICA SONDA_RISPOSTA
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/velmo.sh"

# About 400,000 records: seconds of work in each phase on a small machine.
lay_out_velmo --seed 3 --scale "${RISPOSTA_SCALA:-200}"
start_display
start_program
main=$(wait_window "Importa dati Velmo")
# Travaso's window opens in the middle of the screen, over the importer's:
# the importer's goes to the top and Travaso's below it, where both are seen.
xdotool windowmove --sync "$main" 0 0
"$SONDA" "$main" >"$WORK/risposte" 2>"$WORK/sonda.err" &
SONDA_PID=$! SONDA_START=$EPOCHREALTIME
# Milliseconds since the probe started, the time of its answers' lines.
since_probe() { echo $(((${EPOCHREALTIME/./} - ${SONDA_START/./}) / 1000)); }
trap 'kill "$SONDA_PID" 2>/dev/null || true; cleanup' EXIT

click_procedi "$main"
exporter=$(wait_window "Importa dati Velmo - prima parte")
window_geometry "$main"
xdotool windowmove --sync "$exporter" 0 $((HEIGHT + 10))
click_in "$exporter" "${PROCEDI_TRAVASO[@]}"

# The phase's name is the first line of the text under the gauge, 48 to 36
# pixels above the window's bottom edge. Each new look of that band is kept
# with the screenshot where it first appeared.
looks=0
declare -A seen
deadline=$((SECONDS + 120))
while [ -z "$(windows_titled "Importazione dati Velmo")" ]; do
  program_running || fail "the program ended during the run; stderr: $(cat "$WORK/err")"
  [ $SECONDS -lt $deadline ] || fail "no end of the run after 120 s"
  import -window "$main" "$WORK/adesso.png"
  band=$(convert "$WORK/adesso.png" -gravity SouthWest -crop "500x13+10+35" +repage -threshold 50% \
    rgb:- | md5sum | cut -c1-32)
  if [ -z "${seen[$band]:-}" ]; then
    looks=$((looks + 1))
    seen[$band]=$looks
    cp "$WORK/adesso.png" "$WORK/fase-$looks.png"
    [ -z "${GUI_TEST_SCREENSHOTS:-}" ] || { mkdir -p "$GUI_TEST_SCREENSHOTS" && cp "$WORK/adesso.png" "$GUI_TEST_SCREENSHOTS/fase-$looks.png"; }
    echo "look $looks at $(since_probe) ms"
  fi
  sleep 0.2
done
kill "$SONDA_PID"
wait "$SONDA_PID" || true

samples=$(wc -l <"$WORK/risposte")
longest=$(sort -n -k2 "$WORK/risposte" | tail -n 1)
echo "$samples answers, the longest: ${longest#* } ms at ${longest%% *} ms; $looks looks of the phase line"
[ "$samples" -gt 100 ] || fail "only $samples answers of the window ($(cat "$WORK/sonda.err"))"
awk '$2 >= 250 { exit 1 }' "$WORK/risposte" || fail "the window took ${longest#* } ms to answer"
# The export, the check, the build and the import (the statistics and the
# swap take less than a screenshot's interval here).
[ "$looks" -ge 4 ] || fail "only $looks looks of the phase line"

box=$(wait_window "Importazione dati Velmo")
click_message_ok "$box"
wait_program_end
check_eq "exit code after the run (stderr: $(cat "$WORK/err"))" 0 "$EXIT_CODE"
echo "PASS"
