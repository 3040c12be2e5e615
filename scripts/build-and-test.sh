#!/usr/bin/env bash
# Installs the packages, builds Korvid with its tests and runs every test. Editor tests open
# windows: without a display this starts a virtual one (Xvfb) for the run.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-dependencies.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKORVID_BUILD_TESTS=ON
cmake --build build --parallel "$(nproc)"

source scripts/virtual-display.sh

ctest --test-dir build --output-on-failure --parallel "$(nproc)"
