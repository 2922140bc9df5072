#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
# The run command builds apart from the tests; check that its build still configures and names real targets.
./scripts/run.sh --check-build
cmake -S . -B build -G Ninja -DQUORVANT_TESTS=ON
cmake --build build -j "$(nproc)"
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)"
