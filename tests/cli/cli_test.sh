#!/usr/bin/env bash
# tirvane-cli from the outside: exit statuses, the lines it prints, the files it makes.
set -u
cli=$1 makebam=$2 samples=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../lib/check.sh"

run() {  # run ARGS...: sets status, out, err
    "$cli" "$@" >"$work/out" 2>"$work/err"
    status=$?
    out=$(cat "$work/out") err=$(cat "$work/err")
}

"$makebam" "$samples/bouncing-ball.txt" "$work/ball.bam" || exit 1
frames=$(grep -c '^frame' "$samples/bouncing-ball.txt")

run -o "$work/out dir" "$work/ball.bam"
check "success status" 0 "$status"
check "success line" "$frames bitmaps written to $work/out dir" "$out"
check "success is quiet on stderr" "" "$err"
check "one bitmap per frame" "$frames" "$(find "$work/out dir" -name '[0-9]*.bmp' | wc -l)"
check "the committed sample is what its description makes" "" "$(cmp "$work/ball.bam" "$samples/bouncing-ball.bam")"

(cd "$work" && "$cli" --output-dir relative ball.bam >/dev/null)
check "a relative output directory" "$frames" "$(ls "$work/relative" | wc -l)"

HOME="$work/home" run "$work/ball.bam"
check "default directory" "$frames bitmaps written to $work/home/Windows/Desktop/WorkDir" "$out"
check "default directory's files" "$frames" "$(ls "$work/home/Windows/Desktop/WorkDir" | wc -l)"

run -o "$work/o" "$work/missing.bam"
check "missing file status" 1 "$status"
check "missing file message" "Datei nicht gefunden." "$err"
check "a missing file makes no output directory" "no" "$([ -e "$work/o" ] && echo yes || echo no)"

head -c 1100 "$work/ball.bam" >"$work/cut.bam"
run -o "$work/o" "$work/cut.bam"
check "cut file status" 1 "$status"
check "cut file message" "Versuch hinter dem Dateiende zu lesen." "$err"

printf 'abc' >"$work/tiny.bam"
run -o "$work/o" "$work/tiny.bam"
check "tiny file message" "Versuch hinter dem Dateiende zu lesen." "$err"

# Broken files and unusable output directories: the window's message, exit 1.
patch() {  # patch FILE OFFSET BYTES...: overwrites bytes in place
    local file=$1 offset=$2
    shift 2
    printf '%b' "$(printf '\\x%s' "$@")" | dd of="$file" bs=1 seek="$offset" conv=notrunc status=none
}
: >"$work/empty.bam"
cp "$work/ball.bam" "$work/far-palette.bam" && patch "$work/far-palette.bam" 16 00 00 00 80
cp "$work/ball.bam" "$work/huge-frame.bam" && patch "$work/huge-frame.bam" 24 ff ff ff ff
cp "$work/ball.bam" "$work/data-beyond.bam" && patch "$work/data-beyond.bam" 32 ff ff ff 7f
mkdir -p "$work/taken" "$work/taken/1.bmp" "$work/a-directory.bam"
: >"$work/a-file"
while IFS='|' read -r name output input message; do
    run -o "$work/$output" "$work/$input"
    check "$name: status" 1 "$status"
    check "$name: message" "$message" "$err"
done <<'CASES'
an empty file|o|empty.bam|Versuch hinter dem Dateiende zu lesen.
a palette at 2 GiB|o|far-palette.bam|E/A-Fehler 131.
a frame of 65535 x 65535|o|huge-frame.bam|Fehler bei Bereichsprüfung.
frame data beyond the end|o|data-beyond.bam|Versuch hinter dem Dateiende zu lesen.
a file where the output directory should be|a-file|ball.bam|Ungültiger Dateiname.
a directory where a bitmap should be|taken|ball.bam|Dateizugriff verweigert.
CASES

run -o "$work/o" "$work/a-directory.bam"
check "a folder without animation files" "1: $work/a-directory.bam: no animation files in $work/a-directory.bam" "$status: $err"

# A file size limit, with its signal ignored, stands in for a full disk.
(trap '' XFSZ; ulimit -f 2; "$cli" -o "$work/small" "$work/ball.bam" >"$work/out" 2>"$work/err")
check "a full disk: status" 1 "$?"
check "a full disk: message" "Zu wenig Speicherplatz." "$(cat "$work/err")"
check "a full disk leaves no temporary file" "" "$(ls "$work/small")"

for usage in "" "-o" "--frobnicate x.bam" "-o dir" "-j 0 x.bam" "--json x.bam" "-o '' x.bam" "''" "-f webp x.bam" "--fps 5 x.bam"; do
    eval "run $usage"
    check "usage error $usage: status" 2 "$status"
    check "usage error $usage: names the usage" "Usage: tirvane-cli [OPTIONS] INPUT..." "$(grep -o '^Usage: [^ ]* [^ ]* [^ ]*' <<<"$err")"
