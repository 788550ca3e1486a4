#!/usr/bin/env bash
# tirvane-cli on collections: the folder of each file, the failure lines and
# the summary, the listing, the progress line. Under Wine (a RUNNER given)
# only the layout and the failure lines, whose paths then use '\'.
# Usage: cli_batch_test.sh CLI SAMPLE [RUNNER]
set -u
cli=$1 sample=$2 runner=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../lib/check.sh"
# Wine reads the arguments' non-ASCII names in the locale's encoding.
export LC_ALL=C.UTF-8
sep=/
[ -n "$runner" ] && sep=\\

run() {  # run ARGS...: sets status, out, err
    (cd "$work" && $runner "$cli" "$@" >"$work/stdout" 2>"$work/stderr")
    status=$?
    out=$(tr -d '\r' <"$work/stdout") err=$(tr -d '\r' <"$work/stderr")
}
bitmaps_in() { (cd "$work/$1" 2>/dev/null && find . -name '*.bmp' | LC_ALL=C sort | xargs); }

cd "$work" || exit 1
mkdir -p sprites/monsters elsewhere empty clash
cp "$sample" walk.bam
cp "$sample" sprites/monsters/orc.BAM
cp "$sample" sprites/Über.bam
cp "$sample" elsewhere/hidden.bam
cp "$sample" clash/walk.bam
echo "not an animation" >sprites/notes.txt
# Wine shows a link as the folder it points to: Windows' own links are not Unix ones.
[ -z "$runner" ] && ln -s ../elsewhere sprites/link
head -c 1500 "$sample" >cut.bam  # its second frame is cut short
mkdir -p damaged/deep
cp cut.bam damaged/deep/Ärger.bam
eight() { for n in 1 2 3 4 5 6 7 8; do printf '%s ' "./$1$n.bmp"; done; }

run -j 2 -o out walk.bam sprites
check "layout: status" 0 "$status"
check "layout: a folder per file, found ones by their path in the folder; no link followed" \
    "$(eight monsters/orc/)$(eight walk/)$(eight Über/)" "$(bitmaps_in out) "
check "layout: the summary" "3 of 3 files extracted: 24 bitmaps written to" "${out% *}"
check "layout: nothing on stderr" "" "$err"
run -o single walk.bam
check "the bitmaps are those of a single run" "" "$(diff -r single "out/walk" && diff -r single "out/Über")"

run -f png -t -j 2 -o pngs walk.bam sprites
check "png: the same layout" "$(eight monsters/orc/)$(eight walk/)$(eight Über/)" \
    "$( (cd pngs && find . -name '*.png' | LC_ALL=C sort | xargs) | sed 's/\.png/.bmp/g') "
check "png: the summary" "3 of 3 files extracted: 24 pictures written to" "${out% *}"

# Every entry of a walk named as an animation file is extracted or named:
# on Linux a broken link and a pipe (which must not hold the run up), under
# Wine names that Windows maps to devices; a folder named so is no file.
mkdir -p odd/dir.bam
cp "$sample" odd/ok.bam
if [ -z "$runner" ]; then
    ln -s nowhere.bam odd/broken.bam
    mkfifo odd/pipe.BAM
    expected="odd/broken.bam: Datei nicht gefunden.
odd/pipe.BAM: it is not a regular file"
else
    cp "$sample" odd/CON.bam
    cp "$sample" odd/aux.txt.bam
    expected="odd\\CON.bam: its name cannot be a folder name
odd\\aux.txt.bam: its name cannot be a folder name"
fi
run -o odd-out odd
check "a walk: nothing passed over in silence" "1 $expected $(eight ok/)" "$status $err $(bitmaps_in odd-out) "

run -o broken walk.bam cut.bam missing.bam empty damaged
check "failures: status" 1 "$status"
check "failures: a line each, in order, with the window's message" \
    "cut.bam: Versuch hinter dem Dateiende zu lesen.
