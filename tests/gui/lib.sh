# What the scripted tests of importa_quarvo share. Sourced by each test with
# two arguments: the built importa_quarvo and the project's top folder.
#
# Each test works in a temporary folder of its own: a program folder laid out
# as Tessiro's (a copy of importa_quarvo, since the program finds Tessiro and
# the exporter beside its own path; the stand-in Tessiro; a stand-in Travaso
# that copies a prepared interchange file to its last argument, or writes
# nothing when none is prepared), a settings folder for XDG_CONFIG_HOME, a
# fresh Tessiro database, and a private X display (Xvfb). Windows are found by
# title and driven by clicks with xdotool; every wait polls with a timeout.
# Whatever the outcome, the program and Xvfb are killed by their PIDs and the
# folder is removed (kept when GUI_TEST_KEEP is set).

set -euo pipefail

BUILT_IMPORTER=$1
TOP=$2
# Seconds to wait for a window, a process or a display: the machine may be busy.
TIMEOUT=${GUI_TEST_TIMEOUT:-30}

WORK=$(mktemp -d "${TMPDIR:-/tmp}/importa_quarvo-gui.XXXXXX")
PROGRAM_DIR=$WORK/programma
ARCHIVES=$WORK/archivi
DATABASE=$ARCHIVES/Tessiro.fdb
PREPARED=$WORK/scambio.txt
XVFB_PID=""
PROGRAM_PID=""
WM_PID=""

cleanup() {
  if [ -n "$PROGRAM_PID" ]; then
    # The embedded engine catches SIGTERM for an orderly shutdown, which
    # waits for the run that a shown window holds: SIGKILL is the sure end.
    kill -KILL "$PROGRAM_PID" 2>/dev/null || true
    wait "$PROGRAM_PID" 2>/dev/null || true
  fi
  if [ -n "$WM_PID" ]; then
    kill "$WM_PID" 2>/dev/null || true
    wait "$WM_PID" 2>/dev/null || true
  fi
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
  fi
  if [ -n "${GUI_TEST_KEEP:-}" ]; then
    echo "Work folder kept: $WORK"
  else
    rm -rf "$WORK"
  fi
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  if [ -n "$XVFB_PID" ] && ! kill -0 "$XVFB_PID" 2>/dev/null; then
    echo "(the test's X server on $DISPLAY has ended: $(cat "$WORK/xvfb.log"))" >&2
  fi
  exit 1
}

# Exit code 77 is registered as "skipped" with CTest.
skip() {
  echo "SKIPPED: $*"
  exit 77
}

check_eq() { # what expected actual
  [ "$2" == "$3" ] || fail "$1: expected [$2], got [$3]"
}

# The program folder, the settings folder and the embedded engine's locks.
# Tessiro.conf names the archive folder; the importer's own settings are left
# to their defaults.
lay_out_installation() {
  mkdir -p "$PROGRAM_DIR" "$ARCHIVES" "$WORK/config" "$WORK/tmp"
  cp "$BUILT_IMPORTER" "$PROGRAM_DIR/importa_quarvo"
  cp "$TOP/tools/demo/Tessiro" "$PROGRAM_DIR/Tessiro"
  chmod +x "$PROGRAM_DIR/Tessiro"
  cat >"$PROGRAM_DIR/Travaso" <<SCRIPT
#!/bin/sh
# Stand-in exporter: the interchange file is its last argument. While
# travaso.hold exists it waits, as a long export does.
for last in "\$@"; do :; done
printf '%s\n' "\$@" >'$WORK/travaso.args'
while [ -f '$WORK/travaso.hold' ]; do sleep 0.1; done
if [ -f '$PREPARED' ]; then cp '$PREPARED' "\$last"; fi
SCRIPT
  chmod +x "$PROGRAM_DIR/Travaso"
  cat >"$WORK/config/Tessiro.conf" <<CONF
[Personalizzazione/Generale]
Path archivi=$ARCHIVES
CONF
  export XDG_CONFIG_HOME=$WORK/config
  # Dates, times and tool messages in one known form.
  export LC_ALL=C.UTF-8
  # The importer's private temporary folder lands inside the work folder.
  export TMPDIR=$WORK/tmp
  source "$TOP/scripts/firebird-lock.sh"
}

create_database() {
  bash "$TOP/scripts/create-tessiro-db.sh" "$DATABASE" >"$WORK/create-db.log" 2>&1 ||
    fail "creating the Tessiro database: $(cat "$WORK/create-db.log")"
}

# The sections of the interchange file, in file order.
SECTIONS=(TabellaAspettoBeni BancheAppoggio TabellaCausaliTrasporto CondPag TabellaIVA TabellaProduttori
  TabellaVettori CausPrim TabellaContiCorrenti CliFor Agenti LinkAgentiCliFor Magazzino BarcodeMagazzino
  GiornaleMagazzino LinkMagazzinoFornitori DistinteMagazzino StampaPersonalizzata StampaPersonalizzata2
  TestataFattAcc RigheFattAcc TestataFatture RigheFatture TestataBolle RigheBolle TestataOrdCli RigheOrdCli
  TestataPreventivi RighePreventivi TestataDocGen1 RigheDocGen1 TestataOrdForn RigheOrdForn
  PrimanotaDocumenti PrimanotaMovimenti ProgrDocumenti)