done
check "a usage error writes nothing" "" "$(ls "$work/dir" 2>/dev/null)"

# The bash completion it makes offers the values of each option, its
# options, and animation files and folders.
completion=$("$cli" --generate complete-bash)
completed() {  # completed WORD...: what the completion offers for the last word
    (cd "$work" && bash -c "$completion"$'\n''COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _tirvane_cli; echo "${COMPREPLY[*]}"' \
        _ tirvane-cli "$@")
}
mkdir -p "$work/completing/sub" && : >"$work/completing/walk.BAM" && : >"$work/completing/notes.txt"
check "completion: the formats" "bmp png gif apng aseprite" "$(completed -f '')"
check "completion: the atlases" "aseprite" "$(completed --sheet --atlas a)"
check "completion: an option" "--sheet" "$(completed --she)"
check "completion: animation files and folders" "completing/walk.BAM completing/sub" "$(completed completing/)"
check "the manual page it makes reads as one" "yes" \
    "$("$cli" --generate man | MANWIDTH=80 man -l - 2>/dev/null | grep -q -e '--generate KIND' && echo yes)"

# Numbers refused in the core's words, whatever the text; a file named like
# an option is told how to name it.
while IFS='|' read -r name options said; do
    eval "run $options -o \"\$work/dir\" \"\$work/ball.bam\""
    check "$name" "2: tirvane-cli: $said" "$status: $(head -n 1 <<<"$err")"
done <<'CASES'
--padding that is no number|--sheet --padding x|--padding is a whole number from 0 to 1024
--fps that is no number|-f gif --fps 1O|--fps is a whole number from 1 to 50
--extrude that is no number|--sheet --extrude ''|--extrude is a whole number from 0 to 16
--jobs that is no number|-j two|--jobs is a whole number from 1 to 1024
--scale in hexadecimal|--scale 0x2|--scale is a whole number from 1 to 8
--scale with a point|--scale 2.0|--scale is a whole number from 1 to 8
--scale with a sign|--scale +2|--scale is a whole number from 1 to 8
--fps with an exponent|-f gif --fps 1e1|--fps is a whole number from 1 to 50
--padding in hexadecimal|--sheet --padding 0x1|--padding is a whole number from 0 to 1024
an option given twice|--scale 2 --scale 2|--scale is given more than once
an option unknown|--frobnicate gpl|--frobnicate is not an option
--format with --list|--list -f gif|--format and --list do not go together
--opaque without --sheet|--opaque|--opaque goes with --sheet
CASES
cp "$work/ball.bam" "$work/-dash.bam"
(cd "$work" && "$cli" -o dir -dash.bam >/dev/null 2>"$work/err")
check "a lone file named like an option: the hint" \
    "tirvane-cli: -dash.bam reads as an option: name the file ./-dash.bam, or put -- before it" \
    "$(sed -n 2p "$work/err")"
(cd "$work" && "$cli" -q -o dashed -- -dash.bam)
check "a file named like an option, after --" "0: $frames" "$?: $(ls "$work/dashed" | wc -l)"

run -t -o "$work/dir" "$work/ball.bam"
check "--transparent without png: status" "2: tirvane-cli: --transparent goes with --format png, gif, apng or aseprite, or --sheet" \
    "$status: $(head -n 1 <<<"$err")"

# Sheets within 64 a side: each of them counted.
run --sheet --max-size 64 -o "$work/sheets" "$work/ball.bam"
check "sheets within a size: each counted, each written" "1 of 1 files extracted: 2 sheets written to $work/sheets: ball-0.json ball-0.png ball-1.json ball-1.png" \
    "$out: $(ls "$work/sheets" | paste -sd' ')"

peak_kib() {  # peak_kib ARGS...: the largest resident size of tirvane-cli ARGS, in KiB
    # AddressSanitizer would otherwise keep a released frame's memory for a while.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0" python3 -c '
import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$cli" "$@"
}
# Sheets beyond the open files a process may have: each closed once written.
distinct_frames() {  # distinct_frames COUNT FILE: frames of 30 x 30, each its own, the frame's number in its first row
    awk -v frames="$1" 'BEGIN { print "colour a 200 10 20"; print "colour b 20 100 200"
        for (f = 0; f < frames; ++f) { print "frame"; for (y = 0; y < 30; ++y) { row = ""
            for (x = 0; x < 30; ++x) row = row (y == 0 && x < 15 ? (int(f / 2 ^ x) % 2 ? "a" : "b") : (x + y) % 3 ? "a" : ".")
            print row } } }' >"$work/distinct.txt"
    "$makebam" "$work/distinct.txt" "$2"
}
distinct_frames 100 "$work/many.bam"
(ulimit -n 24; "$cli" --sheet --max-size 64 -o "$work/many-sheets" "$work/many.bam" >"$work/out" 2>"$work/err")
check "more sheets than open files" "0: 1 of 1 files extracted: 25 sheets written to $work/many-sheets: 50" \
    "$?: $(cat "$work/out" "$work/err"): $(ls "$work/many-sheets" | wc -l)"
