#!/usr/bin/env bash
# Installs what is needed, checks the format, builds, and runs every test; then builds and runs
# them all again under AddressSanitizer and UndefinedBehaviorSanitizer (skip that with
# --no-sanitizers).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/install-test-deps.sh
scripts/check-format.sh
scripts/build.sh -DVORUNDIX_REQUIRE_TESTS=ON
ctest --test-dir build --output-on-failure -j2
if [ "${1:-}" != "--no-sanitizers" ]; then
  scripts/test-sanitized.sh
fi
