#!/usr/bin/env bash
# The 64-bit Windows program under Wine on a virtual X display, in a new Wine
# prefix: click the button, type the file's Windows path into the common
# dialog, press Return, find the bitmaps in C:\Windows\Desktop\WorkDir; then a
# cut-short file and its message box.
# Usage: window_wine_e2e.sh TIRVANE_EXE SAMPLES [SCREENSHOT_DIR]
set -u
tirvane=$1 samples=$2 screenshots=${3:-}
source "$(dirname "$0")/lib/desktop.sh"
wine=/usr/lib/wine/wine64
export WINEPREFIX=$work/wineprefix WINEDEBUG=-all
# No offers to download the .NET and HTML engines, which nothing here needs.
export WINEDLLOVERRIDES="mscoree,mshtml="

# Types a path into the open-file dialog and presses Return.
choose_file() {
    local dialog
    dialog=$(window_named Open) || { echo "no dialog"; return 1; }
    xdotool windowfocus --sync "$dialog"
    sleep 0.5
    # Wine shows the Unix file system as drive Z:.
    xdotool type --delay 10 "Z:${1//\//\\}"
    sleep 0.3
    xdotool key Return
}

cp "$samples/bouncing-ball.bam" "$work/ball.bam"
head -c 1100 "$work/ball.bam" >"$work/cut.bam"

timeout 300 "$wine" wineboot --init >/dev/null 2>&1
"$wine" "$tirvane" >/dev/null 2>&1 &
pids+=($!)
window=$(SECONDS_TO_WAIT=60 window_named TIRVANE) || { echo "FAILED: no window"; exit 1; }
sleep 1
screenshot "$window" window-windows.png

# The button's middle, inside the window's client area.
xdotool mousemove --window "$window" 69 28 click 1
choose_file "$work/ball.bam"
workdir=$WINEPREFIX/drive_c/windows/Desktop/WorkDir
eventually test -f "$workdir/8.bmp"
check "bitmaps in C:\\Windows\\Desktop\\WorkDir" "1.bmp 2.bmp 3.bmp 4.bmp 5.bmp 6.bmp 7.bmp 8.bmp" \
    "$(cd "$workdir" 2>/dev/null && ls | sort -n | xargs)"

xdotool mousemove --window "$window" 69 28 click 1
choose_file "$work/cut.bam"
box=$(window_named tirvane) || box=
check "a message box captioned with the title" "tirvane" "$( [ -n "$box" ] && xdotool getwindowname "$box")"
if [ -n "$box" ]; then
    sleep 0.5
    screenshot "$box" message-windows.png
    xdotool windowfocus --sync "$box"
    xdotool key Return
    for _ in $(seq 50); do visible_window tirvane >/dev/null || break; sleep 0.1; done
    check "the message box closes with Return" "closed" "$(visible_window tirvane >/dev/null && echo open || echo closed)"
fi
check "the window stays" "TIRVANE" "$(xdotool getwindowname "$window" 2>/dev/null)"
/usr/lib/wine/wineserver -k 2>/dev/null
finish
