#!/usr/bin/env bash
# The dialogs' buttons under an English locale: pulsanti_tests (which sets
# that locale itself) on a private display.
#   dialog_buttons.sh PULSANTI_TESTS PROJECT_DIR
source "$(dirname "$0")/lib.sh"
start_display
export XDG_CONFIG_HOME=$WORK/config
# lib.sh names its first argument BUILT_IMPORTER: here, the test binary.
"$BUILT_IMPORTER" || fail "the dialogs' buttons (see the test's output above)"
echo "PASS"
