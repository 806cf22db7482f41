#!/usr/bin/env bash
# The built program out of process, as a user starts it: on a virtual X
# server, from a temporary folder, with a fresh HOME. Its browser window must
# show with the program's title, and closing that window must end the program
# with status 0 and no sanitizer report. Exit 77 (skipped) without Xvfb.
# Every wait here is for an event (the server's display number, the window,
# the program's end); ctest's timeout guards against one that never comes.
set -uo pipefail
program=$1
xwindow=$2
if ! command -v Xvfb >/dev/null; then
  echo "SKIPPED: Xvfb is not installed (bash scripts/setup test installs it)"
  exit 77
fi

work=$(mktemp -d)
app=
xserver=
cleanup() {
  [[ -n $app ]] && kill "$app" 2>/dev/null
  [[ -n $xserver ]] && kill "$xserver" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/start" "$work/runtime"
chmod 700 "$work/runtime"

# A display of our own: the server writes its number once it is ready.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" \
  2>"$work/xvfb.log" &
xserver=$!
read -r display <"$work/display"
if [[ -z $display ]]; then
  echo "FAILED: Xvfb did not start"
  cat "$work/xvfb.log"
  exit 1
fi
export DISPLAY=:$display

# A sanitizer build reports leaks at exit; those of system libraries are
# suppressed by name.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

cd "$work/start"
env -u XDG_CONFIG_HOME -u QT_QPA_PLATFORM HOME="$work/home" \
  XDG_RUNTIME_DIR="$work/runtime" "$program" >"$work/out.log" \
  2>"$work/err.log" &
app=$!

window=$("$xwindow" wait "Cantalo Player 1.5")
if [[ -z $window ]]; then
  echo "FAILED: no window titled \"Cantalo Player 1.5\""
  cat "$work/err.log"
  exit 1
fi
echo "window $window is titled \"Cantalo Player 1.5\""

"$xwindow" close "$window"
wait "$app"
status=$?
app=
cat "$work/err.log"
if grep -Eq 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/err.log"; then
  echo "FAILED: sanitizer report"
  exit 1
fi
if [[ $status -ne 0 ]]; then
  echo "FAILED: exit status $status"
  exit 1
fi
echo "ended with status 0"
