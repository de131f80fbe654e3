#!/usr/bin/env bash
# Installs what is missing, builds into build/ and runs every test headless.
# KORVAT_SANITIZE=ON ./test.sh builds into build-sanitize/ with AddressSanitizer
# and UndefinedBehaviorSanitizer instead; further arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")"
./install-deps.sh
build=build
cmake_args=(-DCMAKE_BUILD_TYPE=Debug)
if [[ "${KORVAT_SANITIZE:-OFF}" == "ON" ]]; then
    build=build-sanitize
    cmake_args+=(-DKORVAT_SANITIZE=ON)
    # Any finding ends the test with an error; the leaks of the toolkit's
    # offscreen platform are suppressed.
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
    export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}"
    export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
fi
cmake -S . -B "$build" "${cmake_args[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
