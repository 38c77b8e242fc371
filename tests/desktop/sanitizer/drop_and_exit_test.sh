#!/usr/bin/env bash
# The sanitizer build of the real program under Xvfb, with leak detection on: a file
# dragged from the drag source and dropped on the empty window opens there, and the
# program leaves with Alt+F4. The run fails on any report of the sanitizers (a leak found
# at exit among them) and on a non-zero exit status.
source "$(dirname "$0")/../desktop.sh"
source "$(dirname "$0")/../drag_source/drag.sh"
start_desktop

doc="$WORK/dropped.txt"
printf 'alpha one\nbeta\ngamma' >"$doc"

"$LISKET" >"$WORK/lisket.log" 2>&1 &
viewer=$!
pids+=($viewer)
window=$(wait_for_window "File Viewer")
xdotool windowmove --sync "$window" 300 150 2>/dev/null || xdotool windowmove "$window" 300 150
sleep 0.3

start_source "$doc"
drag "$source_window" "$window"
wait_for_window "File Viewer - $doc" >/dev/null
[ "$(drag_result 1)" = "copy" ] || fail "the drag did not end as a copy"
kill -0 $viewer 2>/dev/null || fail "the viewer ended early: $(cat "$WORK/lisket.log")"

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3
xdotool key alt+F4 # as a person presses it: the window may be gone before the keys are up
wait_for_exit $viewer
grep -q 'Sanitizer' "$WORK/lisket.log" && fail "the sanitizers reported:
$(cat "$WORK/lisket.log")"
[ "$exit_status" -eq 0 ] || fail "the viewer ended with status $exit_status: $(cat "$WORK/lisket.log")"
echo "1 passed, 0 failed"
