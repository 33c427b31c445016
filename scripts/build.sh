#!/usr/bin/env bash
# Configures and builds Vorundix into build/ (kept between runs, so rebuilds are quick).
# With --program first, builds only what the program needs to run (itself, its modules, the
# help and the sounds), not the tests and benchmarks. Other arguments go to CMake's configure
# step.
set -euo pipefail
cd "$(dirname "$0")/.."
targets=()
if [ "${1:-}" = "--program" ]; then
  shift
  targets=(--target vorundix vorundix_help vorundix_sounds)
fi
generator=()
if [ ! -f build/CMakeCache.txt ] && command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build build -j2 "${targets[@]}"
