#!/usr/bin/env bash
# Replays the kept inputs (fuzzing finds, crafted cases) and compares each
# outcome with the one recorded in outcomes.txt, so every build, on Linux
# and under Wine, must fail or succeed the same way on each.
# Usage: replay_test.sh DIRECTORY [RUNNER] REPLAY
#        replay_test.sh --record DIRECTORY REPLAY   (writes outcomes.txt)
set -u
record=no
[ "$1" == "--record" ] && { record=yes; shift; }
directory=$1
shift
inputs=("$directory"/*.bam)
actual=$("$@" "${inputs[@]}" | tr -d '\r')
if [ $record == yes ]; then
    printf '%s\n' "$actual" >"$directory/outcomes.txt"
    exit 0
fi
if diff <(cat "$directory/outcomes.txt") <(printf '%s\n' "$actual"); then
    echo "${#inputs[@]} passed, 0 failed"
else
    echo "0 passed, $(diff <(cat "$directory/outcomes.txt") <(printf '%s\n' "$actual") | grep -c '^>') failed"
    exit 1
fi
