#!/usr/bin/env bash
# The sanitizer build of the real program under Xvfb, with leak detection on: F1 opens the
# help window, Tab and Enter follow a link, Alt+S searches, and Alt+F4 in the main window
# leaves with the help window open, which deletes that window on the way out. The run fails
# on any report of the sanitizers (memory used after the window is gone, a block of the
# program left allocated) and on a non-zero exit status. A window Qt still lists counts as
# reachable, so a help window merely left open is not reported; the unit tests check that
# the window closes.
source "$(dirname "$0")/../desktop.sh"
start_desktop

"$LISKET" >"$WORK/lisket.log" 2>&1 &
viewer=$!
pids+=($viewer)
window=$(wait_for_window "File Viewer")
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3

xdotool key F1
help=$(wait_for_window "Lisket Help")
sleep 0.5
before=$(window_picture "$help")
xdotool key Tab Return
wait_for_new_picture "$help" "$before" || fail "Tab and Enter did not follow a link"
before=$(window_picture "$help")
xdotool key alt+s
sleep 0.3
xdotool type --delay 30 "font"
wait_for_new_picture "$help" "$before" || fail "Alt+S and typing did not show the search"
kill -0 $viewer 2>/dev/null || fail "the viewer ended early: $(cat "$WORK/lisket.log")"

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3
xdotool key alt+F4 # as a person presses it: the window may be gone before the keys are up
wait_for_exit $viewer
grep -q 'Sanitizer' "$WORK/lisket.log" && fail "the sanitizers reported:
$(cat "$WORK/lisket.log")"
[ "$exit_status" -eq 0 ] || fail "the viewer ended with status $exit_status: $(cat "$WORK/lisket.log")"
wait_for_window_gone "Lisket Help" "the help window stayed after Lisket ended"
echo "1 passed, 0 failed"
