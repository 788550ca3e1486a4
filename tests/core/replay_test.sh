#!/usr/bin/env bash
# Replays the kept inputs (fuzzing finds, crafted cases) and compares each
# outcome with the one recorded in their directory's outcomes.txt, so every
# build, on Linux and under Wine, must fail or succeed the same way on each.
# With --cuts, every cut of FILE shorter than the whole is replayed too, and
# each must fail with code 100, since a good file needs all its bytes.
# All in one process: under Wine each start is costly.
# Usage: replay_test.sh [--cuts FILE] DIRECTORY... -- [RUNNER] REPLAY
#        replay_test.sh --record DIRECTORY -- REPLAY   (writes outcomes.txt)
set -u
record=no cut_file=
[ "$1" == "--record" ] && { record=yes; shift; }
[ "$1" == "--cuts" ] && { cut_file=$2; shift 2; }
directories=()
while [ "$1" != "--" ]; do directories+=("$1"); shift; done
shift

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
expected=$work/expected
for directory in "${directories[@]}"; do cat "$directory/outcomes.txt"; done >"$expected"
if [ -n "$cut_file" ]; then
    mkdir "$work/cuts"
    python3 - "$cut_file" "$work/cuts" <<'CUT'
import sys
whole = open(sys.argv[1], "rb").read()
for length in range(len(whole)):
    open(f"{sys.argv[2]}/cut-{length:06d}.bam", "wb").write(whole[:length])
CUT
    # From the size, not from what was made: a cut that went missing fails.
    size=$(stat -c %s "$cut_file")
    for ((length = 0; length < size; length++)); do
        printf 'cut-%06d.bam: EInOutError 100\n' "$length"
    done >>"$expected"
    directories+=("$work/cuts")
fi

actual=$("$@" "${directories[@]}" | tr -d '\r')
if [ $record == yes ]; then
    printf '%s\n' "$actual" >"${directories[0]}/outcomes.txt"
    exit 0
fi
# Each input whose expected outcome is not met leaves one '<' line; a replay
# that dies early leaves one for every input it did not reach.
total=$(wc -l <"$expected")
if differences=$(diff "$expected" <(printf '%s\n' "$actual")); then
    echo "$total passed, 0 failed"
else
    printf '%s\n' "$differences" | head -n 40
    failed=$(grep -c '^<' <<<"$differences")
    echo "$((total - failed)) passed, $failed failed"
    exit 1
fi
