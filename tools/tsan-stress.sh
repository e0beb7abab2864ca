#!/usr/bin/env bash
# Builds the GUI tests with ThreadSanitizer in a build directory of their own and runs the thread
# stress test under it (a host automating, the host's audio thread and the message thread with
# the editor open, all on one processor), then the editor-under-audio test. Any data race or
# lock-order inversion fails the run.
#
#   tools/tsan-stress.sh [SECONDS]     stress duration, default 20
#
# The build is the "tsan" preset of CMakePresets.json. BREVALON_TSAN_BUILD_DIR overrides the build
# directory (default: a folder under /tmp named after this checkout, beside the normal build).
# Installs what the tests need when it is missing.
set -euo pipefail

seconds=${1:-20}
source "$(dirname "$0")/build-env.sh"
repo=$brevalon_repo
build=$(brevalon_build_dir tsan "${BREVALON_TSAN_BUILD_DIR:-}")
brevalon_install "${brevalon_renderer_packages[@]}" "${brevalon_plugin_packages[@]}" "${brevalon_test_packages[@]}"

export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$repo/tools/tsan.supp"
export BREVALON_STRESS_SECONDS=$seconds

brevalon_configure tsan "$build"
cmake --build "$build" -j"$(nproc)" --target gui_thread_tests
"$repo/tests/gui/with-xvfb.sh" "$build/tests/gui/gui_thread_tests"
