#!/usr/bin/env bash
# Builds the harnesses with clang and runs each for a while (default 180 s), keeping its corpus.
#   fuzz/run.sh [seconds] [harness...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${FUZZ_BUILD:-$here/../build-fuzz}"
seconds="${1:-180}"
shift || true
harnesses=("$@")
((${#harnesses[@]})) || harnesses=(fuzz_processarString fuzz_geraStringLeitura fuzz_PacketFramer)

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
ninja -C "$build" "${harnesses[@]}"
for h in "${harnesses[@]}"; do
  corpus="$build/corpus/$h"
  mkdir -p "$corpus" "$build/crashes/$h"
  seeds=()
  [ -d "$here/seeds/$h" ] && seeds=("$here/seeds/$h")
  echo "== $h for ${seconds}s"
  "$build/$h" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$h/" "$corpus" "${seeds[@]}"
done