missing.bam: Datei nicht gefunden.
empty: no animation files in empty
damaged${sep}deep${sep}Ärger.bam: Versuch hinter dem Dateiende zu lesen." "$err"
check "failures: the others are done" "./cut/1.bmp ./deep/Ärger/1.bmp $(eight walk/)" "$(bitmaps_in broken) "
check "failures: the summary counts every bitmap" "1 of 5 files extracted: 10 bitmaps written to" "${out% *}"

run -o clashing walk.bam clash
check "a clash: status" 2 "$status"
check "a clash names both files" "tirvane-cli: walk.bam and clash${sep}walk.bam would both be written to" \
    "${err% *}"
check "a clash writes nothing" "no" "$([ -e clashing ] && echo yes || echo no)"

# Sprite sheets: NAME.png and NAME.json where a collection's folders would be.
sheets_in() { (cd "$work/$1" 2>/dev/null && find . -type f | LC_ALL=C sort | xargs); }
run --sheet -t -o sheets walk.bam sprites
check "sheets: status" 0 "$status"
check "sheets: a picture and an atlas for each file, named as its folder would be" \
    "./monsters/orc.json ./monsters/orc.png ./walk.json ./walk.png ./Über.json ./Über.png" "$(sheets_in sheets)"
check "sheets: the summary" "3 of 3 files extracted: 3 sheets written to" "${out% *}"
check "sheets: the atlas names its picture and its animation" "walk.png 1 2 3 4 5 6 7 8" \
    "$(tr -d ' \n\r' <sheets/walk.json | sed 's/.*"animations":{"walk":\[\([^]]*\)\].*"image":"\([^"]*\)".*/\2 \1/; s/"//g; s/,/ /g')"
run --sheet -o one walk.bam
check "a sheet of one file" "0 ./walk.json ./walk.png" "$status $(sheets_in one)"
run --sheet -o cut-sheets cut.bam walk.bam
check "a damaged file: its line, and no sheet of it" "1 cut.bam: Versuch hinter dem Dateiende zu lesen. ./walk.json ./walk.png" \
    "$status $err $(sheets_in cut-sheets)"
for wrong in "--sheet -f bmp" "--sheet --list" "--padding 2" "--atlas godot" "--extrude 1" "--pot" \
    "--sheet --atlas Godot" "--sheet --extrude 17" "--sheet --extrude -1"; do
    run $wrong -o wrong walk.bam
    check "usage: $wrong" "2 no" "$status $([ -e wrong ] && echo yes || echo no)"
done

# Names from an archive that would lead out of the output folder, or that
# Windows refuses or changes: such a file gets a failure line, the others are
# extracted, and nothing lands beside the output folder.
mkdir -p hostile/sub meeting parent
for name in ...bam ..bam .bam sub/...bam CON.bam COM¹.bam x..bam x.bam "ok name.bam"; do cp "$sample" "hostile/$name"; done
echo "left alone" >parent/1.bmp
beside_output() { (cd parent && find . -path ./out -prune -o -type f -print0 | xargs -0 md5sum | LC_ALL=C sort); }
before=$(beside_output)
run -o parent/out hostile
refused=": its name cannot be a folder name"
if [ -n "$runner" ]; then
    check "hostile names: refused where Windows would refuse or change them" \
        "1 hostile\\...bam$refused hostile\\..bam$refused hostile\\.bam$refused hostile\\COM¹.bam$refused hostile\\CON.bam$refused hostile\\sub\\...bam$refused hostile\\x..bam$refused ./ok name/1.bmp ./x/1.bmp" \
        "$status ${err//$'\n'/ } $(cd parent/out && find . -name 1.bmp | LC_ALL=C sort | xargs)"
else
    check "hostile names: those that would climb out refused, the others kept as they are" \
        "1 hostile/...bam$refused hostile/..bam$refused hostile/.bam$refused hostile/sub/...bam$refused ./COM¹/1.bmp ./CON/1.bmp ./ok name/1.bmp ./x./1.bmp ./x/1.bmp" \
        "$status ${err//$'\n'/ } $(cd parent/out && find . -name 1.bmp | LC_ALL=C sort | xargs)"
fi
check "hostile names: nothing written beside the output folder" "$before" "$(beside_output)"
# A file chosen alone: its frames in the output folder itself, whatever its
# name; its sheet or animation is named after it, so its name must be one.
alone() {  # alone DIR ARGS...: the status and the files made in alone/DIR
    run -o "alone/$1" "${@:2}"
    local made=()
    [ -d "alone/$1" ] && mapfile -t made < <(cd "alone/$1" && LC_ALL=C ls)
    printf '%s %s; ' "$status" "${made[*]}"
}
check "a file alone: its frames in the output folder, whatever its name, its sheet and animation named after it" \
    "0 1.bmp 2.bmp 3.bmp 4.bmp 5.bmp 6.bmp 7.bmp 8.bmp; 0 x.json x.png; 0 x.gif; " \
    "$(alone frames hostile/..bam)$(alone sheet --sheet hostile/x.bam)$(alone gif -f gif hostile/x.bam)"
run -o alone/refused --sheet hostile/..bam
check "a file alone whose name cannot be a sheet's: refused, nothing made" \
    "1 hostile/..bam: its name cannot be a folder name no" "$status $err $([ -e alone/refused ] && echo yes || echo no)"
cp "$sample" meeting/Ball.bam
cp "$sample" meeting/ball.BAM
run -o parent/meeting meeting
check "names equal but for case meet on every system: nothing written" \
    "2 tirvane-cli: meeting${sep}Ball.bam and meeting${sep}ball.BAM would both be written to ball no" \
    "$status $err $([ -e parent/meeting ] && echo yes || echo no)"

# The animations' encoders are the same code everywhere: the same bytes on
# Linux and under Wine (the web module's are compared with Linux's).
run -q -f gif -t -o animated walk.bam
run -q -f apng -t -o animated walk.bam
check "the sample's GIF and animated PNG, byte for byte on every system" \
    "3eb434e5e47cd08039893b285f241d8eddb4e20c19ec48080d588154d1279451 4e0a54d47c549a63040eeb7f30e5ff285e9923a6d7ac3146bee002c20f36fc8f" \
    "$(cd animated && sha256sum walk.gif walk.png | cut -d' ' -f1 | xargs)"

if [ -n "$runner" ]; then
    finish
    exit
fi

run -q -o quiet walk.bam sprites
check "quiet: no summary" "0:" "$status:$out"

HOME=$work/home run --list -o listed walk.bam cut.bam
check "list: status" 1 "$status"
check "list: header, frames up to the failure, the failure" \
    "cut.bam: 8 frames, frame entries at 24, palette at 120
  frame 1: 31 x 25, data at 1144
  failed: Versuch hinter dem Dateiende zu lesen." "$(tail -n 3 <<<"$out")"
check "list: the first file in full" 9 "$(grep -c -e '^walk.bam: 8 frames' -e '^  frame' <<<"${out%%cut.bam:*}")"
check "list writes nothing, not even a folder" "no" "$([ -e listed ] || [ -e home ] && echo yes || echo no)"

run --list --json walk.bam missing.bam
check "json: status" 1 "$status"
check "json: the fields of each file, a failure with its meaning" \
    "walk.bam 8 120 24 8 [1, 31, 25, 1144] None None | missing.bam None None None 0 Datei nicht gefunden. The file was not found." \
    "$(python3 -c '
import json, sys
print(" | ".join(" ".join(str(x) for x in [f["file"], f["frameCount"], f["paletteOffset"], f["frameEntriesOffset"],
      len(f["frames"])] + ([[v for v in f["frames"][0].values()]] if f["frames"] else []) + [f["error"], f["meaning"]])
      for f in json.load(sys.stdin)))' <<<"$out")"

# The progress line only on a terminal, rewritten in place and cleared at the end.
script -q -e -c "$cli -o $work/tty walk.bam sprites 2>&1 >/dev/null" /dev/null >"$work/tty.out"
check "progress on a terminal" "yes" "$(grep -q $'\r3/3 files, 24 written, 0.1 MB' "$work/tty.out" && echo yes)"
check "progress is cleared" "yes" "$(tail -c 1 "$work/tty.out" | grep -q $'\r' && echo yes)"
finish
