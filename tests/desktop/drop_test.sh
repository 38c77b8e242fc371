#!/usr/bin/env bash
# The real program under Xvfb takes files dragged from another program (a small Qt drag
# source, driven with the mouse as a person drags): one file dropped on the window opens
# there and the title names it, and the drag ends as a copy, never a move; of two files
# dropped, the first opens in this window and the second in one more viewer of its own.
source "$(dirname "$0")/desktop.sh"
source "$(dirname "$0")/drag_source/drag.sh"
start_desktop

first="$WORK/dropped file.txt"
second="$WORK/second; touch pwned & 'q' file.txt"
third="$WORK/third file.txt"
printf 'dropped\n' >"$first"
printf 'second\n' >"$second"
printf 'third\n' >"$third"

cd "$WORK" # where a shell that read a dropped name would make "pwned"
"$LISKET" >"$WORK/lisket.log" 2>&1 &
viewer=$!
pids+=($viewer)
window=$(wait_for_window "File Viewer")
xdotool windowmove --sync "$window" 300 150 2>/dev/null || xdotool windowmove "$window" 300 150
sleep 0.3

start_source "$first"
drag "$source_window" "$window"
wait_for_window "File Viewer - $first" >/dev/null
screenshot dropped_one
result=$(drag_result 1)
[ "$result" = "copy" ] || fail "the drag of one file ended as '$result', not as a copy"
[ -f "$first" ] || fail "the dropped file is gone"
kill -0 $viewer 2>/dev/null || fail "the viewer ended: $(cat "$WORK/lisket.log")"
kill "$source_pid"
wait_for_window_gone "Drag Source" "the first drag source did not end"

start_source "$second" "$third"
drag "$source_window" "$window"
wait_for_window "File Viewer - $second" >/dev/null
other=$(wait_for_window "File Viewer - $third")
pids+=("$(xdotool getwindowpid "$other")")
screenshot dropped_two
result=$(drag_result 2)
[ "$result" = "copy" ] || fail "the drag of two files ended as '$result', not as a copy"
[ ! -e "$WORK/pwned" ] || fail "a shell read a dropped name"

# Each viewer still takes its keys: Alt+F4 closes the one started, then this one.
xdotool windowactivate --sync "$other" 2>/dev/null || xdotool windowfocus --sync "$other"
sleep 0.3
xdotool key alt+F4
wait_for_window_gone "File Viewer - $third" "the viewer started for the second file did not close"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3
xdotool key alt+F4
wait_for_exit $viewer
[ "$exit_status" -eq 0 ] || fail "the viewer ended with $exit_status"
echo "1 passed, 0 failed"
