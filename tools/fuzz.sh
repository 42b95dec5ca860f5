#!/usr/bin/env bash
# Runs every fuzz target in FOLDER for SECONDS each, one after the other, starting from its committed corpus
# (tests/fuzz/corpus/<target>, only read) plus what earlier runs found (FOLDER/corpus/<target>). A crash or a broken
# property is kept as FOLDER/findings/<target>-*. Prints the executions and findings of each target.
# FUZZ_JOBS=N runs N targets at once.
set -uo pipefail
folder="$1"
seconds="$2"
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${FUZZ_JOBS:-1}"
mkdir -p "$folder/findings" "$folder/logs"

run_one() {
  local target="$1" name
  name="$(basename "$target")"
  mkdir -p "$folder/corpus/$name"
  "$target" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$folder/findings/$name-" "$folder/corpus/$name" "$root/tests/fuzz/corpus/$name" \
    >"$folder/logs/$name.log" 2>&1
  local status=$? execs found
  execs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$folder/logs/$name.log" | grep -o '[0-9]*$' | tail -1)"
  found="$(ls "$folder/findings" | grep -c "^$name-" || true)"
  echo "$name: ${execs:-?} executions in ${seconds} s, $(ls "$folder/corpus/$name" | wc -l) inputs in its corpus, findings: ${found}$([ "$status" -ne 0 ] && echo " (see $folder/logs/$name.log)")"
  return $status
}

status=0
pids=()
for target in "$folder"/fuzz_*; do
  [ -x "$target" ] || continue
  run_one "$target" &
  pids+=($!)
  if [ "${#pids[@]}" -ge "$jobs" ]; then
    wait "${pids[0]}" || status=1
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
