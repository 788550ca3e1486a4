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
# Each input whose recorded outcome is not met leaves one '<' line; a replay
# that dies early leaves one for every input it did not reach.
if differences=$(diff "$directory/outcomes.txt" <(printf '%s\n' "$actual")); then
    echo "${#inputs[@]} passed, 0 failed"
else
    printf '%s\n' "$differences"
    failed=$(grep -c '^<' <<<"$differences")
    echo "$((${#inputs[@]} - failed)) passed, $failed failed"
    exit 1
fi
