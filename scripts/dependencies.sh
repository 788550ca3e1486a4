# shellcheck shell=bash disable=SC2034  # the lists are the sourcing scripts'
# Sourced by the scripts: installs the Debian packages a step needs, when missing.
source "$(dirname "${BASH_SOURCE[0]}")/../cmake/wine-environment.sh"

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_packages() {
    local missing=()
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing ${missing[*]}"
    as_root apt-get update -qq
    DEBIAN_FRONTEND=noninteractive as_root apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
}

BUILD_PACKAGES=(cmake ninja-build g++ make pkg-config qt6-base-dev libcli11-dev nlohmann-json3-dev libspng-dev zlib1g-dev)
TEST_PACKAGES=(libgtest-dev xvfb xdotool file python3 python3-pil time unzip godot3 gimp)
LINT_PACKAGES=(clang-format clang-tidy clang git shellcheck)

# The npm packages that DIR/package-lock.json pins, and npm itself when
# missing; installed anew whenever the lock changed since.
install_npm_packages() {  # install_npm_packages DIR
    command -v npm >/dev/null || install_packages nodejs npm
    cmp -s "$1/package-lock.json" "$1/node_modules/.installed-lock.json" && return
    npm ci --prefix "$1" --no-audit --no-fund
    cp "$1/package-lock.json" "$1/node_modules/.installed-lock.json"
}
# The browser tests: Debian's Chromium, driven through puppeteer-core.
install_browser_tests() {
    install_packages chromium
    install_npm_packages tests/browser
}
# The module and page: Debian's emscripten, and fflate.
install_web_build() {
    install_packages cmake ninja-build emscripten
    install_npm_packages web
}
WINDOWS_PACKAGES=(g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix libz-mingw-w64-dev googletest wine64 binutils icoutils)

# The 32-bit Windows programs run under Debian's 32-bit Wine. This machine's
# kernel may execute no i386 code, so QEMU's user-mode emulator is registered
# to run it. Idempotent. Returns non-zero after one sentence naming the step
# that the machine refused.
prepare_32bit_wine() {
    local binfmt=/proc/sys/fs/binfmt_misc
    # The standard i386 ELF header: class 32-bit, little-endian, type
    # executable or shared object, machine 3.
    local magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
    local mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
    refused() { echo "The 32-bit Windows tests cannot run: $1." >&2; return 1; }

    dpkg --print-foreign-architectures | grep -qx i386 ||
        as_root dpkg --add-architecture i386 || refused "dpkg would not add the i386 architecture" || return 1
    install_packages qemu-user-static || refused "qemu-user-static did not install" || return 1
    if [ ! -e "$binfmt/register" ]; then
        as_root mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null ||
            refused "binfmt_misc could not be mounted at $binfmt (a container without that right?)" || return 1
    fi
    # Flag F opens the emulator now, so that it also serves inside other mount namespaces.
    if [ ! -e "$binfmt/qemu-i386" ] && [ ! -e "$binfmt/i386" ]; then
        printf ':qemu-i386:M::%s:%s:/usr/bin/qemu-i386-static:F\n' "$magic" "$mask" |
            as_root tee "$binfmt/register" >/dev/null 2>&1 ||
            refused "the kernel refused to register the qemu-i386 handler in $binfmt" || return 1
    fi
    # Registered before Wine comes, so that the i386 packages' own set-up runs too.
    install_packages wine64 wine32:i386 || refused "wine32:i386 did not install" || return 1
}
# To make the packages, and to check them: the desktop's own MIME database,
# GNOME's thumbnail factory (its sandbox) and tumbler on a D-Bus of their own.
PACKAGE_PACKAGES=(dpkg-dev wixl msitools lintian desktop-file-utils man-db file shared-mime-info libglib2.0-bin
    gir1.2-gnomedesktop-3.0 bubblewrap python3-gi tumbler dbus-daemon)

# A Wine prefix as every Windows test starts from, made once into TEMPLATE
# (minutes: Wine sets up its 32-bit side on the emulated processor too) for
# the suites to copy (wine-prefix.sh, the packages' test) in a second. No
# offers to download the .NET and HTML engines, which nothing here needs, and
# no menu entries on this machine for what is installed in a copy.
make_wine_template() {  # make_wine_template TEMPLATE
    local template=$1
    rm -rf "$template"
    WINEPREFIX=$template WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d" timeout 900 \
        /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1 || { rm -rf "$template"; return 1; }
    # Wine's own services end with the boot, so none of them holds on to a display.
    WINEPREFIX=$template /usr/lib/wine/wineserver -w
}

# Starts one of Wine's own 32-bit programs (cmd, told to exit with 3) in a
# copy PREFIX of the prefix TEMPLATE, with a time limit. On some machines the
# emulated processor cannot start any 32-bit Windows program, Wine's own
# included; then this prints Wine's own words in one line and returns
# non-zero. Takes minutes.
probe_32bit_wine() {  # probe_32bit_wine TEMPLATE PREFIX
    local template=$1 prefix=$2 said status
    [ -x /usr/lib/wine/wine ] || { echo "the 32-bit Wine (wine32:i386) is not installed"; return 1; }
    [ -d "$template" ] || { echo "wineboot could not make a prefix"; return 1; }
    cp -a "$template" "$prefix"
    status=0
    said=$(WINEPREFIX=$prefix timeout 600 /usr/lib/wine/wine cmd /c exit 3 2>&1 >/dev/null) || status=$?
    WINEPREFIX=$prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
    [ "$status" -eq 3 ] && return 0
    [ "$status" -eq 124 ] && { echo "cmd.exe did not end within 600 s"; return 1; }
    # Its first error, or else the last thing it said.
    grep -m 1 -E 'err:|wine:|could not' <<<"$said" || tail -n 1 <<<"${said:-cmd.exe ended with status $status}"
    return 1
}
