#!/usr/bin/env bash
# The real program under Xvfb takes files dragged from another program (a small Qt drag
# source, driven with the mouse as a person drags): one file dropped on the window opens
# there and the title names it, and the drag ends as a copy, never a move; of two files
# dropped, the first opens in this window and the second in one more viewer of its own.
source "$(dirname "$0")/desktop.sh"
DRAG_SOURCE=${LISKET_DRAG_SOURCE:-$(dirname "$LISKET")/lisket_drag_source}
[ -x "$DRAG_SOURCE" ] || fail "no drag source at $DRAG_SOURCE"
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

# Starts a drag source for the files named, at the top left of the screen: its window
# goes into source_window, its process into source_pid, and what it prints into
# $WORK/source.<n>, n counting the sources (source_count).
source_count=0
source_window=
source_pid=
start_source() {
    source_count=$((source_count + 1))
    "$DRAG_SOURCE" "$@" >"$WORK/source.$source_count" 2>"$WORK/source.$source_count.log" &
    source_pid=$!
    pids+=($source_pid)
    source_window=$(wait_for_window "Drag Source")
    xdotool windowmove --sync "$source_window" 20 20 2>/dev/null || xdotool windowmove "$source_window" 20 20
    sleep 0.3
}

# Drags from the middle of window $1 to the middle of window $2, in small steps as a hand
# moves, so the drop target follows the pointer.
drag() {
    local from=$1 to=$2 x y i start_x start_y end_x end_y
    eval "$(xdotool getwindowgeometry --shell "$from")"
    start_x=$((X + WIDTH / 2)) start_y=$((Y + HEIGHT / 2))
    eval "$(xdotool getwindowgeometry --shell "$to")"
    end_x=$((X + WIDTH / 2)) end_y=$((Y + HEIGHT / 2))
    xdotool mousemove "$start_x" "$start_y"
    sleep 0.3
    xdotool mousedown 1
    sleep 0.3
    for i in $(seq 1 12); do
        x=$((start_x + (end_x - start_x) * i / 12))
        y=$((start_y + (end_y - start_y) * i / 12))
        xdotool mousemove "$x" "$y"
        sleep 0.1
    done
    xdotool mousemove $((end_x + 2)) $((end_y + 2))
    sleep 0.4
    xdotool mouseup 1
    sleep 0.5
}

# Waits (up to 10 s) for the drag source $1 to say how its drag ended; prints it.
drag_result() {
    for _ in $(seq 100); do
        [ -s "$WORK/source.$1" ] && { head -n 1 "$WORK/source.$1"; return 0; }
        sleep 0.1
    done
    echo "nothing"
}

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
