# shellcheck shell=bash
# Sourced by the end-to-end tests of the window: a virtual X display and the
# few moves a person makes on it. Sets work (a temporary directory) and
# DISPLAY; the caller adds the processes it starts to pids.
source "$(dirname "${BASH_SOURCE[0]}")/check.sh"
work=$(mktemp -d)
pids=()
cleanup() {
    kill "${pids[@]}" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Waits up to SECONDS_TO_WAIT seconds (default 60) for a command to succeed.
# A generous deadline: it is reached only when the test fails anyway, and a
# loaded machine (another test beside this one) may take a while to show a window.
eventually() {
    local tries=$((${SECONDS_TO_WAIT:-60} * 10))
    for _ in $(seq "$tries"); do "$@" && return 0; sleep 0.1; done
    return 1
}

# The visible window of exactly this title (xdotool's search ignores case).
visible_window() {
    for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        [ "$(xdotool getwindowname "$id" 2>/dev/null)" == "$1" ] && { echo "$id"; return 0; }
    done
    return 1
}

window_named() {
    eventually visible_window "$1"
}

screenshot() {  # screenshot WINDOW FILE, when a folder for them was given
    [ -n "${screenshots:-}" ] && import -window "$1" "$screenshots/$2"
    return 0
}

# Xvfb picks a free display number and writes it to the file.
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
eventually test -s "$work/display" || { echo "Xvfb did not start"; exit 1; }
DISPLAY=:$(cat "$work/display")
export DISPLAY
