#!/usr/bin/env bash
# The real viewer and the real File Manager host under Xvfb: with the File Manager already
# running, Options > Install File Manager Extension in the viewer makes "FileView!" appear
# on the File Manager's menu bar at once; two files selected there and "FileView!" opened
# start two viewers, each titled with its file's path; Options > Remove File Manager
# Extension takes the item away again, and opening its mnemonic then starts nothing.
source "$(dirname "$0")/desktop.sh"
FILE_MANAGER="$(dirname "$LISKET")/lisket-filemanager"
[ -x "$FILE_MANAGER" ] || fail "no File Manager host beside the viewer: $FILE_MANAGER"
[ -f "$(dirname "$LISKET")/lisketfm.so" ] || fail "no lisketfm.so beside the viewer"
start_desktop

docs="$WORK/docs"
mkdir -p "$docs"
echo "the first file" >"$docs/alpha.txt"
echo "the second file, its name with a blank" >"$docs/beta notes.txt"
echo "the third file, never selected" >"$docs/gamma.txt"

activate() {
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
    sleep 0.3
}

# A fingerprint of the window's menu bar, without the list below it. The window is raised
# first: other windows may cover it.
menu_bar_picture() {
    xdotool windowraise "$1" 2>/dev/null || true
    sleep 0.2
    import -window "$1" -crop 1000x18+0+0 rgb:- 2>/dev/null | md5sum | cut -d" " -f1
}

# The number of visible viewer windows titled with a path.
viewers_shown() {
    xdotool search --onlyvisible --name '^File Viewer - ' 2>/dev/null | wc -l
}

# Chooses an item of the viewer's Options menu by its mnemonic and closes the message
# box that tells the outcome; $1 is the letter, $2 names the step.
options_command() {
    activate "$viewer_window"
    xdotool key alt+o
    sleep 0.4
    xdotool key "$1"
    box=$(wait_for_window "Information")
    screenshot "$2"
    activate "$box"
    xdotool key Return
    wait_for_window_gone "Information" "$2: Enter did not close the message box"
}

"$FILE_MANAGER" "$docs" >"$WORK/filemanager.log" 2>&1 &
file_manager=$!
pids+=($file_manager)
fm_window=$(wait_for_window "File Manager - $docs")
sleep 0.5
bar_before=$(menu_bar_picture "$fm_window")

"$LISKET" >"$WORK/lisket.log" 2>&1 &
viewer=$!
pids+=($viewer)
viewer_window=$(wait_for_window "File Viewer")

# Install: the entry names the library beside the viewer, and the running File Manager
# shows the new item without a restart.
options_command i install
grep -q "^File Viewer (ZKP)=$(dirname "$(readlink -f "$LISKET")")/lisketfm.so" "$LISKET_WINDOWS_DIR/WINFILE.INI" ||
    fail "WINFILE.INI lacks the entry: $(cat "$LISKET_WINDOWS_DIR/WINFILE.INI" 2>/dev/null)"
for _ in $(seq 50); do
    [ "$(menu_bar_picture "$fm_window")" != "$bar_before" ] && break
    sleep 0.1
done
[ "$(menu_bar_picture "$fm_window")" != "$bar_before" ] || fail "the File Manager's menu bar did not change: $(cat "$WORK/filemanager.log")"
screenshot installed
kill -0 $file_manager 2>/dev/null || fail "the File Manager ended: $(cat "$WORK/filemanager.log")"

# Two files selected with the keyboard (the first, then Shift+Down), then Alt+I opens
# "F&ileView!": one viewer per file.
activate "$fm_window"
xdotool key Home
sleep 0.2
xdotool key Down
sleep 0.2
xdotool key shift+Down
sleep 0.3
screenshot selected
xdotool key alt+i
wait_for_window "File Viewer - $docs/alpha.txt" >/dev/null
wait_for_window "File Viewer - $docs/beta notes.txt" >/dev/null
sleep 0.5
screenshot viewers
xdotool key Escape # the extension's menu is empty; it closes
[ "$(viewers_shown)" -eq 2 ] || fail "$(viewers_shown) viewers show a file, not 2"

# Remove: the item goes from the running File Manager's menu bar.
options_command r remove
grep -q "File Viewer (ZKP)" "$LISKET_WINDOWS_DIR/WINFILE.INI" && fail "the entry is still in WINFILE.INI"
for _ in $(seq 50); do
    [ "$(menu_bar_picture "$fm_window")" = "$bar_before" ] && break
    sleep 0.1
done
[ "$(menu_bar_picture "$fm_window")" = "$bar_before" ] || fail "the menu bar did not go back to its look before the install"
screenshot removed

# Alt+I no longer opens anything: the selection is still there, and no third viewer comes.
activate "$fm_window"
xdotool key alt+i
sleep 1
xdotool key Escape
[ "$(viewers_shown)" -eq 2 ] || fail "Alt+I still started viewers after the removal"
kill -0 $file_manager 2>/dev/null || fail "the File Manager ended: $(cat "$WORK/filemanager.log")"

# Every window closes with Alt+F4, the viewers the extension started too.
for title in "File Viewer - $docs/alpha.txt" "File Viewer - $docs/beta notes.txt"; do
    activate "$(wait_for_window "$title")"
    xdotool key alt+F4
    wait_for_window_gone "$title" "Alt+F4 did not close the viewer '$title'"
done
activate "$viewer_window"
xdotool key alt+F4
wait_for_exit $viewer
activate "$fm_window"
xdotool key alt+F4
wait_for_exit $file_manager
echo "1 passed, 0 failed"
