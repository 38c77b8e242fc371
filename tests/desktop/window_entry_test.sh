#!/usr/bin/env bash
# The real program under Xvfb with a hand-edited Window entry in its profile: a show state
# that would hide the window, or a size of zero or less, still starts a window the user
# sees, in the normal state at the entry's size or at the default size. Start-up writes
# nothing; leaving saves the window as it was, which the next start can show.
#
# Each entry gets a desktop of its own, as every other desktop test does: a program started
# right after another one ended on the same display sometimes loses its first keys.
source "$(dirname "$0")/desktop.sh"

stop_desktop() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    pids=()
    rm -f "$WORK/display"
}

doc="$WORK/entry.txt"
printf 'one\ntwo\n' >"$doc"
ini="$LISKET_WINDOWS_DIR/Lisket.INI"

for entry in "20 20 600 400 0" "10 10 0 0 1" "10 10 100 0 1" "500 500 -400 -300 1"; do
    start_desktop
    printf '[Settings]\nWindow=%s\n' "$entry" >"$ini"
    written=$(cat "$ini")
    "$LISKET" "$doc" >"$WORK/lisket.log" 2>&1 &
    viewer=$!
    pids+=($viewer)
    window=$(wait_for_window "File Viewer - $doc")
    sleep 0.3
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "$WIDTH" -ge 100 ] && [ "$HEIGHT" -ge 100 ] || fail "Window=$entry: the window is only ${WIDTH}x$HEIGHT"
    [ "$(cat "$ini")" = "$written" ] || fail "Window=$entry: start-up wrote the profile: $(cat "$ini")"
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    xdotool key alt+F4 # as a person presses it: the window may be gone before the keys are up
    wait_for_exit $viewer
    [ "$exit_status" -eq 0 ] || fail "Window=$entry: the viewer ended with status $exit_status"
    saved=$(sed -n 's/^Window=//p' "$ini")
    read -r _ _ width height state <<<"$saved"
    [ "$state" = 1 ] && [ "$width" -ge 100 ] && [ "$width" -lt 32768 ] && [ "$height" -ge 100 ] &&
        [ "$height" -lt 32768 ] || fail "Window=$entry: leaving saved Window=$saved"
    stop_desktop
done
echo "1 passed, 0 failed"
