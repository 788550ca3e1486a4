#!/usr/bin/env bash
# The built window program on a virtual X display, used as a person would:
# click the button, type a path into the dialog, press Return, find the
# bitmaps; then a cut-short file and its message box.
# Usage: window_e2e.sh TIRVANE MAKEBAM SAMPLES [SCREENSHOT_DIR]
set -u
tirvane=$1 makebam=$2 samples=$3 screenshots=${4:-}
source "$(dirname "$0")/../lib/desktop.sh"
export HOME=$work/home
mkdir -p "$HOME"

# Types a path into the open-file dialog and presses Return, twice if the
# name field's completer took the first one.
choose_file() {
    local dialog
    dialog=$(window_named Open) || { echo "no dialog"; return 1; }
    xdotool windowfocus --sync "$dialog"
    sleep 0.3
    xdotool type --delay 10 "$1"
    sleep 0.3
    xdotool key Return
    sleep 0.5
    visible_window Open >/dev/null && xdotool key Return
    return 0
}

"$makebam" "$samples/bouncing-ball.txt" "$work/ball.bam"
head -c 1100 "$work/ball.bam" >"$work/cut.bam"

"$tirvane" >/dev/null 2>&1 &
pids+=($!)
window=$(window_named TIRVANE) || { echo "FAILED: no window"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$window")"
check "window position" "192,107" "$X,$Y"
check "window size" "145x90" "${WIDTH}x$HEIGHT"
screenshot "$window" window-linux.png

# The button's middle: (32 + 75 / 2, 16 + 25 / 2) inside the window.
xdotool mousemove --window "$window" 69 28 click 1
choose_file "$work/ball.bam"
workdir=$HOME/Windows/Desktop/WorkDir
eventually test -f "$workdir/8.bmp"
check "bitmaps of the chosen file" "1.bmp 2.bmp 3.bmp 4.bmp 5.bmp 6.bmp 7.bmp 8.bmp" "$(cd "$workdir" 2>/dev/null && ls | sort -n | xargs)"

xdotool mousemove --window "$window" 69 28 click 1
choose_file "$work/cut.bam"
box=$(window_named tirvane) || box=
check "a message box captioned with the title" "tirvane" "$( [ -n "$box" ] && xdotool getwindowname "$box")"
if [ -n "$box" ]; then
    screenshot "$box" message-linux.png
    xdotool windowfocus --sync "$box"
    xdotool key Return
    for _ in $(seq 50); do visible_window tirvane >/dev/null || break; sleep 0.1; done
    check "the message box closes with Return" "closed" "$(visible_window tirvane >/dev/null && echo open || echo closed)"
fi
check "the window stays" "TIRVANE" "$(xdotool getwindowname "$window" 2>/dev/null)"

finish
