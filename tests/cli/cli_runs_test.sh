#!/usr/bin/env bash
# Runs of tirvane-cli that meet or are cut short: two runs into one folder at
# once, both formats, and (not under Wine) a collection interrupted while it
# is provably at work, by Ctrl-C on a terminal and by SIGTERM without one.
# Every picture left must be whole, the one its own run would write, and no
# temporary file may stay.
# Usage: cli_runs_test.sh CLI MAKEBAM [RUNNER]
set -u
cli=$1 makebam=$2 runner=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tests=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../lib/check.sh
source "$tests/lib/check.sh"
shopt -s extglob
cd "$work" || exit 1

# describe SEED FRAMES [WIDTH HEIGHT]: frames of 200 x 150 (or the size given)
# in three colours, all set by SEED.
describe() {
    awk -v seed="$1" -v frames="$2" -v width="${3:-200}" -v height="${4:-150}" 'BEGIN {
        printf "colour a %d 40 40\ncolour b 40 %d 40\ncolour c 40 40 %d\n", 90 + seed, 90 + seed, 90 + seed
        for (f = 0; f < frames; f++) {
            print "frame"
            for (y = 0; y < height; y++) {
                row = ""
                for (x = 0; x < width; x++) row = row substr("..abc", 1 + (x * 7 + y * 3 + f * 5 + seed) % 5, 1)
                print row
            }
        }
    }'
}
describe 1 12 >a.txt
describe 2 12 >b.txt
$runner "$makebam" a.txt a.bam && $runner "$makebam" b.txt b.bam || exit 1

