#!/bin/sh
# tapgame --simulate end to end: short runs of two players and two seeds, then two catalogues side by side. The
# report, its CSV files and (with gnuplot) its SVG plots are written, a bad line is one line with status 2, and the
# numbers of a run in the report are those of the same headless command run on its own.
# Usage: SimulateCliTest.sh TAPGAME WORK_DIR
set -u
game=$1 work=$2
fail() { echo "FAIL: $*"; exit 1; }
rm -rf "$work"
mkdir -p "$work" || fail "cannot make $work"
unset DISPLAY WAYLAND_DISPLAY

"$game" --simulate --players nobody >"$work/out" 2>"$work/err"
[ $? -eq 2 ] || fail "a bad player was not refused with status 2"
[ "$(wc -l <"$work/err")" -eq 1 ] || fail "the refusal was not one line: $(cat "$work/err")"

out=$work/report
"$game" --simulate --hours 0.01 --players best-value,cheapest --seeds 2 --jobs 2 --out "$out" >"$work/out" 2>"$work/err"
rc=$?
cat "$work/out" "$work/err"
[ $rc -eq 0 ] || fail "the simulation exited with $rc"
grep -q "^simulated 4 runs of 0.01 hours" "$work/out" || fail "no summary line"
for f in report.html summary.csv score.csv highest.csv per_click.csv per_second.csv levels.csv \
         purchases_best-value.csv purchases_cheapest.csv plots.gp; do
  [ -s "$out/$f" ] || fail "$f is missing or empty"
done
[ "$(wc -l <"$out/summary.csv")" -eq 3 ] || fail "summary.csv does not have a line per player"
if command -v gnuplot >/dev/null 2>&1; then
  for f in score highest per_click per_second levels purchases_best-value purchases_cheapest; do
    grep -q "<svg" "$out/$f.svg" 2>/dev/null || fail "$f.svg was not drawn"
    grep -q "src=\"$f.svg\"" "$out/report.html" || fail "report.html does not show $f.svg"
  done
else
  grep -q "gnuplot was not found" "$out/report.html" || fail "the report does not say why the plots are missing"
fi

# A run of the report, played again on its own, prints the same game (all but the wall-time line and the files).
cmd=$(sed -n 's|.*<code>tapgame \(--headless [^<]*--seed 2[^<]*\)</code>.*|\1|p' "$out/report.html" | grep -- "--player cheapest")
[ -n "$cmd" ] || fail "the report does not list the cheapest player's seed 2"
# shellcheck disable=SC2086
"$game" $cmd >"$work/single" 2>&1 || fail "the listed command failed: $cmd"
strip() { grep -v "^simulated \|^report: \|^series: " "$1"; }
strip "$work/single" >"$work/single.game"
strip "$out/runs/cheapest_seed2.txt" >"$work/run.game"
diff "$work/single.game" "$work/run.game" || fail "the run in the report and the same command alone differ"
score=$(sed -n 's/^  "score": \([0-9]*\),$/\1/p' "$out/runs/cheapest_seed2.json")
[ -n "$score" ] || fail "no score in the run's JSON"
grep -q "^score $(printf '%s' "$score" | sed ':a;s/\B[0-9]\{3\}\>/.&/;ta')," "$work/single" ||
  fail "the run's JSON score $score is not the single run's"

# Two catalogues side by side: a changed price beside the game's own.
mkdir -p "$work/cheaper" "$work/game"
cp "$TAPGAME_ASSET_DIR/data/shop.json" "$work/game/shop.json"
sed 's/"cost": 350/"cost": 100/' "$TAPGAME_ASSET_DIR/data/shop.json" >"$work/cheaper/shop.json"
"$game" --simulate --hours 0.01 --players best-value --seeds 1 --compare "$work/game" "$work/cheaper" \
  --out "$work/compare" >"$work/out" 2>"$work/err" || fail "the comparison failed: $(cat "$work/err")"
grep -q "best-value (game)" "$work/compare/report.html" || fail "the comparison does not name the game's catalogue"
grep -q "best-value (cheaper)" "$work/compare/report.html" || fail "the comparison does not name the changed one"
grep -q -- "--content $work/cheaper" "$work/compare/report.html" || fail "the changed catalogue's runs do not use it"
echo "simulate cli test passed"
