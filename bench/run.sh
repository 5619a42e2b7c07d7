#!/usr/bin/env bash
# Builds the benchmarks (Release) and runs every bench_* program, or those named as arguments.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${ZENTAVO_BENCH_BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD_DIR"
programs=("$@")
[ ${#programs[@]} -eq 0 ] && programs=($(cd "$BUILD_DIR/bin" && ls bench_* 2>/dev/null))
for program in "${programs[@]}"; do
    echo "== $program"
    (cd "$BUILD_DIR/bin" && xvfb-run -a "./$program")
done
