# Shared by the desktop tests: a private X server with a window manager, a fresh Windows
# directory and runtime directory, and helpers to wait for windows and files. Sourced.
set -euo pipefail

LISKET=${1:?usage: $0 path/to/lisket}
WORK=$(mktemp -d /tmp/lisket-desktop-XXXXXX)
export LISKET_WINDOWS_DIR=$WORK/windows
export LISKET_RUNTIME_DIR=$WORK/runtime
mkdir -p "$LISKET_WINDOWS_DIR" "$LISKET_RUNTIME_DIR"
chmod 700 "$LISKET_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
unset WAYLAND_DISPLAY

pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    # What the program said, for a failure whose message cannot tell it (a program that
    # ended before its window came up, say).
    local log
    for log in "$WORK"/lisket*.log; do
        if [ -s "$log" ]; then
            echo "--- the end of $(basename "$log"):" >&2
            tail -n 20 "$log" >&2
        fi
    done
    exit 1
}

# Starts Xvfb on a free display and openbox on it.
start_desktop() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
    pids+=($!)
    for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
    [ -s "$WORK/display" ] || fail "Xvfb did not start"
    export DISPLAY=":$(cat "$WORK/display")"
    openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
    pids+=($!)
    sleep 0.5
}

# Waits (up to 20 s) for a visible window whose title is exactly $1; prints its id.
wait_for_window() {
    local title=$1 id
    for _ in $(seq 200); do
        id=$(xdotool search --onlyvisible --name "^$(printf '%s' "$title" | sed 's/[][\.*^$/]/\\&/g')\$" 2>/dev/null | head -n 1 || true)
        if [ -n "$id" ]; then echo "$id"; return 0; fi
        sleep 0.1
    done
    fail "no window titled '$title'"
}

# Waits (up to 20 s) for the process to end and puts its exit status into exit_status;
# fails when it does not end.
exit_status=
wait_for_exit() {
    local pid=$1
    for _ in $(seq 200); do
        if ! kill -0 "$pid" 2>/dev/null; then
            exit_status=0
            wait "$pid" 2>/dev/null || exit_status=$?
            return 0
        fi
        sleep 0.1
    done
    fail "process $pid did not end"
}

# Gives the window the focus as a person would, presses Alt+F4 and waits for the process
# to end with status 0; the program's log file $3 is shown when it does not.
close_with_alt_f4() {
    local window=$1 pid=$2 log=$3
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    sleep 0.3
    xdotool key alt+F4
    wait_for_exit "$pid"
    [ "$exit_status" -eq 0 ] || fail "exit status $exit_status: $(cat "$log")"
}

# Saves a picture of the screen for a person to look at (kept when LISKET_SHOTS is set).
screenshot() {
    [ -n "${LISKET_SHOTS:-}" ] || return 0
    mkdir -p "$LISKET_SHOTS"
    import -window root "$LISKET_SHOTS/$1.png" 2>/dev/null || true
}

# A fingerprint of what the window shows now.
window_picture() {
    import -window "$1" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}

# Waits (up to 5 s) until what the window shows differs from the fingerprint $2.
wait_for_new_picture() {
    for _ in $(seq 50); do
        [ "$(window_picture "$1")" != "$2" ] && return 0
        sleep 0.1
    done
    return 1
}

# Waits (up to 10 s) until no window titled exactly $1 is shown; $2 says what failed.
wait_for_window_gone() {
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "$2"
}
