# Shared by the drop tests (sourced after desktop.sh): the drag source program, built
# beside the viewer, and a drag with the mouse from it onto a window.
DRAG_SOURCE=${LISKET_DRAG_SOURCE:-$(dirname "$LISKET")/lisket_drag_source}
[ -x "$DRAG_SOURCE" ] || fail "no drag source at $DRAG_SOURCE"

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
