#!/usr/bin/env bash
# Installs what is missing, builds every test with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs them all without a display.
set -euo pipefail
cd "$(dirname "$0")"
source ./scripts_common.sh
kel_install
kel_ccache
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKEL_SANITIZE=ON -DKEL_TESTS=ON -DKEL_BENCH=ON >/dev/null
cmake --build build-test
export QT_QPA_PLATFORM=offscreen
# Leaks fail a test (suppressed only inside Qt and the font libraries, tests/lsan.supp), and no
# allocation may exceed 1 GB: what a hostile file could make the program allocate is capped.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:max_allocation_size_mb=1024
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Tests write settings and temporary files into a private folder, never into the user's own,
# and leave nothing behind.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# Qt keeps its own settings (the file dialog's history) under XDG_CONFIG_HOME: there too, and
# XDG_STATE_HOME with it.
# The machine's settings folder (/etc/kelvanto: root's port list) is replaced by an empty one,
# so that a machine set up for port cards runs the tests as any other.
export KELVANTO_HOME="$scratch/home" TMPDIR="$scratch/tmp" XDG_CONFIG_HOME="$scratch/config" XDG_STATE_HOME="$scratch/state"
export KELVANTO_SYSCONFDIR="$scratch/etc"
mkdir -p "$KELVANTO_HOME" "$TMPDIR" "$XDG_CONFIG_HOME" "$XDG_STATE_HOME" "$KELVANTO_SYSCONFDIR"
# The time bound only catches a hang: on a machine that runs twice as many busy processes as it
# has cores, a test takes three times as long as alone, and the longest take minutes even alone.
ctest --test-dir build-test --output-on-failure -j "$(nproc)" --timeout 900
