#!/usr/bin/env bash
# The usage that README.md and docs/cli.md show is tirvane-cli --help's own,
# as it prints it for a user whose home is /home/ann: they cannot drift apart.
# Every sentence that refuses a command line stands in docs/cli.md's list.
# Usage: usage_test.sh CLI README DOC...
set -u
cli=$1
shift
source "$(dirname "$0")/../lib/check.sh"
help=$(HOME=/home/ann "$cli" --help)
for document in "$@"; do
    # The block after the marker, between its fences.
    shown=$(awk '/^<!-- tirvane-cli --help/ { marked = 1; next }
                 marked && /^```/ { if (inside) exit; inside = 1; next }
                 inside { print }' "$document")
    check "$(basename "$document"): the usage is tirvane-cli --help's" "$help" "$shown"
done
# The first line of tirvane-cli's refusal of each command line, in backticks
# in docs/cli.md.
cli_doc=${*: -1}
while read -r options; do
    said=$(eval "\"\$cli\" $options -o /nonexistent/never x.bam" 2>&1 >/dev/null | head -n 1)
    said=${said#tirvane-cli: }
    listed=no
    grep -qF -- "\`$said\`" "$cli_doc" && listed=yes
    check "$(basename "$cli_doc") lists the refusal of $options: $said" yes "$listed"
done <<'CASES'
-f webp
--sheet --atlas Godot
-t
--sheet -f gif
--sheet --list
--list -f png
--json
--padding 1
--atlas hash
--extrude 1
--pot
--opaque
--sheet --opaque -t
-f png --fps 5
--sheet --padding x
--sheet --extrude 17
-f gif --fps 0
-j 0
--sheet --canvas
-f gif --canvas
--layout grid
--sheet --layout Grid
--columns 2
--sheet --columns 2
--sheet --layout grid --columns 0
--sheet --layout grid --pot
--max-size 1024
--sheet --max-size 63
--list --scale 2
-f gif --scale 9
--scale 2 --scale 2
--frobnicate
--palette gpl,png
--list --palette gpl
CASES
finish
