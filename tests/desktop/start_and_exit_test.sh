#!/usr/bin/env bash
# The real program under Xvfb: it opens the file named on the command line in a window
# titled with its path, scrolls with PageDown and End, opens and closes a menu, leaves
# with Alt+F4 and writes its profile.
source "$(dirname "$0")/desktop.sh"
start_desktop

doc="$WORK/notes file.txt"
for i in $(seq 1 500); do echo "line $i of the desktop test"; done >"$doc"

"$LISKET" "$doc" >"$WORK/lisket.log" 2>&1 &
viewer=$!
pids+=($viewer)
window=$(wait_for_window "File Viewer - $doc")
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
screenshot start
sleep 0.3
first=$(window_picture "$window")

xdotool key --window "$window" Next
sleep 0.3
paged=$(window_picture "$window")
[ "$paged" != "$first" ] || fail "PageDown changed nothing on the screen"
xdotool key --window "$window" End
sleep 0.3
ended=$(window_picture "$window")
[ "$ended" != "$paged" ] || fail "End changed nothing on the screen"
screenshot end
xdotool key --window "$window" alt+f
sleep 0.3
screenshot menu
xdotool key --window "$window" Escape
sleep 0.2
kill -0 $viewer 2>/dev/null || fail "the viewer ended early: $(cat "$WORK/lisket.log")"

xdotool key alt+F4 # as a person presses it: the window may be gone before the keys are up
wait_for_exit $viewer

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
