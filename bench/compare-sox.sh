#!/usr/bin/env bash
# brevalon-render against sox on the same file: 60 s of 192 kHz stereo 24-bit noise, filtered at
# the default 21 kHz, slope 75 % (93 taps) by brevalon-render and by `sox IN OUT sinc -22k -n 93`,
# sox's own 93-tap windowed-sinc low-pass. Beside them the floor of the work: brevalon-render
# with --mix 0 (read, process, write; the output is the input) and `sox IN OUT` (decode and
# encode only). The four run alternately, 7 times each; the script prints each one's median
# wall-clock time and CPU time (user + system, which other work on the machine disturbs less), the
# ratios and the processor. Installs sox when it is missing.
#
#   bench/compare-sox.sh [BUILD_DIR]
#
# BUILD_DIR holds the built brevalon-render (default: $BREVALON_BUILD_DIR, else the folder
# tools/run.sh builds in). The machine should be otherwise idle: other work on its cores shows
# in every figure.
set -euo pipefail

source "$(dirname "$0")/../tools/build-env.sh"
build=$(brevalon_build_dir build "${1:-${BREVALON_BUILD_DIR:-}}")
render="$build/renderer/brevalon-render"
runs=7

if [ ! -x "$render" ]; then
    echo "no brevalon-render in $build/renderer; build it first (tools/run.sh build)" >&2
    exit 1
fi
brevalon_install "${brevalon_bench_packages[@]}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
input="$work/in.wav"
sox -q -n -r 192000 -c 2 -b 24 "$input" synth 60 whitenoise vol 0.5

# "WALL CPU": wall-clock and CPU seconds of one run of the command given.
seconds() {
    local TIMEFORMAT='%3R %3U %3S'
    { time "$@" >/dev/null 2>&1; } 2>&1 | awk '{ printf "%.3f %.3f", $1, $2 + $3 }'
}

# The median of field FIELD (1: wall, 2: CPU) of the lines read.
median() {
    awk -v f="$1" '{ print $f }' | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Prints a line for one command: NAME and its runs.
report() {
    local name=$1
    shift
    printf '%-26s %.3f s wall, %.3f s CPU (medians of %d; wall: %s)\n' "$name" "$(printf '%s\n' "$@" | median 1)" \
        "$(printf '%s\n' "$@" | median 2)" "$#" "$(printf '%s\n' "$@" | awk '{ printf "%s ", $1 }')"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
render_times=()
dry_times=()
sox_times=()
copy_times=()
for ((i = 1; i <= runs; i++)); do
    render_times+=("$(seconds "$render" --quiet "$input" "$work/render.wav")")
    sox_times+=("$(seconds sox "$input" "$work/sox.wav" sinc -22k -n 93)")
    dry_times+=("$(seconds "$render" --quiet --mix 0 "$input" "$work/dry.wav")")
    copy_times+=("$(seconds sox "$input" "$work/copy.wav")")
    rm -f "$work/render.wav" "$work/sox.wav" "$work/dry.wav" "$work/copy.wav"
done

printf 'processor: %s (%s cores); load average before the runs: %s\n' "$(awk -F': *' '/^model name/ { print $2; exit }' /proc/cpuinfo)" "$(nproc)" "$load_before"
report 'brevalon-render:' "${render_times[@]}"
report 'sox sinc -n 93:' "${sox_times[@]}"
report 'brevalon-render --mix 0:' "${dry_times[@]}"
report 'sox copy (no effect):' "${copy_times[@]}"
ratios() {
    awk -v aw="$(printf '%s\n' "${!1}" | median 1)" -v bw="$(printf '%s\n' "${!2}" | median 1)" \
        -v ac="$(printf '%s\n' "${!1}" | median 2)" -v bc="$(printf '%s\n' "${!2}" | median 2)" \
        'BEGIN { printf "%.2fx (CPU time: %.2fx)", aw / bw, ac / bc }'
}
printf 'brevalon-render is %s as fast as sox sinc (goal: at least 2x)\n' "$(ratios 'sox_times[@]' 'render_times[@]')"
printf 'brevalon-render --mix 0 takes %s the time of the sox copy (goal: at most 1.5x)\n' "$(ratios 'dry_times[@]' 'copy_times[@]')"
