#!/usr/bin/env bash
# The usage that README.md and docs/cli.md show is tirvane-cli --help's own,
# as it prints it for a user whose home is /home/ann: they cannot drift apart.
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
finish
