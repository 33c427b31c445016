#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/install-test-deps.sh
scripts/build.sh -DVORUNDIX_REQUIRE_TESTS=ON
ctest --test-dir build --output-on-failure -j2
