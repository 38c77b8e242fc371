#!/usr/bin/env bash
# The real program under Xvfb with openbox, driven by keys as a person types them: each way
# a menu can be opened and closed (Escape, Enter on an item, an item's mnemonic, a click
# elsewhere, Alt or F10 again) leaves the keyboard with the view: PgDown still moves it,
# and F7 still opens the Find dialog, which takes the text typed and finds it.
source "$(dirname "$0")/desktop.sh"
start_desktop

doc="$WORK/menus.txt"
for i in $(seq 1 3000); do
    if [ $((i % 10)) -eq 0 ]; then echo "line $i holds a NeeDle"; else echo "line $i of hay"; fi
done >"$doc"

"$LISKET" "$doc" >"$WORK/lisket.log" 2>&1 &
viewer=$!
pids+=($viewer)
window=$(wait_for_window "File Viewer - $doc")
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3

# Presses the keys ($2...) on whatever window has the X focus and fails unless the view's
# picture changes; $1 names the step.
expect_view_moves() {
    local step=$1 before
    shift
    sleep 0.3
    before=$(window_picture "$window")
    xdotool key "$@"
    wait_for_new_picture "$window" "$before" || fail "$step: $* did not reach the view"
}

# In the open Find dialog: types the needle and finds it with Enter, which moves the view
# to the hit; then Escape closes the dialog. $1 names the step.
expect_find_takes_keys() {
    local step=$1 before
    wait_for_window "Find" >/dev/null
    sleep 0.3
    xdotool type --delay 30 "needle"
    sleep 0.2
    before=$(window_picture "$window")
    xdotool key Return
    wait_for_new_picture "$window" "$before" || fail "$step: the Find dialog did not find what was typed into it"
    if xdotool search --onlyvisible --name '^Information$' >/dev/null 2>&1; then
        fail "$step: the search reported the text as not found"
    fi
    xdotool key Escape
    wait_for_window_gone "Find" "$step: Escape did not close the Find dialog"
}

# After a menu closed: the view takes its keys, and F7 opens a Find dialog that takes its
# own. $1 names the step.
expect_keys_are_the_views() {
    local step=$1
    kill -0 $viewer 2>/dev/null || fail "$step: the viewer ended: $(cat "$WORK/lisket.log")"
    expect_view_moves "$step" Next
    xdotool key F7
    expect_find_takes_keys "$step, then F7"
    expect_view_moves "$step, after Find" Next
}

# Alt+S opens the Search menu; Escape closes it.
xdotool key alt+s
sleep 0.4
screenshot search-menu
xdotool key Escape
expect_keys_are_the_views "Alt+S, Escape"

# Enter chooses the first item of the Search menu, Find.
xdotool key alt+s
sleep 0.4
xdotool key Return
expect_find_takes_keys "Alt+S, Enter"
expect_keys_are_the_views "Alt+S, Enter on Find"

# The item's mnemonic chooses it.
xdotool key alt+s
sleep 0.4
xdotool key f
expect_find_takes_keys "Alt+S, F"
expect_keys_are_the_views "Alt+S, F"

# A click in the view closes the open menu.
xdotool key alt+s
sleep 0.4
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
sleep 0.3
xdotool mousemove 1020 760
expect_keys_are_the_views "Alt+S, a click in the view"

# Alt alone enters the menu bar, and Alt again leaves it; so does F10 twice.
for keys in "alt alt" "F10 F10" "alt Escape" "F10 Escape"; do
    for key in $keys; do
        xdotool key "$key"
        sleep 0.4
    done
    screenshot "bar-${keys// /-}"
    expect_keys_are_the_views "$keys"
done

# Alt alone, then Down opens the first title's popup; Escape closes it.
xdotool key alt
sleep 0.3
xdotool key Down
sleep 0.4
screenshot file-menu
xdotool key Escape
expect_keys_are_the_views "Alt, Down, Escape"

xdotool key alt+F4
wait_for_exit $viewer
echo "1 passed, 0 failed"
