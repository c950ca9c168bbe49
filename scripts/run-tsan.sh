#!/bin/sh
# Builds the tests that run a second thread under ThreadSanitizer in
# build-tsan and runs them; fails on any report. Qt's libraries are not
# built for ThreadSanitizer: tests/tsan.supp holds the reports that lie
# wholly inside them, and nothing else.
set -eu
cd "$(dirname "$0")/.."
# The pty device threads, the termios layer under them, and the runner on
# its own and in the program page.
TESTS="platform_tests devices_tests kittool_tests device_fault_tests runner_tests program_page_tests"
JOBS=${JOBS:-$(nproc)}

cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVK_TSAN=ON -DVK_BENCH=OFF
# shellcheck disable=SC2086
cmake --build build-tsan -j "$JOBS" --target $TESTS
labels=$(echo "$TESTS" | sed 's/ /|/g')
cd build-tsan
# GLib's event dispatcher is no part of Qt's libraries: Qt's own runs instead.
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$(pwd)/../tests/tsan.supp" \
QT_NO_GLIB=1 QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$JOBS" -L "^($labels)\$"
