#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite through CTest.
# Needs no display: every test runs the game headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir build --output-on-failure -j "$jobs"
