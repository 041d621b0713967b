#!/usr/bin/env bash
# Fails when any C++ file of the tree differs from what its .clang-format
# asks for; `clang-format -i` on the named files mends it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --dev
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
