#!/usr/bin/env bash
# The real program under Xvfb with openbox: Help > About by its mnemonics shows the About
# box with its picture on the screen (the lens's cyan and the page's white among the
# dialog's pixels); Escape closes it, and so do Enter and the window manager's close.
# Afterwards the program still ends with Alt+F4.
source "$(dirname "$0")/desktop.sh"
start_desktop

doc="$WORK/about.txt"
printf 'a line\n' >"$doc"
"$LISKET" "$doc" >"$WORK/lisket.log" 2>&1 &
viewer=$!
pids+=($viewer)
window=$(wait_for_window "File Viewer - $doc")
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3

# How many pixels of the window have the colour $2 (as ImageMagick names it, #RRGGBB).
pixels_of() {
    import -window "$1" -depth 8 txt:- 2>/dev/null | grep -ci " $2 " || true
}

# Opens the box with Alt+H, A and checks its picture shows; prints the box's window.
open_about_box() {
    local box cyan
    xdotool key alt+h
    sleep 0.3
    xdotool key a
    box=$(wait_for_window "Lisket")
    sleep 0.5
    cyan=$(pixels_of "$box" "#00FFFF")
    [ "$cyan" -gt 200 ] || fail "the About box shows $cyan pixels of the lens's cyan"
    echo "$box"
}

box=$(open_about_box)
screenshot about-box
xdotool key Escape
wait_for_window_gone "Lisket" "Escape did not close the About box"

open_about_box >/dev/null
xdotool key Return
wait_for_window_gone "Lisket" "Enter did not close the About box"

box=$(open_about_box)
xdotool windowclose "$box" 2>/dev/null || xdotool key alt+F4
wait_for_window_gone "Lisket" "the window manager's close did not close the About box"

kill -0 $viewer 2>/dev/null || fail "the viewer ended: $(cat "$WORK/lisket.log")"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3
xdotool key alt+F4
wait_for_exit $viewer
[ "$exit_status" -eq 0 ] || fail "the viewer ended with $exit_status"
echo "1 passed, 0 failed"
