#!/usr/bin/env bash
# The real program under Xvfb in a UTF-8 locale (LANG=C.UTF-8): a drag over a document
# whose only line is "Café crème" selects the whole line, and Ctrl+Insert puts exactly its
# UTF-8 bytes on the desktop clipboard; "Straße" typed into the Find dialog is found in a
# later line, and the hit copied is the document's own "Straße".
source "$(dirname "$0")/desktop.sh"
export LANG=C.UTF-8
unset LC_ALL LC_CTYPE LISKET_CODEPAGE
start_desktop

# One run of the program on a document; sets viewer and window.
open_document() {
    "$LISKET" "$1" >"$WORK/lisket.log" 2>&1 &
    viewer=$!
    pids+=($viewer)
    window=$(wait_for_window "File Viewer - $1")
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    sleep 0.3
}

clipboard_bytes() {
    xclip -selection clipboard -o 2>/dev/null | od -An -tx1
}

# --- A drag over "Café crème" ---------------------------------------------------------
doc="$WORK/café.txt"
printf 'Caf\xc3\xa9 cr\xc3\xa8me' >"$doc"
open_document "$doc"
eval "$(xdotool getwindowgeometry --shell "$window")"

# From below the text (the end of the line) to above the window (the start of line 0).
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
screenshot utf8-drag

printf 'other' | xclip -selection clipboard -i
sleep 0.3
xdotool key ctrl+Insert
sleep 0.5
kill -0 $viewer 2>/dev/null || fail "the viewer ended early: $(cat "$WORK/lisket.log")"
expected=$(printf 'Caf\xc3\xa9 cr\xc3\xa8me' | od -An -tx1)
actual=$(clipboard_bytes)
[ "$actual" = "$expected" ] || fail "the clipboard holds:$actual; expected:$expected"

xdotool key alt+F4
wait_for_exit $viewer

# --- "Straße" through the Find dialog -------------------------------------------------
doc="$WORK/straßen.txt"
{
    for i in $(seq 1 40); do echo "Zeile $i: die Strasse ist lang"; done
    printf 'hier liegt die Stra\xc3\x9fe am Fluss\n'
    for i in $(seq 1 10); do echo "noch eine Zeile $i"; done
} >"$doc"
# A German layout has ß on a key of its own. Without it xdotool binds a spare key to ß
# for each press, a change of the keyboard map the program may not have read yet when
# the press arrives. Chosen before the program starts, so the map never changes under it.
setxkbmap -display "$DISPLAY" de
open_document "$doc"

xdotool key --window "$window" F7
dialog=$(wait_for_window "Find")
xdotool windowactivate --sync "$dialog" 2>/dev/null || xdotool windowfocus --sync "$dialog"
sleep 0.3
xdotool type --delay 50 "Straße"
sleep 0.3
screenshot utf8-find-typed
xdotool key Return
sleep 0.5
screenshot utf8-found
if xdotool search --onlyvisible --name '^Information$' >/dev/null 2>&1; then
    fail "the search reported 'Straße' as not found"
fi
xdotool key Escape
sleep 0.5
kill -0 $viewer 2>/dev/null || fail "the viewer ended early: $(cat "$WORK/lisket.log")"
wait_for_window_gone "Find" "Escape did not close the Find dialog"

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3
printf 'other' | xclip -selection clipboard -i
sleep 0.3
xdotool key --window "$window" ctrl+Insert
sleep 0.5
expected=$(printf 'Stra\xc3\x9fe' | od -An -tx1)
actual=$(clipboard_bytes)
[ "$actual" = "$expected" ] || fail "the clipboard holds:$actual; expected the hit:$expected"

xdotool key alt+F4
wait_for_exit $viewer
echo "1 passed, 0 failed"
