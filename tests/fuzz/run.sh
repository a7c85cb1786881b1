#!/bin/bash
# Fuzzes the readers that are named, or all of them: FUZZ_SECONDS each, FUZZ_JOBS at a time.
#
# What a run has learnt stays in build/fuzz/readers/<reader>/corpus for the next one. An input that fails is
# left beside it: once the reader is mended, copy it into tests/fuzz/inputs/<reader>/, which the tests replay.
set -euo pipefail
cd "$(dirname "$0")/../../build/fuzz"

fuzz() {
  local work=readers/$1
  mkdir -p "$work/corpus"
  bin/veltra-fuzz "--seed=$1" > "$work/corpus/seed"
  # The process holds the sanitizer's and the fuzzer's memory too, hence its limit above that of one input.
  if ASAN_OPTIONS=quarantine_size_mb=16 bin/veltra-fuzz "--reader=$1" "$work/corpus" \
    "-max_total_time=${FUZZ_SECONDS:-120}" -max_len=65536 -timeout=20 -malloc_limit_mb=256 -rss_limit_mb=512 \
    -dict=../../tests/fuzz/words.dict "-artifact_prefix=$work/" > "$work/log" 2>&1; then
    echo "$1: $(tail -n 1 "$work/log")"
  else
    echo "$1: FAILED, see build/fuzz/$work/log"
    return 1
  fi
}
export -f fuzz

# Every run writes its files.
if [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

readers=${*:-$(bin/veltra-fuzz --list)}
xargs -n 1 -P "${FUZZ_JOBS:-$(nproc)}" bash -c 'fuzz "$0"' <<< "$readers"
