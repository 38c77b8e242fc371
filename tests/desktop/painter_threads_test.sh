#!/usr/bin/env bash
# The real program under Xvfb keeps one worker thread for Qt's painter however many cores
# the machine has: after the window and the largest document's line-limit box have been
# painted, at most one thread of the program is a pooled worker. The box's OK still
# closes it, and Alt+F4 ends the program with exit status 0.
source "$(dirname "$0")/desktop.sh"
start_desktop

doc="$WORK/max.txt"
line=$(printf 'x%.0s' $(seq 1 254))
for _ in $(seq 1 16301); do echo "$line"; done >"$doc"

"$LISKET" "$doc" >"$WORK/lisket.log" 2>&1 &
viewer=$!
pids+=($viewer)
box=$(wait_for_window "Information")
sleep 1
screenshot painted_with_the_box

pooled=0
for task in /proc/$viewer/task/*; do
    [ "$(cat "$task/comm" 2>/dev/null)" = "Thread (pooled)" ] && pooled=$((pooled + 1))
done
[ "$pooled" -le 1 ] || fail "$pooled pooled worker threads (cores: $(nproc))"

xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
sleep 0.2
xdotool key Return
wait_for_window_gone "Information" "Return did not close the line-limit box"
kill -0 $viewer 2>/dev/null || fail "the viewer ended: $(cat "$WORK/lisket.log")"
window=$(wait_for_window "File Viewer - $doc")

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.2
xdotool key alt+F4
wait_for_exit $viewer
[ "$exit_status" -eq 0 ] || fail "exit status $exit_status: $(cat "$WORK/lisket.log")"
echo PASS
