#!/usr/bin/env bash
# The real program under Xvfb: File > Open (Alt+F, O) shows the Open dialog in the last
# directory; a partial name and a space complete the file-name field; Enter opens the file
# and the viewer's title shows its path.
source "$(dirname "$0")/desktop.sh"
start_desktop

docs="$WORK/docs"
mkdir -p "$docs/RELEASE"
echo "hello from the readme" >"$docs/README.TXT"
echo "results" >"$docs/RESULT.TXT"
printf '[Settings]\nLastDir=%s\n' "$docs" >"$LISKET_WINDOWS_DIR/Lisket.INI"

"$LISKET" >"$WORK/lisket.log" 2>&1 &
viewer=$!
pids+=($viewer)
window=$(wait_for_window "File Viewer")
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3

xdotool key --window "$window" alt+f
sleep 0.3
xdotool key o
dialog=$(wait_for_window "Open")
xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog"
sleep 0.3
xdotool type --delay 50 "rea "
sleep 0.5
screenshot completed

# The field's text, copied as a user copies it: to its start, select to its end, Ctrl+Ins.
xdotool key Home shift+End ctrl+Insert
sleep 0.3
field=$(xclip -selection clipboard -o 2>/dev/null || true)
[ "$field" = "README.TXT" ] || fail "the field holds '$field', not the completed 'README.TXT'"

xdotool key Return
wait_for_window "File Viewer - $docs/README.TXT" >/dev/null
kill -0 $viewer 2>/dev/null || fail "the viewer ended early: $(cat "$WORK/lisket.log")"
if xdotool search --onlyvisible --name '^Open$' >/dev/null 2>&1; then
    fail "Enter did not close the Open dialog"
fi

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3
xdotool key alt+F4 # as a person presses it: the window may be gone before the keys are up
wait_for_exit $viewer
echo "1 passed, 0 failed"
