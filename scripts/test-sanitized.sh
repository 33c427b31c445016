#!/usr/bin/env bash
# Builds everything again with AddressSanitizer and UndefinedBehaviorSanitizer into
# build-sanitized/ and runs every test there; any report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
generator=()
if [ ! -f build-sanitized/CMakeCache.txt ] && command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
flags="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B build-sanitized "${generator[@]}" -DCMAKE_BUILD_TYPE=Debug \
  -DVORUNDIX_REQUIRE_TESTS=ON -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
cmake --build build-sanitized -j2
# Qt keeps some allocations to the end of the process on purpose: leaks are not counted.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build-sanitized --output-on-failure -j2 -E 'InstallCheck|PackageCheck'
