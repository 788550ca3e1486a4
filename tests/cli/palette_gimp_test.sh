#!/usr/bin/env bash
# tirvane-cli --palette gpl as GIMP takes it: put in GIMP's palette folder,
# GIMP (batch mode, no display) finds it by the name it carries and reads
# 256 colours, each the one the hex list says.
# Usage: palette_gimp_test.sh CLI SAMPLE
set -u
cli=$1 sample=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../lib/check.sh"

"$cli" -q --palette gpl,hex -o "$work/out" "$sample"
name=$(basename "$sample" .bam)
palettes="$work/home/.config/GIMP/2.10/palettes"
mkdir -p "$palettes" && cp "$work/out/$name.gpl" "$palettes/"
# Each colour as Script-Fu lists it, "(r g b)", after the count.
HOME="$work/home" timeout 300 gimp -i -f -b "(let* ((name \"$name\") (count (car (gimp-palette-get-info name)))
    (port (open-output-file \"$work/read\"))) (display count port)
    (let loop ((i 0)) (when (< i count) (display \" \" port) (display (car (gimp-palette-entry-get-color name i)) port)
                                      (loop (+ i 1)))) (close-output-port port))" -b '(gimp-quit 0)' >/dev/null 2>&1
expected="256 $(while read -r hex; do printf '(%d %d %d) ' "0x${hex:0:2}" "0x${hex:2:2}" "0x${hex:4:2}"; done <"$work/out/$name.hex")"
check "GIMP finds the palette by its name and reads its 256 colours" "${expected% }" "$(cat "$work/read" 2>/dev/null)"
finish
