#!/usr/bin/env bash
# The File Manager host under Xvfb: it lists the folder named on its command line in a
# window titled with that folder; the arrows and Enter go into a folder, Backspace goes
# back up, Enter on a file opens it in the viewer (a window titled with the file's path,
# the name passed whole), and Alt+F4 ends the host with exit status 0.
source "$(dirname "$0")/desktop.sh"
HOST=$(dirname "$LISKET")/lisket-filemanager
[ -x "$HOST" ] || fail "no File Manager host beside $LISKET"
start_desktop

folder="$WORK/the files"
mkdir -p "$folder/Inner"
printf 'first file\n' >"$folder/alpha.txt"
printf 'second file\n' >"$folder/beta; echo x.txt"
printf 'inner file\n' >"$folder/Inner/gamma.txt"

"$HOST" "$folder" >"$WORK/host.log" 2>&1 &
host=$!
pids+=($host)
window=$(wait_for_window "File Manager - $folder")
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3
screenshot host-start

# Lines: "..", "Inner/", "alpha.txt", "beta; echo x.txt". Down twice puts the caret on
# "Inner/"; Enter goes in.
xdotool key --window "$window" Down Down Return
wait_for_window "File Manager - $folder/Inner" >/dev/null
xdotool key --window "$window" BackSpace
wait_for_window "File Manager - $folder" >/dev/null

# Down to "beta; echo x.txt" (the caret is back at the top) and Enter: the viewer opens it,
# the name passed whole.
xdotool key --window "$window" Down Down Down Down Return
viewer=$(wait_for_window "File Viewer - $folder/beta; echo x.txt")
screenshot viewer-opened
[ ! -e "$folder/x.txt" ] || fail "part of the name ran as a command"
xdotool windowactivate --sync "$viewer" 2>/dev/null || true
sleep 0.3
xdotool key alt+F4
wait_for_window_gone "File Viewer - $folder/beta; echo x.txt" "the viewer did not close"

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3
xdotool key alt+F4
wait_for_exit $host
[ "$exit_status" -eq 0 ] || fail "the host ended with status $exit_status: $(cat "$WORK/host.log")"
echo "PASS"
