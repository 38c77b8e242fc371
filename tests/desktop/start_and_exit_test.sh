#!/usr/bin/env bash
# The real program under Xvfb: it starts with the file named on the command line shown
# from its first line in a window titled with its path; PageDown moves the view down by
# one page and End shows the last page, the last line in the bottom row; a menu opens and
# closes; Alt+F4 ends the program with exit status 0, and it writes its profile.
#
# What the view shows is read back through the program itself: a drag along the row at
# the middle of the window selects that row's text, and Ctrl+Insert copies it.
source "$(dirname "$0")/desktop.sh"
start_desktop

line_count=500
doc="$WORK/notes file.txt"
for i in $(seq 1 $line_count); do echo "line $i of the desktop test"; done | head -c -1 >"$doc"

"$LISKET" "$doc" >"$WORK/lisket.log" 2>&1 &
viewer=$!
pids+=($viewer)
window=$(wait_for_window "File Viewer - $doc")
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3
eval "$(xdotool getwindowgeometry --shell "$window")"
screenshot start

# Selects the row at the middle of the window from its middle to its left edge, copies
# it and puts the number of the document line shown there into middle_line; $1 names the
# step.
middle_line=
read_middle_line() {
    local step=$1 text
    kill -0 $viewer 2>/dev/null || fail "$step: the viewer ended: $(cat "$WORK/lisket.log")"
    xdotool mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT / 2))
    sleep 0.2
    xdotool mousedown 1
    sleep 0.2
    xdotool mousemove --window "$window" $((WIDTH / 4)) $((HEIGHT / 2))
    sleep 0.2
    xdotool mousemove --window "$window" 2 $((HEIGHT / 2))
    sleep 0.2
    xdotool mouseup 1
    sleep 0.2
    xdotool key --window "$window" ctrl+Insert
    sleep 0.5
    text=$(xclip -selection clipboard -o 2>/dev/null || true)
    [[ $text =~ ^line\ ([0-9]+)( |$) ]] || fail "$step: the middle row copied as '$text'"
    middle_line=${BASH_REMATCH[1]}
}

# The middle row is row r of the view (counted from 0), so it shows line TopLine + r + 1.
read_middle_line "at start"
start_line=$middle_line
row=$((start_line - 1))
[ "$row" -ge 1 ] || fail "the middle of the window shows line $start_line, the view's top row"

xdotool key --window "$window" alt+f
sleep 0.3
screenshot menu
xdotool key --window "$window" Escape
sleep 0.3

xdotool key --window "$window" Next
sleep 0.3
screenshot paged
read_middle_line "after PageDown"
page=$((middle_line - start_line)) # TopLine after PageDown: one page, VisibleRows lines
[ "$page" -gt "$row" ] || fail "PageDown moved the view by $page lines, less than the rows above the middle ($row)"
[ "$page" -le $((2 * row + 2)) ] || fail "PageDown moved the view by $page lines, more than a window holds"

xdotool key --window "$window" End
sleep 0.3
screenshot end
read_middle_line "after End"
last_top=$((middle_line - start_line)) # TopLine after End
# The last page shows the last line in its bottom full row: TopLine is LineCount less one
# page. So the two tops add up to the line count exactly when PageDown moved by a page.
[ $((page + last_top)) -eq $line_count ] ||
    fail "PageDown moved the view by $page lines and End put line $((last_top + 1)) in the top row: $((page + last_top)) lines, not the $line_count of the file"

xdotool key alt+F4 # as a person presses it: the window may be gone before the keys are up
wait_for_exit $viewer
[ "$exit_status" -eq 0 ] || fail "the viewer ended with status $exit_status: $(cat "$WORK/lisket.log")"
wait_for_window_gone "File Viewer - $doc" "the window stayed after the program ended"

ini="$LISKET_WINDOWS_DIR/Lisket.INI"
[ -f "$ini" ] || fail "no Lisket.INI was written"
grep -q $'^\\[Settings\\]\r$' "$ini" || fail "a new profile has CR LF line ends: $(od -c "$ini" | head -n 3)"
lines=$(tr -d '\r' <"$ini")
grep -q '^\[Settings\]' <<<"$lines" || fail "no [Settings] section: $lines"
grep -q '^SaveOnExit=1' <<<"$lines" || fail "no SaveOnExit=1"
grep -Eq '^Window=[0-9]+ [0-9]+ [0-9]+ [0-9]+ 1$' <<<"$lines" || fail "no Window value: $lines"
grep -q "^LastDir=$WORK\$" <<<"$lines" || fail "LastDir is not the document's directory: $lines"
grep -q '^Face=Courier New$' <<<"$lines" || fail "no Face"
echo "1 passed, 0 failed"
