#!/usr/bin/env bash
# Sprite sheets loaded by real consumers: PixiJS in headless Chromium reads
# each atlas and cuts the sheet into textures, which must hold the pixels of
# each frame's own PNG picture; then every atlas format in its engine's own
# code, each frame where the GIF shows it. The packages are those of
# tests/browser's package-lock.json, which scripts/test installs.
# Usage: sheet_browser_test.sh CLI MAKEBAM SAMPLES
set -u
cli=$1 makebam=$2 samples=$3
browser=$(cd "$(dirname "$0")/../browser" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../lib/check.sh"

# The sample, and the sample twice over: sixteen frames, each alike with another.
cp "$samples/bouncing-ball.bam" "$work/ball.bam"
{ cat "$samples/bouncing-ball.txt"; sed -n '/^frame/,$p' "$samples/bouncing-ball.txt"; } >"$work/twice.txt"
"$makebam" "$work/twice.txt" "$work/twice.bam" || exit 1

loaded() {  # loaded NAME OPTIONS...: what PixiJS makes of NAME's sheet
    local name=$1 transparent=(-t)
    shift
    [[ " $* " == *" --opaque "* ]] && transparent=()
    rm -rf "$work/page" && mkdir "$work/page"
    "$cli" -q --sheet "$@" -o "$work/page" "$work/$name.bam" &&
        "$cli" -q -f png "${transparent[@]}" -o "$work/page/frames" "$work/$name.bam" || return
    node "$browser/sheet_pixi.mjs" "$work/page" "$name"
}
every_frame() { printf '{"frames":[%s],"animation":%s,"errors":[]}' "$(yes true | head -n "$1" | paste -sd,)" "$1"; }

check "the sample, see-through by default: every texture its frame's picture, an animation of 8, no error" \
    "$(every_frame 8)" "$(loaded ball)"
check "frames alike, no padding, opaque: the same" "$(every_frame 16)" "$(loaded twice --padding 0 --opaque)"

# Frames of sizes that differ by odd and even amounts, one of no pixels, two
# alike: the canvas is 6 x 5, and each frame's place on it is lost unless the
# atlas keeps it.
cat >"$work/steps.txt" <<'EOF'
colour a 200 10 20
colour b 30 180 40
colour c 50 60 170
frame
abcab
b...c
cabca
frame
ab
.c
ca
bb
frame
frame
c
frame
abcabc
b....a
c.ab.b
b....c
cbacba
frame
ab
.c
ca
bb
EOF
"$makebam" "$work/steps.txt" "$work/steps.bam" || exit 1
engines="$work/engines"
mkdir -p "$engines"
"$cli" -q -f gif -t --fps 12 -o "$engines" "$work/steps.bam" || exit 1
for atlas in hash aseprite godot libgdx; do
    "$cli" -q --sheet -t --atlas "$atlas" --fps 12 --extrude 1 --pot -o "$engines/$atlas" "$work/steps.bam" || exit 1
done
"$cli" -q --sheet -t --layout grid --extrude 1 --padding 2 -o "$engines/grid" "$work/steps.bam" || exit 1
for atlas in hash libgdx; do
    "$cli" -q --sheet -t --atlas "$atlas" --max-size 64 --padding 40 -o "$engines/several-$atlas" "$work/steps.bam" ||
        exit 1
done
echo "== every atlas in its engine"
node "$browser/sheet_engines.mjs" "$engines" steps 12 1 2 || failures=$((failures + 1))
finish
