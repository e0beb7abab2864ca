#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with Debian's clang (address and undefined-behaviour
# sanitizers, libFuzzer coverage) in a build directory of their own, then fuzzes one target or
# every target for SECONDS each, starting from the seeds in tests/fuzz/corpus/<target>. New inputs
# the fuzzer finds go to a corpus in the build directory; a crash, hang, leak or sanitizer report
# stops the run with the input saved there, and the script fails.
#
#   tools/fuzz.sh TARGET SECONDS     TARGET: host_chunk, paste, user_preset_file,
#                                    global_settings_file, parameter_text, audio_file
#   tools/fuzz.sh all SECONDS
#
# The build is the "fuzz" preset of CMakePresets.json; the targets are those tests/fuzz/CMakeLists.txt
# declares. BREVALON_FUZZ_BUILD_DIR overrides the build directory (default: a folder under /tmp
# named after this checkout).
set -euo pipefail

source "$(dirname "$0")/build-env.sh"
repo=$brevalon_repo
mapfile -t targets < <(sed -n 's/^brevalon_fuzz_target (\([a-z_]*\) .*/\1/p' "$repo/tests/fuzz/CMakeLists.txt")
target=${1:-}
seconds=${2:-}
if [ -z "$target" ] || ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 TARGET|all SECONDS (targets: ${targets[*]})" >&2
    exit 2
fi
if [ "$target" = all ]; then
    selected=("${targets[@]}")
elif [[ " ${targets[*]} " == *" $target "* ]]; then
    selected=("$target")
else
    echo "unknown target: $target (targets: ${targets[*]})" >&2
    exit 2
fi

build=$(brevalon_build_dir fuzz "${BREVALON_FUZZ_BUILD_DIR:-}")

# What the product's libraries need to compile, and clang with its sanitizer and libFuzzer runtimes.
brevalon_install "${brevalon_renderer_packages[@]}" "${brevalon_plugin_packages[@]}" "${brevalon_fuzz_packages[@]}"

# The preset makes a failed sanitizer check end the run (the undefined-behaviour checks would
# otherwise only print and carry on).
brevalon_configure fuzz "$build"
jobs=$(nproc)
cmake --build "$build" -j"$jobs" --target "${selected[@]/#/fuzz_}"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for name in "${selected[@]}"; do
    corpus="$build/fuzz-corpus/$name"
    artifacts="$build/fuzz-artifacts/$name"
    mkdir -p "$corpus" "$artifacts"
    echo "== $name: $seconds s"
    # -timeout: an input taking over 10 s is a hang; -rss_limit_mb: a runaway allocation is a fault.
    "$build/tests/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$artifacts/" "$corpus" "$repo/tests/fuzz/corpus/$name"
done
