#!/usr/bin/env bash
# The command line's options on a real desktop: --help and -h print the usage and
# --version the version on standard output and end with status 0 without opening a
# window; a file named --help opens when named with its folder, as ./--help; a file that
# cannot be opened is reported in a box and, with the system's reason, on standard error.
source "$(dirname "$0")/desktop.sh"
start_desktop

for option in --help -h --version; do
    status=0
    timeout 20 "$LISKET" "$option" >"$WORK/out" 2>"$WORK/err" || status=$?
    [ "$status" -eq 0 ] || fail "$option ended with $status: $(cat "$WORK/err")"
    [ ! -s "$WORK/err" ] || fail "$option wrote to standard error: $(cat "$WORK/err")"
    case $option in
    --version) [ "$(cat "$WORK/out")" = "lisket 0.2" ] || fail "--version printed '$(cat "$WORK/out")'" ;;
    *) head -n 1 "$WORK/out" | grep -qx 'Usage: lisket \[FILE\]' || fail "$option printed '$(cat "$WORK/out")'" ;;
    esac
    [ -z "$(xdotool search --onlyvisible --name 'File Viewer' 2>/dev/null || true)" ] ||
        fail "$option opened a window"
done

cd "$WORK"
printf 'a file named like an option\n' >--help
"$LISKET" ./--help >"$WORK/lisket.log" 2>&1 &
viewer=$!
pids+=($viewer)
window=$(wait_for_window "File Viewer - ./--help")
screenshot dash_dash_help_file
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3
xdotool key alt+F4
wait_for_exit $viewer
[ "$exit_status" -eq 0 ] || fail "the viewer ended with $exit_status"
"$LISKET" "$WORK/missing.txt" >"$WORK/out" 2>"$WORK/err" &
viewer=$!
pids+=($viewer)
box=$(wait_for_window "Error")
screenshot open_failure_box
grep -qxF "lisket: Unable to open $WORK/missing.txt: No such file or directory" "$WORK/err" ||
    fail "standard error held '$(cat "$WORK/err")'"
xdotool windowactivate --sync "$box" 2>/dev/null || xdotool windowfocus --sync "$box"
xdotool key Return
wait_for_window_gone "Error" "Enter did not close the box"
window=$(wait_for_window "File Viewer")
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3
xdotool key alt+F4
wait_for_exit $viewer
[ "$exit_status" -eq 0 ] || fail "the viewer ended with $exit_status"
echo "1 passed, 0 failed"
