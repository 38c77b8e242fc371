#!/usr/bin/env bash
# The real program under Xvfb with openbox, as a person sees its windows placed: a saved
# placement too large for the screen (saved at another scale factor) opens wholly on the
# screen, frame and status bar included; a message box opens centred on the main window
# and stays above it when the person clicks the main window, both the line-limit box at
# start-up and the "not found" box of a search; after each box the keyboard works on.
source "$(dirname "$0")/desktop.sh"

# The client window's place on the screen: "x y width height" (xwininfo's absolute
# corner; xdotool adds the frame's offset once more under a reparenting window manager).
client_of() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
        /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}

# The outer frame of a client window as the desktop draws it: "left top right bottom".
frame_of() {
    local id=$1 x y w h extents l r t b
    read -r x y w h <<<"$(client_of "$id")"
    extents=$(xprop -id "$id" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
    IFS=, read -r l r t b <<<"${extents:-0,0,0,0}"
    echo "$((x - l)) $((y - t)) $((x + w + r)) $((y + h + b))"
}

# Fails unless the frame "$2" lies inside the screen of $SCREEN_W x $SCREEN_H; $1 names it.
expect_on_screen() {
    local what=$1 left top right bottom
    read -r left top right bottom <<<"$2"
    [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le "$SCREEN_W" ] && [ "$bottom" -le "$SCREEN_H" ] ||
        fail "$what lies outside the ${SCREEN_W}x$SCREEN_H screen: $2"
}

# True when window $2 is stacked above window $1 on the desktop.
stacked_above() {
    local list below above
    below=$(printf '0x%x' "$1")
    above=$(printf '0x%x' "$2")
    list=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr -d ' ' | tr ',' '\n')
    below=$(grep -n -x "$below" <<<"$list" | cut -d: -f1)
    above=$(grep -n -x "$above" <<<"$list" | cut -d: -f1)
    [ -n "$below" ] && [ -n "$above" ] && [ "$above" -gt "$below" ]
}

# With the box $2 open over the main window $1: it is centred on its owner $4 (the
# window that had the focus), on the screen, and stays above the main window when a
# person clicks the main window's corner, away from the box. $3 names the box in the
# messages.
check_box_over() {
    local main=$1 box=$2 what=$3 owner=$4 m b
    stacked_above "$main" "$box" || fail "$what: the box opened below the main window"
    read -r -a m <<<"$(frame_of "$owner")"
    read -r -a b <<<"$(frame_of "$box")"
    expect_on_screen "$what" "${b[*]}"
    local dx=$(((m[0] + m[2]) / 2 - (b[0] + b[2]) / 2)) dy=$(((m[1] + m[3]) / 2 - (b[1] + b[3]) / 2))
    [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ] ||
        fail "$what: the box (${b[*]}) is not centred on its owner (${m[*]})"
    xdotool mousemove --window "$main" 40 60 click 1
    sleep 0.5
    stacked_above "$main" "$box" || fail "$what: a click on the main window put it above the box"
    screenshot "$what"
}

SCREEN_W=1024
SCREEN_H=768
start_desktop

# A placement saved at scale 1 on a large screen, shown at scale 2 here.
printf '[Settings]\nWindow=0 0 1604 1274 1\n' >"$LISKET_WINDOWS_DIR/Lisket.INI"
for i in $(seq 1 17000); do echo "line $i of the long document"; done >"$WORK/long.txt"
QT_SCALE_FACTOR=2 "$LISKET" "$WORK/long.txt" >"$WORK/lisket.log" 2>&1 &
viewer=$!
pids+=($viewer)
box=$(wait_for_window "Information")
main=$(wait_for_window "File Viewer")
sleep 0.5
expect_on_screen "the main window" "$(frame_of "$main")"
check_box_over "$main" "$box" "line-limit box" "$main"

xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
xdotool key Return
wait_for_window_gone "Information" "Return did not answer the line-limit box"
sleep 0.5
expect_on_screen "the main window after the box" "$(frame_of "$main")"
read -r _ y _ h <<<"$(client_of "$main")"
[ $((y + h)) -le "$SCREEN_H" ] || fail "the client area with the status bar ends at $((y + h)), below the screen"
before=$(window_picture "$main")
xdotool key End
wait_for_new_picture "$main" "$before" || fail "after the line-limit box, End did not reach the view"

# A search that finds nothing: its box, owned by the Find dialog, over it and the main
# window.
xdotool key F7
find=$(wait_for_window "Find")
xdotool type --delay 20 nothere
xdotool key Return
box=$(wait_for_window "Information")
sleep 0.5
check_box_over "$main" "$box" "not-found box" "$find"
stacked_above "$find" "$box" || fail "the not-found box is below the Find dialog"
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
xdotool key Return
wait_for_window_gone "Information" "Return did not answer the not-found box"
xdotool key Escape
wait_for_window_gone "Find" "Escape did not close the Find dialog"
before=$(window_picture "$main")
xdotool key Home
wait_for_new_picture "$main" "$before" || fail "after the not-found box, Home did not reach the view"

xdotool windowactivate --sync "$main"
xdotool key alt+F4
wait_for_exit $viewer
[ "$exit_status" = 0 ] || fail "the viewer ended with $exit_status: $(cat "$WORK/lisket.log")"
grep -q '^Window=' "$LISKET_WINDOWS_DIR/Lisket.INI" || fail "no placement was saved"
echo "1 passed, 0 failed"
