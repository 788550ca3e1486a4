#!/usr/bin/env bash
# The Wine prefix that every test of a Windows suite shares: made once at the
# start and removed at the end. A new prefix takes minutes; a copy of the
# one scripts/test makes first (TIRVANE_WINE_TEMPLATE), a second.
# Usage: wine-prefix.sh make|remove PROCESSOR   (WINEPREFIX names the prefix)
set -u
action=$1 processor=$2
source "$(dirname "$0")/wine-environment.sh"
export WINEDEBUG=-all
# No offers to download the .NET and HTML engines, which nothing here needs.
export WINEDLLOVERRIDES="mscoree,mshtml="

cannot() {
    echo "The $processor Windows tests cannot run: $1." >&2
    exit 1
}

if [ "$action" == remove ]; then
    /usr/lib/wine/wineserver -k 2>/dev/null
    rm -rf "$WINEPREFIX"
    exit 0
fi

[ -x /usr/lib/wine/wine64 ] || cannot "wine64 is not installed"
if [ "$processor" == i686 ]; then
    binfmt=/proc/sys/fs/binfmt_misc/qemu-i386
    [ -x /usr/lib/wine/wine ] || cannot "the 32-bit Wine (wine32:i386) is not installed; scripts/test installs it"
    [ "$(head -n 1 "$binfmt" 2>/dev/null)" == enabled ] ||
        cannot "no qemu-i386 handler is enabled in /proc/sys/fs/binfmt_misc to run i386 code; scripts/test registers one as root"
fi
/usr/lib/wine/wineserver -k 2>/dev/null
rm -rf "$WINEPREFIX"
if [ -d "${TIRVANE_WINE_TEMPLATE:-}" ]; then
    cp -a "$TIRVANE_WINE_TEMPLATE" "$WINEPREFIX" || cannot "the prefix could not be copied from $TIRVANE_WINE_TEMPLATE"
    exit 0
fi
timeout 900 /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1 || cannot "wineboot could not make the prefix $WINEPREFIX"
# Wine's own services end with the boot, so none of them holds on to a display.
/usr/lib/wine/wineserver -w
