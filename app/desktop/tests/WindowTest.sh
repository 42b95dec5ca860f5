#!/bin/sh
# The desktop loop in a virtual display: the demo scene's shapes land where they should, a missing sprite is
# named once, and the quit at the frame limit reaches the game (its mark is saved). Then the real game runs a
# second with SDL's file-writing sound driver and leaves a picture that is not blank, sound that is not silence
# and a save file.
# Usage: WindowTest.sh DEMO PNG_CHECK WORK_DIR [TAPGAME]
set -u
demo=$1 check=$2 work=$3 game=${4:-}

if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v Xvfb >/dev/null 2>&1; then
  echo "Xvfb is not installed (apt-get install -y xvfb xauth): skipping the window test"
  exit 77
fi
fail() { echo "FAIL: $*"; exit 1; }
# Under the sanitizers, what the system's libraries keep for the process's life is not ours to report.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/lsan.supp"

rm -rf "$work"
mkdir -p "$work/assets/sprites" "$work/data" "$work/gamedata" || fail "cannot make $work"
cat > "$work/assets/sprites/demo.svg" <<'SVG'
<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox="0 0 100 100">
  <rect x="0" y="0" width="100" height="100" fill="#00c000"/>
</svg>
SVG

# Sound is off: a virtual display has no device, and the run says so itself.
xvfb-run -a -s "-screen 0 1280x1024x24" "$demo" --frames 30 --screenshot "$work/demo.png" \
  --data-dir "$work/data" --assets "$work/assets" --print-startup >"$work/demo.out" 2>"$work/demo.err"
rc=$?
cat "$work/demo.out" "$work/demo.err"
[ $rc -eq 0 ] || fail "the demo exited with $rc"

# Background, red in-memory square, green SVG square, blue canvas corner, placeholder edge, white title.
"$check" "$work/demo.png" 540 960 \
  270,480,1a334d 126,288,ff0000 414,288,00c000 50,910,0000ff 5,955,0000ff 105,910,1a334d \
  --has 218,660,228,684,ff00ff --has 120,30,420,90,ffffff || fail "the demo frame is wrong: $work/demo.png"

n=$(grep -c "missing.svg" "$work/demo.err")
[ "$n" -eq 1 ] || fail "the missing sprite was named $n times, not once"
grep -q "startup: first frame on screen after" "$work/demo.out" || fail "no start-up time printed"
# Nothing moves in the demo: after the first frames, frames that look the same are not drawn again.
drawn=$(sed -n 's/^frames: 30 run, \([0-9]*\) drawn$/\1/p' "$work/demo.out")
[ -n "$drawn" ] && [ "$drawn" -lt 10 ] || fail "a still scene was drawn ${drawn:-?} times in 30 frames"
grep -q "DemoQuitFrame" "$work/data/prefs.txt" 2>/dev/null || fail "the quit notification's change was not saved"

if [ -n "$game" ]; then
  SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/game-sound.raw" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$game" --frames 60 --screenshot "$work/game.png" \
    --data-dir "$work/gamedata" >"$work/game.out" 2>"$work/game.err"
  rc=$?
  cat "$work/game.out" "$work/game.err"
  [ $rc -eq 0 ] || fail "tapgame exited with $rc"
  "$check" "$work/game.png" 540 960 --min-colours 64 || fail "the game frame looks blank: $work/game.png"
  [ -s "$work/gamedata/prefs.txt" ] || fail "the game left no save file in $work/gamedata"
  sound=$(tr -d '\000' <"$work/game-sound.raw" 2>/dev/null | wc -c)
  [ "$sound" -gt 10000 ] || fail "the game's sound output was silent ($sound non-zero bytes)"
fi
echo "window test passed: $work/demo.png${game:+ $work/game.png}"
