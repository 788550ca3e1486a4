#!/usr/bin/env bash
# Runs a 64-bit Windows program under Wine: the emulator for tests of the
# cross-built programs. The prefix is WINEPREFIX, by default one in /tmp of
# this user's own, made on first use.
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:-/tmp/tirvane-wine-$(id -u)}
exec /usr/lib/wine/wine64 "$@"