# Sheets of four frames each: memory grows with the frames, not with sheets times frames.
distinct_frames 4000 "$work/more.bam"
hundred=$(peak_kib -q --sheet --max-size 64 -o "$work/many-sheets-again" "$work/many.bam")
thousand=$(peak_kib -q --sheet --max-size 64 -o "$work/more-sheets" "$work/more.bam")
check "a thousand sheets take little more memory than a hundred" yes \
    "$([ "$thousand" -lt $((hundred + 8192)) ] && echo yes || echo "no, $thousand KiB against $hundred KiB")"
# One file's further sheets would take another's name: theirs take one more dash.
mkdir -p "$work/walks" && cp "$work/ball.bam" "$work/walks/walk.bam" && cp "$work/ball.bam" "$work/walks/WALK-1.bam"
for jobs in 1 2; do
    run --sheet --max-size 64 -j $jobs -o "$work/walk-sheets-$jobs" "$work/walks"
    check "a file named as another's further sheet, -j $jobs" "0: 2 of 2 files extracted: 4 sheets written to \
$work/walk-sheets-$jobs: WALK-1-0.json WALK-1-0.png WALK-1-1.json WALK-1-1.png walk--0.json walk--0.png walk--1.json \
walk--1.png" "$status: $out: $(LC_ALL=C ls "$work/walk-sheets-$jobs" | paste -sd' ')"
done
check "further sheets with one more dash: the atlas names its own" '["walk--1.json"] walk--0.png' \
    "$(python3 -c 'import json, sys; a = json.load(open(sys.argv[1])); print(json.dumps(a["meta"]["related_multi_packs"]), a["meta"]["image"])' \
        "$work/walk-sheets-1/walk--0.json")"

# PNG: the same rules of a run. A failed write keeps the earlier picture whole.
run -f png -o "$work/png" "$work/ball.bam"
check "png: the line" "$frames pictures written to $work/png" "$out"
check "png: a picture per frame" "$frames" "$(find "$work/png" -name '[0-9]*.png' | wc -l)"
echo "earlier" >"$work/png/1.png"
# Through a pipe: a file for the message would be held to the limit too.
err=$( (trap '' XFSZ; ulimit -f 0; "$cli" -f png -o "$work/png" "$work/ball.bam" 2>&1 >/dev/null) )
check "png: a full disk" "1: Zu wenig Speicherplatz." "$?: $err"
check "png: the earlier picture is whole, no temporary file" "earlier:$frames" \
    "$(cat "$work/png/1.png"):$(ls "$work/png" | wc -l)"
run -f png -t -o "$work/png-cut" "$work/cut.bam"
check "png: a cut file" "1: Versuch hinter dem Dateiende zu lesen." "$status: $err"

# Memory: frames too large to be decoded while the one before is written are
# held one at a time, so three take what one does. Black frames of 3072 x 2000,
# 18,000 KiB each as bitmaps.
large_frames() {  # large_frames COUNT FILE
    awk -v frames="$1" 'BEGIN {
        row = sprintf("%3072s", ""); gsub(/ /, ".", row)
        for (f = 0; f < frames; ++f) { print "frame"; for (y = 0; y < 2000; ++y) print row }
    }' >"$work/large.txt"
    "$makebam" "$work/large.txt" "$2"
}
large_frames 1 "$work/one-large.bam"
large_frames 3 "$work/three-large.bam"
one=$(peak_kib -o "$work/one-large" "$work/one-large.bam")
three=$(peak_kib -o "$work/three-large" "$work/three-large.bam")
check "large frames: all written" 3 "$(ls "$work/three-large" | wc -l)"
check "large frames: three need the memory of one" yes \
    "$([ "$three" -lt $((one + 8192)) ] && echo yes || echo "no, $three KiB against $one KiB")"

run --help
check "help status" 0 "$status"
check "help names the usage" "Usage: tirvane-cli [OPTIONS] INPUT..." "$(grep -o '^Usage: [^ ]* [^ ]* [^ ]*' <<<"$out")"
run --version
check "version status" 0 "$status"
check "version line" "tirvane-cli" "${out%% *}"

run -q -o "$work/quiet" "$work/ball.bam"
check "quiet: no line" "0:" "$status:$out"

finish
