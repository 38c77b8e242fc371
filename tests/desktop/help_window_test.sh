#!/usr/bin/env bash
# The manual in the real program under Xvfb with openbox, used as a person uses it: F1
# opens the help window at the contents, Tab and Enter follow a link, Alt+B and Alt+Left
# go back, Alt+S searches, and the help window goes when Lisket ends with Alt+F4. After each step
# the text the window shows is read through the clipboard (Ctrl+A, Ctrl+C in the topic).
source "$(dirname "$0")/desktop.sh"
start_desktop

doc="$WORK/notes.txt"
for i in $(seq 1 200); do echo "line $i of the notes"; done >"$doc"

"$LISKET" "$doc" >"$WORK/lisket.log" 2>&1 &
viewer=$!
pids+=($viewer)
window=$(wait_for_window "File Viewer - $doc")
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3

# The text of the topic the help window shows, as the clipboard gets it from the topic:
# the clipboard is first given a mark, and read until the copy has replaced it.
shown_topic() {
    local text
    printf 'nothing copied' | xclip -selection clipboard >/dev/null 2>&1
    for _ in $(seq 50); do
        [ "$(xclip -selection clipboard -o 2>/dev/null || true)" = "nothing copied" ] && break
        sleep 0.1
    done
    xdotool key ctrl+a ctrl+c
    for _ in $(seq 50); do
        text=$(xclip -selection clipboard -o 2>/dev/null || true)
        [ "$text" != "nothing copied" ] && break
        sleep 0.1
    done
    printf '%s\n' "$text"
    # A click on the topic's heading clears the selection again, as a person would before
    # moving through the links with Tab.
    eval "$(xdotool getwindowgeometry --shell "$help")"
    xdotool mousemove $((X + 40)) $((Y + 68)) click 1
    sleep 0.2
    xdotool mousemove 1020 760
}

# Fails unless the topic shown begins with the title $2; $1 names the step.
expect_topic() {
    local step=$1 title=$2 text
    sleep 0.5
    text=$(shown_topic)
    [ "$(printf '%s\n' "$text" | head -n 1)" = "$title" ] ||
        fail "$step: the help window shows '$(printf '%s\n' "$text" | head -n 1)', not '$title'"
}

xdotool key F1
help=$(wait_for_window "Lisket Help")
sleep 0.5
screenshot help-contents
expect_topic "F1" "Contents"

# The first link of the contents is "Opening a file".
xdotool key Tab Return
expect_topic "Tab, Enter on the first link" "Opening a file"
screenshot help-open-topic

xdotool key alt+b
expect_topic "Alt+B" "Contents"

xdotool key alt+s
sleep 0.5
xdotool type --delay 30 "clipboard"
sleep 0.3
screenshot help-search
xdotool key Return
expect_topic "Alt+S, clipboard, Enter" "Copying to the clipboard"

# Down in the search field chooses the next topic found: "Searching again" comes first,
# with F3 among its keywords, then "Menus and keys".
xdotool key alt+s
sleep 0.5
xdotool type --delay 30 "F3"
xdotool key Down Return
expect_topic "Alt+S, F3, Down, Enter" "Menus and keys"

xdotool key alt+c
expect_topic "Alt+C" "Contents"
xdotool key alt+Left
expect_topic "Alt+Left" "Menus and keys"

# The viewer still takes its keys with the help window open, and F1 brings the help
# window back to the contents.
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3
before=$(window_picture "$window")
xdotool key Next
wait_for_new_picture "$window" "$before" || fail "the view did not take Page Down with help open"

xdotool key alt+F4
wait_for_exit $viewer
[ "$exit_status" -eq 0 ] || fail "lisket ended with $exit_status: $(cat "$WORK/lisket.log")"
wait_for_window_gone "Lisket Help" "the help window stayed after Lisket ended"
echo "1 passed, 0 failed"