# prepare_interchange WAREHOUSE_NAME_LINE "ID|DESCRIPTION"...
# Writes the file the stand-in exporter hands over: every section empty but
# the packaging types (TabellaAspettoBeni), which hold the given records; the
# warehouse section's name line is the first argument. Windows-1252, CR LF.
prepare_interchange() {
  local warehouse=$1
  shift
  local lines=(" $# " "F") section record
  for section in "${SECTIONS[@]}"; do
    if [ "$section" == Magazzino ]; then lines+=("$warehouse"); else lines+=("$section"); fi
    if [ "$section" == TabellaAspettoBeni ]; then
      lines+=(" $# ")
      for record in "$@"; do lines+=("${record%%|*}" "${record#*|}"); done
    else
      lines+=(" 0 ")
    fi
  done
  printf '%s\r\n' "${lines[@]}" | iconv -f UTF-8 -t WINDOWS-1252 >"$PREPARED"
}

# Rows of a query on the Tessiro database, one a line, blanks around trimmed.
sql() {
  printf 'SET HEADING OFF;\n%s;\n' "$1" | isql-fb -q -ch UTF8 -user NORVALE "$DATABASE" |
    sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' -e '/^$/d'
}

# A private X server on the first free display (Xvfb picks it and reports it).
# It must not reset when its last client leaves (as after the readiness
# probe): a program connecting during the reset fails to open the display.
start_display() {
  local tool
  command -v Xvfb >/dev/null || skip "Xvfb is not installed (Debian package xvfb)"
  for tool in xdotool xclip import xdpyinfo; do
    command -v "$tool" >/dev/null || skip "$tool is not installed (see scripts/install-deps.sh)"
  done
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  local deadline=$((SECONDS + TIMEOUT))
  until [ -s "$WORK/display" ] && DISPLAY=":$(head -n1 "$WORK/display")" xdpyinfo >/dev/null 2>&1; do
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    [ $SECONDS -lt $deadline ] || fail "Xvfb not ready after $TIMEOUT s"
    sleep 0.2
  done
  export DISPLAY=":$(head -n1 "$WORK/display")"
  # No accessibility bus and no other backend in the test's session.
  export NO_AT_BRIDGE=1 GDK_BACKEND=x11
}

# A window manager on the display (openbox), for the tests of what it adds
# to a window (frame, title bar, close box); the other tests run without
# one. Returns 1 when openbox is not installed.
start_window_manager() {
  command -v openbox >/dev/null || return 1
  openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
  WM_PID=$!
  local deadline=$((SECONDS + TIMEOUT))
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    kill -0 "$WM_PID" 2>/dev/null || fail "openbox did not start: $(cat "$WORK/openbox.log")"
    [ $SECONDS -lt $deadline ] || fail "openbox not ready after $TIMEOUT s"
    sleep 0.2
  done
}

frame_top() { # WINDOW: the title bar's height, from the frame's extents (left, right, top, bottom)
  xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *[0-9]*, *[0-9]*, *\([0-9]*\),.*/\1/p'
}
wait_frame() { # WINDOW
  local deadline=$((SECONDS + TIMEOUT))
  until [ "$(frame_top "$1")" -gt 0 ] 2>/dev/null; do
    [ $SECONDS -lt $deadline ] || fail "the window has no frame: $(xprop -id "$1" _NET_FRAME_EXTENTS 2>&1)"
    sleep 0.2
  done
  sleep 0.5
}
# The close box: 10 pixels in from the frame's right edge, in the middle of the title bar.
click_close_box() { # WINDOW
  local X Y WIDTH HEIGHT top
  window_geometry "$1"
  top=$(frame_top "$1")
  xdotool mousemove --sync $((X + WIDTH - 10)) $((Y - top / 2)) click 1
}

# Closes the window as a user does, with its close box under a window manager
# (started now when none runs); without openbox the program is ended by
# SIGTERM and the test says what it could not check. Then waits for the end.
close_window() { # WINDOW
  if [ -z "${WM_PID:-}" ] && ! start_window_manager; then
    echo "Not checked: closing the window (openbox is not installed, see scripts/install-deps.sh)"
    kill -TERM "$PROGRAM_PID"
    wait_program_end
    return 1
  fi
  wait_frame "$1"
  click_close_box "$1"
  wait_program_end
}

# After a stop the window stays for another try, its last run's end under
# the gauge (dopo-arresto.png); closed, the program ends with the stop's
# exit code.
check_window_stays() { # MAIN_WINDOW EXIT_CODE WHAT_STOPPED
  sleep 0.5
  program_running || fail "the program ended with the stop; stderr: $(cat "$WORK/err")"
  check_eq "main window after the stop" "$1" "$(windows_titled "Importa dati Velmo")"
  screenshot "$1" "$WORK/dopo-arresto.png"
  if close_window "$1"; then
    check_eq "exit code after $3" "$2" "$EXIT_CODE"
  fi
}

