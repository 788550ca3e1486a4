#!/usr/bin/env bash
# The packages as a user gets them: the .deb installed with apt-get, used
# (its thumbnails made by the desktops' own services) and removed again;
# lintian; the 64-bit MSI installed under Wine in a throwaway prefix, used
# and uninstalled; the 32-bit MSI's tables read.
# Usage: package_test.sh PACKAGES_DIR SAMPLE MAKEBAM   (as root)
set -u
packages=$1 sample=$2 makebam=$3
work=$(mktemp -d)
source "$(dirname "$0")/../lib/check.sh"
# No menu entries on this machine for the programs installed in the prefix.
export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wine=/usr/lib/wine/wine64
trap '/usr/lib/wine/wineserver -k 2>/dev/null; rm -rf "$work"' EXIT
deb=$(ls "$packages"/tirvane_*_amd64.deb)
version=$(dpkg-deb -f "$deb" Version)

# The .deb, from installing to removing.
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null 2>&1
check "the .deb installs" "install ok installed" "$(dpkg-query -W -f='${Status}' tirvane 2>/dev/null)"
installed=$(dpkg -L tirvane | while read -r path; do [ -f "$path" ] && echo "$path"; done)
check "/usr/bin/tirvane-cli extracts the sample" "8 bitmaps written to $work/deb" \
    "$(/usr/bin/tirvane-cli -o "$work/deb" "$sample")"
check "its version is the package's" "$version" "$(/usr/bin/tirvane-cli --version | awk '{print $NF}')"
check "/usr/bin/tirvane finds every library" "0" "$(ldd /usr/bin/tirvane | grep -c 'not found')"
check "the binaries are stripped" "0" "$(file /usr/bin/tirvane /usr/bin/tirvane-cli | grep -c 'not stripped')"
check "the desktop entry is valid" "" "$(desktop-file-validate /usr/share/applications/tirvane.desktop 2>&1)"
check "man finds both pages" "2" "$(man -w tirvane tirvane-cli 2>/dev/null | grep -c '\.1\.gz$')"
check "bash completion" "yes" "$([ -f /usr/share/bash-completion/completions/tirvane-cli ] && echo yes)"
check "the web page, named in the manual" "yes 1" "$([ -s /usr/share/tirvane/tirvane.html ] && echo yes) \
$(man tirvane 2>/dev/null | grep -c /usr/share/tirvane/tirvane.html)"
# The file managers' view: the type, and the thumbnails.
type_of() { gio info -a standard::content-type "$1" 2>/dev/null | sed -n 's/^ *standard::content-type: //p'; }
cp "$sample" "$work/ball.bam"
cp "$sample" "$work/BALL.BAM"
check "gio: a .bam file is of our type, in any case" "image/x-bam image/x-bam" \
    "$(type_of "$work/ball.bam") $(type_of "$work/BALL.BAM")"
/usr/bin/python3 "$(dirname "$0")/thumbnails_test.py" "$makebam" "$sample" >"$work/thumbnails" 2>&1
check "the thumbnails, by GNOME's factory and tumbler" "" "$(grep -v '^ok ' "$work/thumbnails" | grep -v ' 0 failed$')"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq tirvane >/dev/null 2>&1
check "after removal a .bam file is of our type no more" "no" \
    "$([ "$(type_of "$work/ball.bam")" == image/x-bam ] && echo yes || echo no)"
left=$(for path in $installed; do [ -e "$path" ] && echo "$path"; done)
check "apt-get remove takes every file away" "" "$left"
check "lintian reports no error" "0: " "$(lintian "$deb" >"$work/lintian" 2>&1; echo "$?: $(grep '^E:' "$work/lintian")")"

# The zips.
for arch in i686 x64; do
    check "the $arch zip: the programs, their texts and the web page" \
        "LICENSE.txt README.txt tirvane-cli.exe tirvane.exe tirvane.html" \
        "$(python3 -m zipfile -l "$packages/tirvane-$version-windows-$arch.zip" | awk 'NR > 1 {sub(/.*\//, "", $1); if ($1) print $1}' | sort | xargs)"
done

# The 64-bit MSI under Wine.
msi=$packages/tirvane-$version-windows-x64.msi
# A copy of the prefix scripts/test made first, or a new one.
if [ -d "${TIRVANE_WINE_TEMPLATE:-}" ]; then
    cp -a "$TIRVANE_WINE_TEMPLATE" "$WINEPREFIX"
else
    timeout 900 "$wine" wineboot --init >/dev/null 2>&1
fi
"$wine" msiexec /i "$msi" /qn >/dev/null 2>&1
/usr/lib/wine/wineserver -w
programs="$WINEPREFIX/drive_c/Program Files/tirvane"
# Wine keeps the Start menu in the user's profile.
shortcut="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/tirvane.lnk"
check "the MSI installs both programs in Program Files\\tirvane" "LICENSE.txt README.txt tirvane-cli.exe tirvane.exe" \
    "$(cd "$programs" 2>/dev/null && echo *)"
check "its Start menu shortcut" "yes" "$([ -f "$shortcut" ] && echo yes)"
check "tirvane-cli.exe from Program Files extracts the sample" "8" \
    "$(cd "$work" && "$wine" "C:\\Program Files\\tirvane\\tirvane-cli.exe" -q -o msi ball.bam >/dev/null 2>&1; ls msi | wc -l)"
# A key's default value in HKEY_CLASSES_ROOT, as Explorer reads the type's name.
class_value() { "$wine" reg query "HKCR\\$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/.*REG_SZ *//p'; }
check "Explorer names the .bam type" "tirvane.bam: BAM animation" "$(class_value .bam): $(class_value tirvane.bam)"
"$wine" msiexec /x "$msi" /qn >/dev/null 2>&1
/usr/lib/wine/wineserver -w
check "uninstalling leaves nothing" "no" "$([ -e "$programs" ] || [ -e "$shortcut" ] && echo yes || echo no)"
check "nor the .bam type" ": " "$(class_value .bam): $(class_value tirvane.bam)"

# The 32-bit MSI's tables.
msi=$packages/tirvane-$version-windows-i686.msi
check "32-bit MSI: into Program Files (x86)" "INSTALLDIR ProgramFilesFolder tirvane" \
    "$(msiinfo export "$msi" Directory | tr -d '\r' | awk -F'\t' '$1 == "INSTALLDIR" {print $1, $2, $3}')"
check "32-bit MSI: both programs" "tirvane-cli.exe tirvane.exe" \
    "$(msiinfo export "$msi" File | tr -d '\r' | awk -F'\t' 'NR > 3 {print $3}' | grep exe | sort | xargs)"
check "32-bit MSI: the shortcut" "tirvane [INSTALLDIR]tirvane.exe" \
    "$(msiinfo export "$msi" Shortcut | tr -d '\r' | awk -F'\t' 'NR > 3 {print $3, $5}')"
check "32-bit MSI: the .bam type named, in HKEY_CLASSES_ROOT" ".bam:Content Type=image/x-bam .bam=tirvane.bam tirvane.bam=BAM animation" \
    "$(msiinfo export "$msi" Registry | tr -d '\r' | awk -F'\t' 'NR > 3 && $2 == 0 {print $3 ($4 == "" ? "" : ":" $4) "=" $5}' | sort | paste -sd' ')"
check "32-bit MSI: a newer version replaces it" "yes" \
    "$(msiinfo export "$msi" InstallExecuteSequence | grep -q RemoveExistingProducts && echo yes)"
check "32-bit MSI: a 32-bit package" "Intel;1033" "$(msiinfo suminfo "$msi" | sed -n 's/^Template: //p' | tr -d '\r')"
finish
