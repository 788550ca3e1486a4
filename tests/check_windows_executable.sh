#!/usr/bin/env bash
# A cross-built Windows program as Windows would take it: the right kind of
# executable, nothing to load beyond Windows' own libraries, and, for the
# window program, its icon MAINICON and its manifest.
# Usage: check_windows_executable.sh EXE KIND   (KIND as `file` names it)
set -u
exe=$1 kind=$2
source "$(dirname "$0")/lib/check.sh"

check "kind of executable" "$kind" "$(file -b "$exe" | sed 's/, [0-9]* sections$//')"
system=" advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll user32.dll "
for dll in $(objdump -p "$exe" | awk '/DLL Name:/ {print tolower($3)}'); do
    check "imports only Windows' own $dll" "yes" "$([[ $system == *" $dll "* ]] && echo yes || echo no)"
done
if [[ $(basename "$exe") == tirvane.exe ]]; then
    resources=$(mktemp)
    objcopy -O binary --only-section=.rsrc "$exe" "$resources"
    # Resource names are stored in UTF-16.
    check "icon MAINICON" "1" "$(LC_ALL=C grep -c -a -P 'M\x00A\x00I\x00N\x00I\x00C\x00O\x00N\x00' "$resources")"
    check "manifest" "1" "$(LC_ALL=C grep -c -a 'Microsoft.Windows.Common-Controls' "$resources")"
    check "version" "1" "$(LC_ALL=C grep -c -a -P 'V\x00S\x00_\x00V\x00E\x00R\x00S\x00I\x00O\x00N' "$resources")"
    rm -f "$resources"
fi
finish
