#!/usr/bin/env bash
# The Windows program under Wine on a virtual X display, used as a person
# would: the window at its place, the dialog with its two filter choices, a
# cancel that touches nothing, the keys that press the button, a typed path
# whose bitmaps land in the prefix's C:\Windows\Desktop\WorkDir, then a
# cut-short file and its message box.
# Wine's traces tell what the program asked Windows for and what the dialog
# and the message box show. The prefix is the suite's WINEPREFIX.
# MODE is keys for all of it, no-keys to leave out the keyboard, or window
# for the window alone: Wine's file dialog, run by 32-bit Wine on the
# emulated processor, may stop for good on some machines, every thread of
# every process idle, whichever build of the program opens it.
# Usage: window_wine_e2e.sh RUNNER TIRVANE_EXE SAMPLES MODE [SCREENSHOT_DIR]
set -u
runner=$1 tirvane=$2 samples=$3 mode=$4 screenshots=${5:-}
source "$(dirname "$0")/../lib/desktop.sh"
# A 32-bit program on the emulated processor takes minutes to start, and
# its dialog many seconds to open.
export SECONDS_TO_WAIT=600
trace=$work/trace
workdir=$WINEPREFIX/drive_c/windows/Desktop/WorkDir
# The exit status of an attempt in which Wine stalled.
Stalled=75

# Waits for the open-file dialog and sets dialog to its window, or to
# nothing. A 32-bit Wine on the emulated processor now and then stops for
# good while it makes the dialog: made, never shown, its trace standing
# still. That ends the attempt.
wait_for_dialog() {
    local size=-1 still=0 now
    for _ in $(seq "$SECONDS_TO_WAIT"); do
        dialog=$(visible_window Open) && { dialogs_shown=$((dialogs_shown + 1)); return 0; }
        now=$(stat -c %s "$trace")
        if [ "$now" == "$size" ]; then still=$((still + 1)); else still=0 size=$now; fi
        [ "$still" -ge 90 ] && [ "$(grep -c 'WIN_CreateWindowEx L"Open" #' "$trace")" -gt "$dialogs_shown" ] &&
            exit "$Stalled"
        sleep 1
    done
    dialog=
}

# The dialog, opened by what was just done; without it the attempt ends.
expect_dialog() {  # expect_dialog WHAT
    wait_for_dialog
    check "$1 opens the dialog" "yes" "$([ -n "$dialog" ] && echo yes)"
    [ -n "$dialog" ] || { finish; exit; }
}

close_dialog() {
    xdotool windowfocus --sync "$dialog" 2>/dev/null
    xdotool key Escape
    for _ in $(seq 100); do visible_window Open >/dev/null || break; sleep 0.1; done
}

# Types a path into the dialog that WHAT opened, and presses Return.
choose_file() {  # choose_file PATH WHAT
    expect_dialog "$2"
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

# The keyboard: Return, the keypad's Enter and Space each press the button
# with the focus, and after Escape closes the dialog the focus is on it again.
press_expecting_dialog() {  # press_expecting_dialog KEY WHEN
    xdotool key "$1"
    expect_dialog "$1 $2"
    close_dialog
}

scenario() {
    dialogs_shown=0
    WINEDEBUG=+win,+listbox,+msgbox "$runner" "$tirvane" >/dev/null 2>"$trace" &
    window=$(window_named TIRVANE) || { echo "FAILED: no window"; exit 1; }
    sleep 1
    screenshot "$window" window-windows.png
    check "the window asked for at (192, 107), 145 x 90" "yes" \
        "$(traced 'L"TIRVANE" L"TForm1"' | grep -q ' 192,107 145x90 ' && echo yes)"
    if [ "$mode" == window ]; then
        check "the window shows its title" "TIRVANE" "$(xdotool getwindowname "$window" 2>/dev/null)"
        finish
        return
    fi

    click_button
    expect_dialog "the click"
    check "its first filter choice" "yes" "$(traced 'added item 0 L"BAM Files (*.bam)"' >/dev/null && echo yes)"
    check "its second filter choice" "yes" "$(traced 'added item 1 L"All Files (*.*)"' >/dev/null && echo yes)"
    close_dialog
    check "cancel closes the dialog" "closed" "$(visible_window Open >/dev/null && echo open || echo closed)"
    check "cancel leaves the disk untouched" "absent" "$([ -e "$workdir" ] && echo present || echo absent)"

    if [ "$mode" == keys ]; then
        for key in Return KP_Enter space; do press_expecting_dialog "$key" "after the dialog before"; done
    fi

    click_button
    choose_file "$work/ball.bam" "the click for the sample"
    eventually test -f "$workdir/8.bmp"
    check "bitmaps in C:\\Windows\\Desktop\\WorkDir" "1.bmp 2.bmp 3.bmp 4.bmp 5.bmp 6.bmp 7.bmp 8.bmp" \
        "$(cd "$workdir" 2>/dev/null && ls | sort -n | xargs)"

    click_button
    choose_file "$work/cut.bam" "the click for the cut file"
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
        [ "$mode" == keys ] && press_expecting_dialog space "after the message box"
    fi
    check "the window stays" "TIRVANE" "$(xdotool getwindowname "$window" 2>/dev/null)"
    finish
}

cp "$samples/bouncing-ball.bam" "$work/ball.bam"
head -c 1100 "$work/ball.bam" >"$work/cut.bam"
for attempt in 1 2 3; do
    rm -rf "$workdir"
    # Wine's desktop process, once started by an earlier test without a
    # display, would keep every window of this prefix off this one.
    /usr/lib/wine/wineserver -w
    (scenario)
    status=$?
    # Ends the program, stalled or not, and what Wine started for it.
    /usr/lib/wine/wineserver -k
    [ "$status" -eq "$Stalled" ] || exit "$status"
    echo "Wine stalled making the dialog in attempt $attempt; the scenario starts again"
done
echo "FAILED: Wine stalled in every attempt"
exit 1
