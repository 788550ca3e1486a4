#!/usr/bin/env bash
# tirvane-thumbnailer as file managers run it: its exit status, what it
# writes and what it leaves, and the command lines it refuses.
# Usage: thumbnailer_test.sh THUMBNAILER SAMPLE
set -u
thumbnailer=$1 sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../lib/check.sh"
cd "$work" || exit 1
cp "$sample" ball.bam
head -c 500 "$sample" >cut.bam

run() {  # run ARGS...: sets status and err
    "$thumbnailer" "$@" >stdout 2>stderr
    status=$?
    err=$(cat stderr)
}
in_folder() { find . -mindepth 1 -maxdepth 1 ! -name stdout ! -name stderr -printf '%f\n' | LC_ALL=C sort | xargs; }

run -s 128 ball.bam ball.png
# The sample's first frame is 31 x 25: enlarged 4 and 8 times.
check "a thumbnail: status 0, the frame enlarged within the size, nothing said" "0 PNG image data, 124 x 100" \
    "$status $(file -b ball.png | cut -d, -f1-2)$(cat stdout stderr)"
run ball.bam default.png
check "256 by default" "0 PNG image data, 248 x 200" "$status $(file -b default.png | cut -d, -f1-2)"
rm -f ball.png default.png

run -s 128 cut.bam cut.png
check "a damaged file: status 1, its path and what went wrong, no output" \
    "1 tirvane-thumbnailer: cut.bam: The file ends before its frames do: it is cut short, or it is not an animation file. ball.bam cut.bam" \
    "$status $err $(in_folder)"
run -s 128 missing.bam missing.png
check "a missing file: status 1" "1" "$status"

for size in 0 4097 0x80 12.0 ""; do
    run -s "$size" ball.bam refused.png
    check "-s \"$size\" refused with status 2, writing nothing" "2 ball.bam cut.bam" "$status $(in_folder)"
done
check "its refusal says the range" "tirvane-thumbnailer: --size is a whole number from 1 to 4096" \
    "$(head -n 1 stderr)"
run ball.bam
check "an output missing: status 2" "2" "$status"
finish
