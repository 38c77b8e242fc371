#!/usr/bin/env bash
# The real program under Xvfb: F7 opens the Find dialog, the text typed there is searched
# with Enter (Find Next), Escape closes the dialog, and Ctrl+Insert copies the hit: the
# clipboard holds the document's own spelling of the text found without matching case.
source "$(dirname "$0")/desktop.sh"
start_desktop

doc="$WORK/haystack.txt"
for i in $(seq 1 300); do echo "line $i of hay"; done >"$doc"
echo "here lies the NeeDle in the hay" >>"$doc"
for i in $(seq 1 50); do echo "more hay $i"; done >>"$doc"

"$LISKET" "$doc" >"$WORK/lisket.log" 2>&1 &
viewer=$!
pids+=($viewer)
window=$(wait_for_window "File Viewer - $doc")
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3

xdotool key --window "$window" F7
dialog=$(wait_for_window "Find")
xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog"
sleep 0.3
xdotool type --delay 30 "needle"
sleep 0.2
xdotool key Return
sleep 0.5
screenshot found
xdotool key Escape
sleep 0.5
kill -0 $viewer 2>/dev/null || fail "the viewer ended early: $(cat "$WORK/lisket.log")"
if xdotool search --onlyvisible --name '^Information$' >/dev/null 2>&1; then
    fail "the search reported the text as not found"
fi
if xdotool search --onlyvisible --name '^Find$' >/dev/null 2>&1; then
    fail "Escape did not close the Find dialog"
fi

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3
xdotool key --window "$window" ctrl+Insert
sleep 0.5
actual=$(xclip -selection clipboard -o 2>/dev/null || true)
[ "$actual" = "NeeDle" ] || fail "the clipboard holds '$actual', not the hit 'NeeDle'"

xdotool key alt+F4 # as a person presses it: the window may be gone before the keys are up
wait_for_exit $viewer
echo "1 passed, 0 failed"
