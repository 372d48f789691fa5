#!/usr/bin/env bash
# Started from a folder without Tessiro's program, the importer shows its
# error box and no main window, and ends when the box is closed, with a
# failure exit code.
source "$(dirname "$0")/lib.sh"
lay_out_installation
rm "$PROGRAM_DIR/Tessiro"
start_display
start_program

box=$(wait_window "Importazione dati Velmo")
screenshot "$box" "$WORK/senza_tessiro.png"
check_eq "main windows" "" "$(windows_titled "Importa dati Velmo")"
click_message_ok "$box"
wait_program_end
[ "$EXIT_CODE" -ne 0 ] || fail "exit code 0 after the start-up check failed"
check_eq "main windows after the box" "" "$(xdotool search --name "^Importa dati Velmo\$" 2>/dev/null || true)"
echo "PASS (exit code $EXIT_CODE)"
