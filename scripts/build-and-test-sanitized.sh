#!/usr/bin/env bash
# Builds Korvid with its tests under AddressSanitizer and UndefinedBehaviorSanitizer, in its own
# folder (build-asan), and runs every test there: a memory fault or undefined behaviour anywhere
# in the plug-in, the standalone program or the tests fails the test it happens in. Needs the
# packages of scripts/install-dependencies.sh. CMAKE_BUILD_PARALLEL_LEVEL and
# CTEST_PARALLEL_LEVEL set the number of jobs (default: one per core).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVID_BUILD_TESTS=ON -DKORVID_SANITIZERS=ON
cmake --build build-asan --parallel "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

source scripts/virtual-display.sh

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=1:detect_stack_use_after_return=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"
ctest --test-dir build-asan --output-on-failure --parallel "${CTEST_PARALLEL_LEVEL:-$(nproc)}"
