#!/usr/bin/env bash
# The real program under Xvfb, driven by the keyboard alone: Options > Configuration opens
# the Options dialog; "&Each" with 3 seconds, "Cu&stom" colours, yellow text and a dark
# blue background set through the colour chooser's scroll bars, then OK. The view shows
# the new colours at once, and the profile holds every value after the program ends.
source "$(dirname "$0")/desktop.sh"
start_desktop

# Change checking starts off, so that the dialog has something to switch on.
printf '[Settings]\r\nCheckFileChange=0\r\nCheckFileChangeSec=10\r\n' >"$LISKET_WINDOWS_DIR/Lisket.INI"
doc="$WORK/colours.txt"
for i in $(seq 1 20); do echo "MMMMMMMMMMMMMMMMMMMMMMMM line $i"; done >"$doc"

"$LISKET" "$doc" >"$WORK/lisket.log" 2>&1 &
viewer=$!
pids+=($viewer)
window=$(wait_for_window "File Viewer - $doc")
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3

# The colours of every pixel of a window, one "#RRGGBB" a line.
colours_of() {
    import -window "$1" "$WORK/picture.png" 2>/dev/null
    convert "$WORK/picture.png" -format %c histogram:info:- | grep -o '#[0-9A-F]\{6\}' | sort -u
}
colours_of "$window" >"$WORK/before.txt"
grep -qx -e '#000080' -e '#FFFF00' "$WORK/before.txt" && fail "the view shows dark blue or yellow before any option was set"

# Presses the keys and waits until the window's picture changes; $1 says what the keys do.
press_and_see() {
    local what=$1 target=$2
    shift 2
    local before
    before=$(window_picture "$target")
    xdotool key --delay 60 "$@"
    wait_for_new_picture "$target" "$before" || fail "nothing changed on the screen after: $what"
}

xdotool key alt+o
sleep 0.3
xdotool key c
options=$(wait_for_window "Options")
sleep 0.3
screenshot options-opened

press_and_see "Alt+E checks Each and enables the seconds field" "$options" alt+e
press_and_see "typing 3 seconds into the field" "$options" Tab End BackSpace BackSpace BackSpace BackSpace 3
press_and_see "Alt+S checks Custom and enables the colour buttons" "$options" alt+s
screenshot options-custom

# Text Fg: the chooser opens on black; red and green to their ends make yellow.
xdotool key Tab space
chooser=$(wait_for_window "Choose Color")
sleep 0.3
press_and_see "End moves the red bar to 255" "$chooser" End
press_and_see "Tab and End move the green bar to 255" "$chooser" Tab End
screenshot chooser-yellow
xdotool key Return
wait_for_window_gone "Choose Color" "Enter did not close the colour chooser"
sleep 0.3

# Text Bg: the chooser opens on the grey of the defaults (128, 128, 128); red and green to
# 0 leave a dark blue.
xdotool key Tab space
chooser=$(wait_for_window "Choose Color")
sleep 0.3
press_and_see "Home moves the red bar to 0" "$chooser" Home
press_and_see "Tab and Home move the green bar to 0" "$chooser" Tab Home
screenshot chooser-blue
xdotool key Return
wait_for_window_gone "Choose Color" "Enter did not close the colour chooser"
sleep 0.3

# Past the two highlight buttons to OK.
xdotool key --delay 60 Tab Tab Tab Return
wait_for_window_gone "Options" "OK did not close the Options dialog"
kill -0 $viewer 2>/dev/null || fail "the viewer ended early: $(cat "$WORK/lisket.log")"
sleep 0.5
screenshot view-in-new-colours

colours_of "$window" >"$WORK/after.txt"
grep -qx '#000080' "$WORK/after.txt" || fail "the view shows no dark blue background after OK"
grep -qx '#FFFF00' "$WORK/after.txt" || fail "the view shows no yellow text after OK"

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3
xdotool key alt+F4 # as a person presses it: the window may be gone before the keys are up
wait_for_exit $viewer
[ "$exit_status" -eq 0 ] || fail "the viewer ended with status $exit_status: $(cat "$WORK/lisket.log")"

profile=$(tr -d '\r' <"$LISKET_WINDOWS_DIR/Lisket.INI")
for entry in CheckFileChange=1 CheckFileChangeSec=3 Custom=1 TextFg=65535 TextBg=8388608; do
    printf '%s\n' "$profile" | grep -qx "$entry" || fail "the profile lacks $entry:
$profile"
done
echo "1 passed, 0 failed"
