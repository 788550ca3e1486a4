#!/usr/bin/env bash
# A cross-built Windows program as Windows would take it: the right kind of
# executable, nothing to load beyond Windows' own libraries, its manifest with
# the execution level it must ask for ("none" for a program Windows is to
# virtualize), its version, and for the window program its icon MAINICON.
# Usage: check_windows_executable.sh EXE KIND LEVEL   (KIND as `file` names it)
set -u
exe=$1 kind=$2 level=$3
source "$(dirname "$0")/../lib/check.sh"

check "kind of executable" "$kind" "$(file -b "$exe" | sed 's/, [0-9]* sections$//')"
system=" advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll user32.dll "
for dll in $(objdump -p "$exe" | awk '/DLL Name:/ {print tolower($3)}'); do
    check "imports only Windows' own $dll" "yes" "$([[ $system == *" $dll "* ]] && echo yes || echo no)"
done

manifest=$(wrestool --extract --raw --type=24 "$exe")
check "manifest with the common controls" "1" "$(grep -c 'name="Microsoft.Windows.Common-Controls"' <<<"$manifest")"
requested=$(grep -o 'requestedExecutionLevel level="[A-Za-z]*"' <<<"$manifest" | cut -d'"' -f2)
check "execution level" "$level" "${requested:-none}"
check "version" "1" "$(wrestool --list --type=16 "$exe" | grep -c .)"
if [[ $(basename "$exe") == tirvane.exe ]]; then
    check "icon MAINICON" "1" "$(wrestool --list --type=14 --name=MAINICON "$exe" | grep -c .)"
fi
finish
