#!/usr/bin/env bash
# The sanitizer build of the real program under Xvfb, with leak detection on: it selects
# the text of a short document with the mouse, copies it with Ctrl+Insert and leaves with
# Alt+F4. The run fails on any report of the sanitizers (a leak found at exit among them)
# and on a non-zero exit status.
source "$(dirname "$0")/../desktop.sh"
start_desktop

doc="$WORK/copied.txt"
printf 'alpha one\nbeta\ngamma' >"$doc"

"$LISKET" "$doc" >"$WORK/lisket.log" 2>&1 &
viewer=$!
pids+=($viewer)
window=$(wait_for_window "File Viewer - $doc")
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$window")"

# From below the text (the end of the last line) up to the view's top left corner.
xdotool mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT / 2))
sleep 0.2
xdotool mousedown 1
sleep 0.2
xdotool mousemove --window "$window" 40 -30
sleep 0.3
xdotool mouseup 1
sleep 0.3
xdotool key --window "$window" ctrl+Insert
sleep 0.5
kill -0 $viewer 2>/dev/null || fail "the viewer ended early: $(cat "$WORK/lisket.log")"
actual=$(xclip -selection clipboard -o 2>/dev/null | od -An -c)
expected=$(printf 'alpha one\r\nbeta\r\ngamma' | od -An -c)
[ "$actual" = "$expected" ] || fail "nothing was copied: the clipboard holds:$actual"

xdotool key alt+F4 # as a person presses it: the window may be gone before the keys are up
wait_for_exit $viewer
grep -q 'Sanitizer' "$WORK/lisket.log" && fail "the sanitizers reported:
$(cat "$WORK/lisket.log")"
[ "$exit_status" -eq 0 ] || fail "the viewer ended with status $exit_status: $(cat "$WORK/lisket.log")"
echo "1 passed, 0 failed"
