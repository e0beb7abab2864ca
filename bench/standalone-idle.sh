#!/usr/bin/env bash
# What the standalone application costs while it sits idle with its editor open: it is started
# on a private Xvfb display (tests/gui/with-xvfb.sh) with an empty settings folder, left to
# settle, and then the CPU time of each of its threads over a measuring period is read from
# /proc (/proc/PID/task/*/schedstat, in nanoseconds) with how often each thread was woken.
# Prints one line per thread that used any time and the whole process, in percent of one core.
#
#   bench/standalone-idle.sh [BUILD_DIR] [SETTLE_SECONDS] [MEASURE_SECONDS]
#
# BUILD_DIR holds the built standalone (default: $BREVALON_BUILD_DIR, else the folder
# tools/run.sh builds in); settling takes 5 s and measuring 20 s unless given.
set -euo pipefail

source "$(dirname "$0")/../tools/build-env.sh"
repo=$brevalon_repo
build=$(brevalon_build_dir build "${1:-${BREVALON_BUILD_DIR:-}}")
settle=${2:-5}
measure=${3:-20}

if [ -z "${DISPLAY:-}" ] || [ "${BREVALON_IDLE_ON_XVFB:-}" != 1 ]; then
    BREVALON_IDLE_ON_XVFB=1 exec "$repo/tests/gui/with-xvfb.sh" "$0" "$build" "$settle" "$measure"
fi

standalone=$(find "$build" -path '*Standalone*' -type f -name Brevalon -perm -u+x | head -n 1)
if [ -z "$standalone" ]; then
    echo "no standalone Brevalon in $build; build it first (tools/run.sh build)" >&2
    exit 1
fi

config=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; wait 2>/dev/null; rm -rf "$config"' EXIT
XDG_CONFIG_HOME="$config" HOME="$config" "$standalone" >/dev/null 2>&1 &
pid=$!
sleep "$settle"
kill -0 "$pid" 2>/dev/null || {
    echo "the standalone ended before it was measured" >&2
    exit 1
}

# "tid name nanoseconds wakeups" for every thread of the process: the time it has run on a CPU
# (/proc/PID/task/TID/schedstat, first field), how often it went to sleep and was woken again
# (voluntary context switches, .../status) and its name (.../comm).
sample() {
    local task tid name runtime wakeups
    for task in /proc/"$pid"/task/*; do
        tid=${task##*/}
        name=$(cat "$task/comm" 2>/dev/null) || continue
        read -r runtime _ <"$task/schedstat" || continue
        wakeups=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status" 2>/dev/null) || continue
        echo "$tid ${name// /_} $runtime $wakeups"
    done
}

before=$(sample)
start=$(date +%s%N)
sleep "$measure"
after=$(sample)
end=$(date +%s%N)

awk -v before="$before" -v elapsed_ns="$((end - start))" '
    BEGIN {
        n = split (before, lines, "\n")
        for (i = 1; i <= n; ++i) { split (lines[i], f, " "); time[f[1]] = f[3]; woken[f[1]] = f[4] }
        seconds = elapsed_ns / 1e9
    }
    {
        used = $3 - ($1 in time ? time[$1] : 0)
        wakeups = $4 - ($1 in woken ? woken[$1] : 0)
        total += used
        totalWakeups += wakeups
        if (used > 0)
            printf "thread %-7s %-16s %6.3f %% of a core, %6.1f wakeups/s\n", $1, $2, 100 * used / elapsed_ns, wakeups / seconds
    }
    END {
        printf "process                         %6.3f %% of a core, %6.1f wakeups/s over %.1f s\n", 100 * total / elapsed_ns,
               totalWakeups / seconds, seconds
    }
' <<<"$after"
