#!/usr/bin/env bash
# Fails when a C++ file is not as `clang-format` (the repository's .clang-format) would write it,
# or has a line over 100 columns.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${files[@]}"
if long=$(awk 'length > 100 { print FILENAME ":" FNR }' "${files[@]}") && [ -n "$long" ]; then
  echo "Lines over 100 columns:" >&2
  echo "$long" >&2
  exit 1
fi
