#!/usr/bin/env bash
# Full screen sings on, out of process as a user meets it: the built program
# on a virtual X server with a real window manager (openbox), its sound going
# to a sound server of this test's own (PulseAudio with a null sink, the
# sink's monitor recorded by parec). The program opens the demo song, Space
# plays it, F11 puts the window in full screen; a second later the
# recording must still hold the music. Exit 77 (skipped) when a program it
# needs is missing.
# The waits are for events (the display number, the window manager, the
# window, the server's socket), bounded; the one fixed wait is the second
# after F11 that the test is about.
set -uo pipefail
program=$1
for needed in Xvfb openbox xdotool xprop pulseaudio parec od; do
  if ! command -v "$needed" >/dev/null; then
    echo "SKIPPED: $needed is not installed (bash scripts/setup test installs it)"
    exit 77
  fi
done
repo=$(cd "$(dirname "$0")/../.." && pwd)

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/home" "$work/config/Cantalo" "$work/runtime" "$work/pulse"
chmod 700 "$work/runtime" "$work/pulse"

# The sound server, its null sink and its socket in our own folder.
XDG_RUNTIME_DIR="$work/pulse" HOME="$work/pulse" pulseaudio -n \
  --daemonize=no --exit-idle-time=-1 --disable-shm=yes \
  -L "module-null-sink sink_name=test rate=44100" \
  -L "module-native-protocol-unix socket=$work/pulse/native auth-anonymous=1" \
  >"$work/pulse.log" 2>&1 &
pids+=($!)
export PULSE_SERVER="unix:$work/pulse/native"
export PULSE_CLIENTCONFIG="$work/pulse/client.conf"
printf 'autospawn = no\n' >"$PULSE_CLIENTCONFIG"
for _ in $(seq 200); do
  [[ -S $work/pulse/native ]] && pactl info >/dev/null 2>&1 && break
  sleep 0.05
done
if ! [[ -S $work/pulse/native ]]; then
  echo "FAILED: the sound server did not start"
  cat "$work/pulse.log"
  exit 1
fi

# The X server and the window manager.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" \
  2>"$work/xvfb.log" &
pids+=($!)
read -r display <"$work/display"
export DISPLAY=:$display
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
  sleep 0.05
done

parec -d test.monitor --raw --format=s16le --rate=44100 --channels=2 \
  >"$work/recording.raw" 2>"$work/parec.log" &
pids+=($!)

printf '[Options]\nPath=%s\n' "$work/home" \
  >"$work/config/Cantalo/Cantalo Player 1.5.ini"
env -u QT_QPA_PLATFORM HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
  XDG_RUNTIME_DIR="$work/runtime" "$program" "$repo/demo/twinkle.kar" \
  >"$work/out.log" 2>"$work/err.log" &
pids+=($!)

player=
for _ in $(seq 200); do
  player=$(xdotool search --name 'Twinkle.* - Cantalo Player 1\.5' 2>/dev/null | head -1)
  [[ -n $player ]] && break
  sleep 0.05
done
if [[ -z $player ]]; then
  echo "FAILED: the player did not open on the song"
  cat "$work/err.log"
  exit 1
fi
xdotool windowactivate --sync "$player" 2>/dev/null || xdotool windowfocus "$player"

# The bytes of the recording now (44100 frames of 4 bytes a second).
bytes() { stat -c %s "$work/recording.raw"; }
# The loudest sample of the recording from byte $1 on.
loudest() {
  tail -c +"$(($1 + 1))" "$work/recording.raw" | od -An -v -t d2 |
    awk '{ for (i = 1; i <= NF; ++i) { v = $i < 0 ? -$i : $i; if (v > m) m = v } }
         END { print m + 0 }'
}

xdotool key space
# The music has begun once the monitor holds sound.
started=
for _ in $(seq 200); do
  if (($(bytes) > 0)) && (($(loudest 0) > 300)); then
    started=yes
    break
  fi
  sleep 0.05
done
if [[ -z $started ]]; then
  echo "FAILED: no music in the recording after Space"
  cat "$work/err.log"
  exit 1
fi
# The intro's chords: well into the song before F11.
sleep 1
xdotool key F11
atF11=$(bytes)
sleep 1
geometry=$(xdotool getwindowgeometry "$player" 2>/dev/null | grep Geometry)
after=$(bytes)
# The last half second of that second.
from=$((after - 44100 * 2))
((from < atF11)) && from=$atF11
level=$(loudest "$from")
echo "window after F11: $geometry; loudest sample in the half second a second after F11: $level"
if [[ $geometry != *1024x768* ]]; then
  echo "FAILED: the window did not go full screen"
  exit 1
fi
if ((level < 300)); then
  echo "FAILED: the music stopped at F11"
  exit 1
fi
echo "the music plays on through full screen"
