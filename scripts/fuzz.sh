#!/usr/bin/env bash
# Runs every fuzz target for a bounded time (default 60 s each) with AddressSanitizer (leaks
# included) and UndefinedBehaviorSanitizer, starting from its seed corpus. A crash leaves its input in
# build-fuzz/crashes/<target>/; keep it in fuzz/regressions/<target>/ once fixed, where the
# test suite replays it.
#   scripts/fuzz.sh [seconds per target]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
command -v clang++ >/dev/null && dpkg -s libclang-rt-14-dev >/dev/null 2>&1 ||
  $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev >/dev/null
scripts/install-deps.sh
generator=()
if [ ! -f build-fuzz/CMakeCache.txt ] && command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz "${generator[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVORUNDIX_FUZZ=ON -DVORUNDIX_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"
targets=(${FUZZ_TARGETS:-events ini date year})
cmake --build build-fuzz -j2 --target "${targets[@]/#/fuzz_}"
export ASAN_OPTIONS="detect_leaks=1"
# The events check saves as the program does, with a sync to disk for every input: in memory
# that sync costs nothing, and the program's save stays as it is.
if scratch="$(mktemp -d /dev/shm/vorundix-fuzz.XXXXXX 2>/dev/null)"; then
  trap 'rm -rf "$scratch"' EXIT
  export TMPDIR="$scratch"
fi
status=0
for target in "${targets[@]}"; do
  corpus="build-fuzz/corpus/$target"
  crashes="build-fuzz/crashes/$target"
  mkdir -p "$corpus" "$crashes"
  cp -n fuzz/corpus/"$target"/* "$corpus"/
  echo "== $target: $seconds s"
  # year files run to some kilobytes; events files may grow past the first lengths tried
  options=(-max_len=8192)
  case "$target" in
    year) options=(-max_len=16384) ;;
    events) options=(-max_len=16384 -len_control=0) ;;
  esac
  if ! "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" "${options[@]}" -timeout=10 \
       -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" 2>&1 |
       grep -E '^(broken:|SUMMARY:|Done|stat::(number_of_executed_units|average_exec_per_sec|peak_rss|new_units_added))|cov:' |
       tail -7; then
    status=1
  fi
  if compgen -G "$crashes/*" >/dev/null; then
    echo "!! $target: inputs that fail are in $crashes"; status=1
  fi
done
exit $status
