#!/usr/bin/env bash
# The real program under Xvfb, once without any window manager and once with openbox: a
# document longer than the viewer takes makes it say so in a message box owned by the
# view, at start-up and again when the file, shrunk meanwhile, grows past the limit and is
# reloaded. Return answers the box, and the keyboard is the view's again at once (End and
# Home move it), with no click to bring the focus back.
source "$(dirname "$0")/desktop.sh"

# Starts Xvfb on a free display with no window manager at all, and makes it DISPLAY.
start_display_without_window_manager() {
    local file="$WORK/bare-display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$file" 2>"$WORK/xvfb-bare.log" &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$file" ] && break; sleep 0.1; done
    [ -s "$file" ] || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$file")"
}

# Focuses the box titled $2 as a person would and answers it with Return; then the X
# focus must be back on the viewer's window (titled $1 once the box is gone) and the key
# $3 must change what the view shows. $4 names the desktop and the step in the messages.
answer_box_then_press() {
    local window_title=$1 title=$2 key=$3 step=$4 box window focus="" answered
    box=$(wait_for_window "$title")
    xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
    sleep 0.3
    screenshot "box-$step"
    xdotool key Return
    wait_for_window_gone "$title" "$step: Return did not answer the box"
    window=$(wait_for_window "$window_title")
    for _ in $(seq 50); do
        focus=$(xdotool getwindowfocus 2>/dev/null || true)
        [ "$focus" = "$window" ] && break
        sleep 0.1
    done
    [ "$focus" = "$window" ] || fail "$step: the X focus is on window $focus, not on the viewer's $window"
    sleep 0.3
    answered=$(window_picture "$window")
    xdotool key "$key"
    wait_for_new_picture "$window" "$answered" || fail "$step: after the box, $key did not reach the view"
    screenshot "after-box-$step"
}

# One run of the viewer; $1 names the desktop in the messages. The pointer rests away from
# the viewer's window, so only the X focus decides where a key goes.
run_viewer() {
    local desktop=$1
    local doc="$WORK/long $desktop.txt"
    for i in $(seq 1 17000); do echo "line $i of the long document"; done >"$doc"
    xdotool mousemove 1020 760

    # At start-up the document is longer than the viewer takes: a box says so at once,
    # owned by the view the new window has just given the focus.
    "$LISKET" "$doc" >"$WORK/lisket-$desktop.log" 2>&1 &
    local viewer=$!
    pids+=($viewer)
    answer_box_then_press "File Viewer - $doc" "Information" End "$desktop, start-up"

    # A reload of a document already cut at the limit does not say so again. So the
    # document first shrinks, which the change check (every second, from the profile)
    # reloads without a word, moving the view up to the new end; then it grows past the
    # limit, and that reload says again that it is too long.
    local window shown
    window=$(wait_for_window "File Viewer - $doc")
    shown=$(window_picture "$window")
    for i in $(seq 1 100); do echo "line $i of the long document"; done >"$doc"
    wait_for_new_picture "$window" "$shown" || fail "$desktop: the shrunk document was not reloaded"
    for i in $(seq 1 17100); do echo "line $i of the long document"; done >"$doc"
    answer_box_then_press "File Viewer - $doc" "Information" Home "$desktop, reload"
    kill -0 $viewer 2>/dev/null || fail "$desktop: the viewer ended early: $(cat "$WORK/lisket-$desktop.log")"

    xdotool key alt+F4
    wait_for_exit $viewer
}

printf '[Settings]\nCheckFileChangeSec=1\n' >"$LISKET_WINDOWS_DIR/Lisket.INI"

start_display_without_window_manager
run_viewer "no-window-manager"

start_desktop
run_viewer "openbox"
echo "1 passed, 0 failed"
