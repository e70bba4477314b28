#!/usr/bin/env bash
# Builds the harnesses with clang (AddressSanitizer, UndefinedBehaviorSanitizer, libFuzzer) and
#   fuzz/run.sh [seconds] [harness...]   fuzzes each for a while (default 180 s), keeping its corpus
#   fuzz/run.sh --save [harness...]      merges what fuzzing found into the saved corpus fuzz/corpus/
#   fuzz/run.sh --replay [harness...]    runs every seed and saved input once (no fuzzing): fails when
#                                        any harness crashes, so a fault found once stays found
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${FUZZ_BUILD:-$here/../build-fuzz}"
mode=fuzz
case "${1:-}" in
  --replay) mode=replay; shift ;;
  --save) mode=save; shift ;;
  [0-9]*) seconds="$1"; shift ;;
esac
seconds="${seconds:-180}"
harnesses=("$@")

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/lsan.supp}"
export QT_QPA_PLATFORM=offscreen

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 "${launcher[@]}" >/dev/null
((${#harnesses[@]})) || mapfile -t harnesses < "$build/harnesses.txt"
ninja -C "$build" "${harnesses[@]}"

# The folders of a harness's inputs that exist: its seeds and its saved corpus.
saved_inputs() {
  local dir
  for dir in "$here/seeds/$1" "$here/corpus/$1"; do
    [ -d "$dir" ] && echo "$dir"
  done
  return 0
}

replay() {
  local failed=() h
  for h in "${harnesses[@]}"; do
    mapfile -t inputs < <(saved_inputs "$h")
    if ((${#inputs[@]} == 0)); then
      echo "== $h: no saved inputs"
      continue
    fi
    echo "== $h: replaying $(find "${inputs[@]}" -type f | wc -l) inputs"
    # -runs=0: each saved input once, no new ones. Output only when it fails.
    if ! "$build/$h" -runs=0 -rss_limit_mb=2048 -timeout=30 -artifact_prefix="$build/replay-" "${inputs[@]}" \
        >"$build/$h.replay.log" 2>&1; then
      tail -n 60 "$build/$h.replay.log"
      failed+=("$h")
    fi
  done
  if ((${#failed[@]})); then
    echo "fuzz replay: crashed: ${failed[*]}" >&2
    return 1
  fi
  echo "fuzz replay: ${#harnesses[@]} harnesses, no crash"
}

save() {
  local h
  for h in "${harnesses[@]}"; do
    [ -d "$build/corpus/$h" ] || continue
    mkdir -p "$here/corpus/$h"
    "$build/$h" -merge=1 -max_len=4096 "$here/corpus/$h" "$build/corpus/$h" 2>&1 | tail -n 1
  done
}

fuzz() {
  local h
  for h in "${harnesses[@]}"; do
    corpus="$build/corpus/$h"
    mkdir -p "$corpus" "$build/crashes/$h"
    mapfile -t inputs < <(saved_inputs "$h")
    echo "== $h for ${seconds}s"
    "$build/$h" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/crashes/$h/" "$corpus" "${inputs[@]}"
  done
}

"$mode"