# The pictures under DIR, at any depth, that are not the picture of their
# name in any of the REF folders.
foreign_pictures() {  # foreign_pictures DIR REF...
    local dir=$1
    shift
    {
        for ref in "$@"; do (cd "$ref" && md5sum -- *) | sed 's/^/R /'; done
        (cd "$dir" && find . -type f ! -name '*.part' -print0 | xargs -0 -r md5sum) | sed 's/^/P /'
    } | awk '$1 == "R" { own[$3 " " $2] = 1; next }
             { name = $3; sub(/.*\//, "", name); if (!own[name " " $2]) print $3 }'
}
temporary_files() { find "$1" -name '*.part' | wc -l; }

# Two runs of different files into one folder, again and again: both succeed,
# and every picture is whole and one of the two runs' own.
together() {  # together TRIALS FORMAT-OPTIONS...
    local trials=$1 outcomes=""
    shift
    $runner "$cli" -q "$@" -o ref-a a.bam && $runner "$cli" -q "$@" -o ref-b b.bam || return
    for ((trial = 0; trial < trials; trial++)); do
        rm -rf shared
        $runner "$cli" -q "$@" -o shared a.bam &
        local first=$!
        $runner "$cli" -q "$@" -o shared b.bam
        local second=$?
        wait $first
        outcomes+="$? $second $(ls shared | wc -l) $(foreign_pictures shared ref-a ref-b | wc -l) $(temporary_files shared);"
    done
    rm -rf shared ref-a ref-b
    echo "$outcomes"
}
every() { for ((i = 0; i < $1; i++)); do printf '%s' "$2;"; done; }  # every N OUTCOME
trials=30
[ -n "$runner" ] && trials=3
check "two runs at once, bitmaps: both succeed, 12 whole pictures of theirs, nothing left over" \
    "$(every $trials "0 0 12 0 0")" "$(together $trials)"
check "two runs at once, see-through PNG: the same" "$(every $trials "0 0 12 0 0")" "$(together $trials -f png -t)"

if [ -n "$runner" ]; then
    finish
    exit
fi

# A collection of small files, sized from a measured run to last about two
# seconds on this machine, and doubled whenever a run ended before it could
# be interrupted: the interruption always meets a run at work.
describe 3 12 64 48 >small.txt
"$makebam" small.txt small.bam || exit 1
"$cli" -q -o reference small.bam
grow_collection() {  # grow_collection FILES: links to the one file
    mkdir -p collection
    python3 -c 'import os, sys
for i in range(1, int(sys.argv[1]) + 1):
    name = f"collection/{i}.bam"
    if not os.path.exists(name): os.link("small.bam", name)' "$1"
    files=$1
}
grow_collection 100
started=$EPOCHREALTIME
"$cli" -q -o measured collection
elapsed_us=$(( ${EPOCHREALTIME//[^0-9]/} - ${started//[^0-9]/} ))
rm -rf measured
grow_collection $(( 100 * 2000000 / (elapsed_us + 1) + 100 ))

# The bitmaps in place; the run is at work while there are some and not all.
bitmaps() { find out -name '*.bmp' 2>/dev/null | wc -l; }
at_work="n=\$(find out -name '*.bmp' 2>/dev/null | wc -l); [ \$n -gt 0 ] && [ \$n -lt \$((12 * \$files)) ]"

# Runs INTERRUPTION (--terminal FILE or --signal NAME) on the collection, a
# random moment up to a quarter of a second after its first bitmap, until
# it meets the run at work; sets status.
interrupt_collection() {  # interrupt_collection INTERRUPTION TARGET CLI-ARGS...
    for _ in {1..8}; do
        rm -rf out
        files=$files "$tests/lib/interrupt_at_work.py" "$1" "$2" 0.25 "$at_work" "${@:3}"
        status=$?
        [ $status -ne 75 ] && return
        grow_collection $((2 * files))
    done
}

# After an interruption, with its status and last line: whether that line
# is true to the disk (the files it counts are those whose folder is
# complete, the bitmaps those there), then the pictures not whole and the
# temporary files left.
interrupted_as_said() {  # interrupted_as_said STATUS LAST-LINE
    local complete counted
    complete=$(find out -name '*.bmp' | awk -F/ '{ n[$2]++ } END { for (f in n) c += n[f] == 12; print c + 0 }')
    counted="interrupted: $complete of $files files extracted: $(bitmaps) bitmaps written to $work/out"
    echo "$1 $([ "$2" == "$counted" ] && echo true || echo "untrue: $2")" \
        "$(foreign_pictures out reference | wc -l) $(temporary_files out)"
}

# Ctrl-C typed on a terminal: the progress line is cleared before the last line.
on_terminal=""
for trial in 1 2 3; do
    interrupt_collection --terminal terminal "$cli" -o out collection
    last=$(tr '\r' '\n' <terminal | grep -a . | tail -n 1)
    cleared=no
    [[ $(<terminal) == *$'\r'+( )$'\r'"$last"* ]] && cleared=yes
    on_terminal+="$(interrupted_as_said "$status" "$last") $cleared;"
done
check "Ctrl-C on a terminal: 130, a last line true to the disk, nothing torn or left, the progress cleared" \
    "$(every 3 "130 true 0 0 yes")" "$on_terminal"

# SIGTERM with standard error a file: that line alone, no progress.
terminated=""
for trial in 1 2 3; do
    interrupt_collection --signal TERM "$cli" -o out collection >stdout 2>stderr
    terminated+="$(interrupted_as_said "$status" "$(<stderr)") $(wc -l <stderr) $(wc -c <stdout);"
done
check "SIGTERM: 143, one line on stderr true to the disk, nothing on stdout, nothing torn or left" \
    "$(every 3 "143 true 0 0 1 0")" "$terminated"

# An animation interrupted while it is written: stopped before its next
# frame, with no picture and no temporary file left, and the line that says so.
python3 "$tests/lib/bam.py" alternating long.bam 3000 400 400 || exit 1
at_work="[ -n \"\$(find out -name '*.part' 2>/dev/null)\" ]"
animations=""
for form in gif apng aseprite; do
    for _ in {1..4}; do
        rm -rf out
        "$tests/lib/interrupt_at_work.py" --signal TERM 1 "$at_work" "$cli" -f "$form" -t -o out long.bam \
            >stdout 2>stderr
        status=$?
        [ $status -ne 75 ] && break
    done
    animations+="$status $(find out -mindepth 1 | wc -l) $(<stderr);"
done
said="interrupted: 0 of 1 files extracted: 0 animations written to $work/out"
check "an animation interrupted, GIF, animated PNG and Aseprite file: 143, nothing left, the line that says so" \
    "143 0 $said;143 0 $said;143 0 $said;" "$animations"
finish
