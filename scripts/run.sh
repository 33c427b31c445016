#!/usr/bin/env bash
# Installs what is needed, builds, and starts Vorundix (it keeps Events.dat beside itself).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh --program
exec build/vorundix
