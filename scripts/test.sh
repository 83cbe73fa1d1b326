#!/usr/bin/env bash
# Builds everything and runs every test: once in a normal build (build/), once
# under AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/), both
# with warnings as errors. Then Release builds with GCC (build-release/) and
# clang (build-clang/), warnings as errors too, and every test again in each:
# optimisation brings warnings and faults of its own, a packager builds
# Release, and the clang build strips and links with its own tools. Last, the programs alone with Ninja
# (build-ninja/, no tests), as a packager or a teacher's set-up builds them.
# Each test run leaves its results in ctest-junit.xml of its build folder
# (.ci/run reads them for skipped tests).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
cmake -S . -B build -DMRL_WERROR=ON -DMRL_BENCHMARKS=ON >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs" --timeout 300 --output-junit ctest-junit.xml)
cmake -S . -B build-asan -DMRL_SANITIZE=ON -DMRL_WERROR=ON -DMRL_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs" --timeout 600 --output-junit ctest-junit.xml)
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DMRL_WERROR=ON -DMRL_BENCHMARKS=ON >/dev/null
cmake --build build-release -j"$jobs"
(cd build-release && ctest --output-on-failure -j"$jobs" --timeout 300 --output-junit ctest-junit.xml)
CC=clang CXX=clang++ cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=Release -DMRL_WERROR=ON -DMRL_BENCHMARKS=ON >/dev/null
cmake --build build-clang -j"$jobs"
(cd build-clang && ctest --output-on-failure -j"$jobs" --timeout 300 --output-junit ctest-junit.xml)
cmake -G Ninja -S . -B build-ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DMRL_WERROR=ON >/dev/null
cmake --build build-ninja -j"$jobs"
