#!/usr/bin/env bash
# The Windows program under Wine on a virtual X display, used as a person
# would: the window at its place, the dialog with its two filter choices, a
# cancel that touches nothing, the keys that press the button, a typed path
# whose bitmaps land in the prefix's C:\Windows\Desktop\WorkDir, then a
# cut-short file and its message box.
# Wine's traces tell what the program asked Windows for and what the dialog
# and the message box show. The prefix is the suite's WINEPREFIX.
# Usage: window_wine_e2e.sh RUNNER TIRVANE_EXE SAMPLES [SCREENSHOT_DIR]
set -u
runner=$1 tirvane=$2 samples=$3 screenshots=${4:-}
source "$(dirname "$0")/lib/desktop.sh"
# A 32-bit program on the emulated processor takes a minute to start, and
# its dialog many seconds to open.
export SECONDS_TO_WAIT=300
trace=$work/trace
workdir=$WINEPREFIX/drive_c/windows/Desktop/WorkDir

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

click_button() {
    xdotool mousemove --window "$window" 69 28 click 1  # its middle, inside the client area
}

traced() {  # traced PATTERN: the first line of Wine's trace that holds it
    eventually grep -q -F "$1" "$trace" && grep -m 1 -F "$1" "$trace"
}

cp "$samples/bouncing-ball.bam" "$work/ball.bam"
head -c 1100 "$work/ball.bam" >"$work/cut.bam"
rm -rf "$workdir"
# Wine's desktop process, once started by an earlier test without a
# display, would keep every window of this prefix off this one.
/usr/lib/wine/wineserver -w

WINEDEBUG=+win,+listbox,+msgbox "$runner" "$tirvane" >/dev/null 2>"$trace" &
pids+=($!)
window=$(window_named TIRVANE) || { echo "FAILED: no window"; exit 1; }
sleep 1
screenshot "$window" window-windows.png
check "the window asked for at (192, 107), 145 x 90" "yes" \
    "$(traced 'L"TIRVANE" L"TForm1"' | grep -q ' 192,107 145x90 ' && echo yes)"

click_button
dialog=$(window_named Open) || dialog=
check "the dialog opens" "yes" "$([ -n "$dialog" ] && echo yes)"
check "its first filter choice" "yes" "$(traced 'added item 0 L"BAM Files (*.bam)"' >/dev/null && echo yes)"
check "its second filter choice" "yes" "$(traced 'added item 1 L"All Files (*.*)"' >/dev/null && echo yes)"
xdotool windowfocus --sync "$dialog" 2>/dev/null
xdotool key Escape
for _ in $(seq 100); do visible_window Open >/dev/null || break; sleep 0.1; done
check "cancel closes the dialog" "closed" "$(visible_window Open >/dev/null && echo open || echo closed)"
check "cancel leaves the disk untouched" "absent" "$([ -e "$workdir" ] && echo present || echo absent)"

# The keyboard: Return, the keypad's Enter and Space each press the button
# with the focus, and after Escape closes the dialog the focus is on it again.
press_expecting_dialog() {  # press_expecting_dialog KEY WHEN
    xdotool key "$1"
    local dialog
    dialog=$(window_named Open) || dialog=
    check "$1 $2 opens the dialog" "yes" "$([ -n "$dialog" ] && echo yes)"
    [ -n "$dialog" ] || return
    xdotool windowfocus --sync "$dialog" 2>/dev/null
    xdotool key Escape
    for _ in $(seq 100); do visible_window Open >/dev/null || break; sleep 0.1; done
}
for key in Return KP_Enter space; do press_expecting_dialog "$key" "after the dialog before"; done

click_button
choose_file "$work/ball.bam"
eventually test -f "$workdir/8.bmp"
check "bitmaps in C:\\Windows\\Desktop\\WorkDir" "1.bmp 2.bmp 3.bmp 4.bmp 5.bmp 6.bmp 7.bmp 8.bmp" \
    "$(cd "$workdir" 2>/dev/null && ls | sort -n | xargs)"

click_button
choose_file "$work/cut.bam"
box=$(window_named tirvane) || box=
check "a message box captioned with the title" "tirvane" "$([ -n "$box" ] && xdotool getwindowname "$box")"
check "its text, with the period" 'L"Versuch hinter dem Dateiende zu lesen."' \
    "$(traced MSGBOX_OnInit | grep -o 'L".*"')"
if [ -n "$box" ]; then
    sleep 0.5
    screenshot "$box" message-windows.png
    xdotool windowfocus --sync "$box"
    xdotool key Return
    for _ in $(seq 100); do visible_window tirvane >/dev/null || break; sleep 0.1; done
    check "OK closes the message box" "closed" "$(visible_window tirvane >/dev/null && echo open || echo closed)"
    press_expecting_dialog space "after the message box"
fi
check "the window stays" "TIRVANE" "$(xdotool getwindowname "$window" 2>/dev/null)"
finish
