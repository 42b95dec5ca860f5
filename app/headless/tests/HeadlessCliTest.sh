#!/bin/sh
# The program's headless mode end to end: bad lines are refused with one line and status 2 before anything runs,
# and a 20-second run prints its report, writes it as JSON with a score above 0, and leaves a picture that is not
# blank. No display is needed.
# Usage: HeadlessCliTest.sh TAPGAME PNG_CHECK WORK_DIR
set -u
game=$1 check=$2 work=$3
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$work"
mkdir -p "$work" || fail "cannot make $work"
unset DISPLAY WAYLAND_DISPLAY

refused() {
  "$game" "$@" >"$work/out" 2>"$work/err"
  rc=$?
  [ $rc -eq 2 ] || fail "'$*' exited with $rc, not 2"
  [ ! -s "$work/out" ] || fail "'$*' printed: $(cat "$work/out")"
  [ "$(wc -l <"$work/err")" -eq 1 ] || fail "'$*' did not say one line: $(cat "$work/err")"
  echo "refused as it should: $* -> $(cat "$work/err")"
}
refused --headless --bogus
refused --headless --seconds
refused --headless --taps-per-second 100
refused --headless --buy everything
refused --headless --screenshot "$work/none/x.png"
refused --frames 5 --headless
refused --screenshot "$work/x.bmp" --headless
refused --headless --ads fill=2
refused --headless --ads network=Nobody --seconds 1
refused --headless --rewards sometimes
refused --ads nofill --headless

# Damaged content is bad input too: the native ads settings with a unit identifier of the wrong form.
assets=$(dirname "$0")/../../../assets
mkdir -p "$work/assets/data"
cp "$assets"/data/*.json "$work/assets/data/"
sed 's|/6130154818"|/613015481"|' "$assets/data/native_ads_settings.json" >"$work/assets/data/native_ads_settings.json"
refused --headless --assets "$work/assets" --seconds 1
grep -q 'native_ads_settings.json: lstNativeAdsID\[0\]: ' "$work/err" || fail "the line does not name file and field"

"$game" --headless --seconds 20 --report "$work/report.json" --screenshot "$work/last.png" >"$work/out" 2>"$work/err"
rc=$?
cat "$work/out" "$work/err"
[ $rc -eq 0 ] || fail "the run exited with $rc"
grep -q "^simulated 20.0 s (1200 frames at 60 fps)" "$work/out" || fail "no report printed"
score=$(sed -n 's/^  "highestScore": \([0-9]*\),$/\1/p' "$work/report.json")
[ -n "$score" ] && [ "$score" -gt 0 ] || fail "the report's highest score is '${score:-missing}'"
"$check" "$work/last.png" 540 960 --min-colours 256 || fail "the picture looks blank: $work/last.png"
echo "headless cli test passed"
