#!/usr/bin/env bash
# The real program under Xvfb: a drag with the mouse from below the text of a short
# document to above the window selects the whole text (the end of the last line back to
# the start of line 0); Ctrl+Insert and Ctrl+C copy it, and the desktop clipboard holds the lines
# joined by CR LF, the tab kept. The end of the drag makes the same text the primary selection.
source "$(dirname "$0")/desktop.sh"
start_desktop

doc="$WORK/three lines.txt"
printf 'alpha\tone\nbeta\ngamma' >"$doc"

"$LISKET" "$doc" >"$WORK/lisket.log" 2>&1 &
viewer=$!
pids+=($viewer)
window=$(wait_for_window "File Viewer - $doc")
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$window")"

# The middle of the window lies in the view, below the three lines: the end of the last
# line. Above the window, the view's top row at its left edge: the start of line 0.
xdotool mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT / 2))
sleep 0.2
xdotool mousedown 1
sleep 0.2
xdotool mousemove --window "$window" $((WIDTH / 3)) $((HEIGHT / 4))
sleep 0.2
xdotool mousemove --window "$window" 40 -30
sleep 0.3
xdotool mouseup 1
sleep 0.3
screenshot selected

# The end of the drag made the same text the primary selection, for a middle click.
expected=$(printf 'alpha\tone\r\nbeta\r\ngamma' | od -An -c)
actual=$(xclip -selection primary -o 2>/dev/null | od -An -c)
[ "$actual" = "$expected" ] || fail "the primary selection holds:$actual; expected:$expected"

# Ctrl+C copies as Ctrl+Insert does: the clipboard is given other text before each key.
for key in ctrl+Insert ctrl+c; do
    printf 'other' | xclip -selection clipboard -i
    sleep 0.3
    xdotool key "$key"
    sleep 0.5
    kill -0 $viewer 2>/dev/null || fail "the viewer ended early: $(cat "$WORK/lisket.log")"
    actual=$(xclip -selection clipboard -o 2>/dev/null | od -An -c)
    [ "$actual" = "$expected" ] || fail "after $key the clipboard holds:$actual; expected:$expected"
done

xdotool key alt+F4 # as a person presses it: the window may be gone before the keys are up
wait_for_exit $viewer
echo "1 passed, 0 failed"
