#!/usr/bin/env bash
# Runs a Windows program under Wine: the emulator for tests of the
# cross-built programs. 64-bit programs run natively; Wine hands a 32-bit one
# to its 32-bit loader, whose i386 code runs on QEMU's emulated processor.
# The prefix is WINEPREFIX, which the test suite makes once (wine-prefix.sh).
source "$(dirname "$0")/wine-environment.sh"
export WINEDEBUG=${WINEDEBUG:--all}
export WINEPREFIX=${WINEPREFIX:?the tests set WINEPREFIX to the prefix of their suite}
exec /usr/lib/wine/wine64 "$@"