# start_program [ARGUMENTS...]: the importer from the program folder, in the
# background; its output goes to $WORK/out and $WORK/err.
start_program() {
  "$PROGRAM_DIR/importa_quarvo" "$@" >"$WORK/out" 2>"$WORK/err" &
  PROGRAM_PID=$!
}

# Whether the program still runs (a process that has ended but is not yet
# collected shows state Z).
program_running() {
  local stat
  stat=$(cat "/proc/$PROGRAM_PID/stat" 2>/dev/null) || return 1
  [[ $stat != *") Z "* ]]
}

# Waits for the program to end and sets EXIT_CODE to its exit code. Call it
# in the test's own shell, never in $(...): only the shell that started the
# program can collect its exit code.
wait_program_end() {
  local deadline=$((SECONDS + TIMEOUT))
  while program_running; do
    [ $SECONDS -lt $deadline ] || fail "the program is still running after $TIMEOUT s"
    sleep 0.2
  done
  EXIT_CODE=0
  wait "$PROGRAM_PID" || EXIT_CODE=$?
  PROGRAM_PID=""
}

# The visible windows whose title is exactly the given one.
windows_titled() {
  xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true
}

# wait_window TITLE [IGNORED_ID...]: waits for a visible window with exactly
# this title that is none of the ignored ones, until its size has settled,
# and prints its id.
wait_window() {
  local title=$1
  shift
  local ignored=" $* " deadline=$((SECONDS + TIMEOUT)) id found="" geometry previous=""
  while :; do
    for id in $(windows_titled "$title"); do
      [[ $ignored == *" $id "* ]] || found=$id
    done
    if [ -n "$found" ]; then
      geometry=$(xdotool getwindowgeometry "$found" 2>/dev/null || true)
      if [ -n "$geometry" ] && [ "$geometry" == "$previous" ]; then
        echo "$found"
        return 0
      fi
      previous=$geometry
    fi
    program_running || fail "the program ended before the window \"$title\" appeared; stderr: $(cat "$WORK/err")"
    [ $SECONDS -lt $deadline ] || fail "no window \"$title\" after $TIMEOUT s"
    sleep 0.3
  done
}

# wait_window_gone TITLE ID: waits until that window is no longer shown.
wait_window_gone() {
  local deadline=$((SECONDS + TIMEOUT))
  while [[ " $(windows_titled "$1" | tr '\n' ' ') " == *" $2 "* ]]; do
    [ $SECONDS -lt $deadline ] || fail "the window \"$1\" is still shown after $TIMEOUT s"
    sleep 0.2
  done
}

# Sets X, Y, WIDTH, HEIGHT of a window (its inside, where the program
# draws). xwininfo's absolute position: under a window manager xdotool's
# counts the frame's offset twice.
window_geometry() {
  local info
  info=$(xwininfo -id "$1")
  X=$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/^ *Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/^ *Height: *//p' <<<"$info")
}

# click_in ID DX DY: a left click at that offset from the window's top left
# corner; negative offsets count from the right and bottom edges.
click_in() {
  local X Y WIDTH HEIGHT WINDOW SCREEN dx=$2 dy=$3
  window_geometry "$1"
  [ "$dx" -ge 0 ] || dx=$((WIDTH + dx))
  [ "$dy" -ge 0 ] || dy=$((HEIGHT + dy))
  xdotool mousemove --sync $((X + dx)) $((Y + dy)) click 1
}

# screenshot ID FILE: the window's area of the screen as a PNG.
screenshot() {
  local X Y WIDTH HEIGHT WINDOW SCREEN
  window_geometry "$1"
  import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
  if [ -n "${GUI_TEST_SCREENSHOTS:-}" ]; then
    mkdir -p "$GUI_TEST_SCREENSHOTS"
    cp "$2" "$GUI_TEST_SCREENSHOTS/"
  fi
}

# Buttons, at offsets measured on screenshots with Debian's default font
# (DejaVu Sans, see scripts/install-deps.sh).
# "Procedi" and "Prova" stand side by side in the middle of the main window,
# about 100 pixels above its bottom edge (below them are only the gauge, the
# two lines of the phase text and fixed borders); "Interrompi" takes their
# place, in the middle, while a run works. The box of "Verifica il nuovo
# Tessiro prima di sostituirlo" is at the left, 37 pixels above them.
click_procedi() { # MAIN_WINDOW
  local X Y WIDTH HEIGHT WINDOW SCREEN
  window_geometry "$1"
  click_in "$1" $((WIDTH / 2 - 48)) -100
}
click_prova() { # MAIN_WINDOW
  local X Y WIDTH HEIGHT WINDOW SCREEN
  window_geometry "$1"
  click_in "$1" $((WIDTH / 2 + 48)) -100
}
click_verifica() { # MAIN_WINDOW
  click_in "$1" 22 -137
}

# The OK of a message box and of the success notice: the last button at the
# bottom right; 60 pixels from the right edge and 27 from the bottom lie
# inside both.
click_message_ok() { # BOX
  click_in "$1" -60 -27
}
