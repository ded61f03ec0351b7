#!/usr/bin/env bash
# Runs every harness of a fuzz build on a seed corpus made from the fixtures, each until RUNS
# executions or SECONDS, whichever comes first, then prints each one's runs and findings.
# Usage: fuzz/run.sh BUILD SECONDS [RUNS]; FUZZ_HARNESSES="ini audio" runs only those.
set -uo pipefail
build=${1:-build-fuzz}
seconds=${2:-3600}
runs_wanted=${3:-1000000}
here=$(cd "$(dirname "$0")" && pwd)
fixtures=$here/../tests/fixtures/course
work=$build/fuzz-work
mkdir -p "$work"

# Seeds: hand-written ones, plus the fixture course's files as each harness reads them.
seed() {  # seed HARNESS: the seed folder, filled once
  local dir=$work/$1/seeds
  [ -d "$dir" ] && { echo "$dir"; return; }
  mkdir -p "$dir"
  case $1 in
    ini) cp "$here"/seeds/ini/* "$dir"/ ;;
    queue) cp "$here"/seeds/queue/* "$dir"/ ;;
    xlsx | xls | sheetframes | csv | deck) cp "$here"/seeds/$1/* "$dir"/ ;;
    translation) cp "$here"/seeds/translation/* "$dir"/ ;;
    readtext) cp "$here"/seeds/readtext/* "$dir"/ ;;
    cipher)  # code page byte, key length, then a word or meaning of the fixture lessons
      i=0
      while IFS=$'\t' read -r word _ _ meaning _; do
        [ -n "$word" ] || continue
        printf '\x10Zelkon-V%s' "$word" >"$dir/w$i"
        printf '\x11Zelkon-V%s' "$meaning" >"$dir/m$i"
        i=$((i + 1))
      done < <(cat "$fixtures"/words/*/*.tsv | grep -v '^#') ;;
    audio)
      cp "$fixtures"/audio/* "$here"/seeds/audio/* "$dir"/
      "$build/fuzz/fuzz_audio" -write_seeds="$dir" >/dev/null 2>&1 ;;
    restore) "$build/fuzz/fuzz_restore" -write_seeds="$dir" >/dev/null 2>&1 ;;
    splicer) cp "$fixtures"/audio/* "$here"/seeds/audio/* "$dir"/ ;;
    course)
      { printf c; cat "$fixtures/catalogue.txt"; } >"$dir/catalogue"
      for f in "$fixtures"/words/*/*.tsv; do { printf w; cat "$f"; } >"$dir/w-$(basename "$f")"; done
      for f in "$fixtures"/sentences/*/*.tsv; do { printf s; cat "$f"; } >"$dir/s-$(basename "$f")"; done ;;
  esac
  echo "$dir"
}

export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
summary=()
# The longest input each reader meets in practice keeps the runs fast: a settings file, a
# stored text, a queue, a clip, a lesson file.
declare -A max_len=([ini]=8192 [cipher]=1024 [queue]=2048 [audio]=16384 [course]=4096
  [xlsx]=16384 [xls]=16384 [sheetframes]=4096 [csv]=4096 [deck]=65536)
max_len+=([translation]=8192 [readtext]=8192)  # an answer, a text file
max_len[restore]=65536  # an empty library is a few pages
max_len[splicer]=16384
all="ini cipher queue audio course xlsx xls sheetframes csv deck translation readtext restore splicer"
for harness in ${FUZZ_HARNESSES:-$all}; do
  bin=$build/fuzz/fuzz_$harness
  corpus=$work/$harness/corpus
  findings=$work/$harness/findings
  mkdir -p "$corpus" "$findings"
  seeds=$(seed "$harness")
  echo "== fuzz_$harness: $runs_wanted runs or $seconds s ($(ls "$seeds" | wc -l) seeds, corpus $corpus)"
  log=$work/$harness/log
  "$bin" -runs="$runs_wanted" -max_total_time="$seconds" -print_final_stats=1 -max_len="${max_len[$harness]}" -timeout=10 \
    -rss_limit_mb=4096 -artifact_prefix="$findings/" "$corpus" "$seeds" >"$log" 2>&1
  rc=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
  found=$(find "$findings" -type f | wc -l)
  line=$(printf 'fuzz_%-7s runs %10s  (%s/s)  findings %s' "$harness" "${runs:-?}" "${rate:-?}" "$found")
  [ "$rc" -eq 0 ] && [ "${runs:-0}" -lt "$runs_wanted" ] && line+="  (stopped by the time limit)"
  echo "$line"
  summary+=("$line")
  if [ "$rc" -ne 0 ] || [ "$found" -ne 0 ]; then
    status=1
    grep -m3 -E 'property failed|ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error' "$log"
    echo "   log: $log; inputs in $findings"
  fi
done
echo "== summary"
printf '%s\n' "${summary[@]}"
exit $status
