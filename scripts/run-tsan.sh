#!/bin/sh
# Builds the tests that run a second thread under ThreadSanitizer in
# build-tsan and runs them; fails on any report. Qt's libraries are not
# built for ThreadSanitizer: tests/tsan.supp holds the reports that lie
# wholly inside them, and nothing else.
set -eu
cd "$(dirname "$0")/.."
# The test programs marked THREADS in their CMake files: the target
# threaded_tests builds them, and they carry the label `threads`.
JOBS=${JOBS:-$(nproc)}

cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_TSAN=ON -DVK_BENCH=OFF
cmake --build build-tsan -j "$JOBS" --target threaded_tests
cd build-tsan
# GLib's event dispatcher is no part of Qt's libraries: Qt's own runs instead.
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$(pwd)/../tests/tsan.supp" \
QT_NO_GLIB=1 QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS" -L '^threads$'
