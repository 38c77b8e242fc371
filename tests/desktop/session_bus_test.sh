#!/usr/bin/env bash
# The real program under Xvfb on a desktop without a session bus: it never starts
# dbus-launch to make one (a stand-in on the PATH records every start), it takes the
# keyboard as usual (F7 opens the Find dialog, Escape closes it), and Alt+F4 ends it with
# exit status 0.
source "$(dirname "$0")/desktop.sh"
start_desktop

doc="$WORK/notes.txt"
printf 'first line\nsecond line\n' >"$doc"
mkdir -p "$WORK/fake-bin" "$WORK/xdg-runtime"
chmod 700 "$WORK/xdg-runtime"
cat >"$WORK/fake-bin/dbus-launch" <<SCRIPT
#!/bin/sh
echo "\$@" >>"$WORK/dbus-launch-started"
exit 1
SCRIPT
chmod +x "$WORK/fake-bin/dbus-launch"

env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS XDG_RUNTIME_DIR="$WORK/xdg-runtime" \
    PATH="$WORK/fake-bin:$PATH" "$LISKET" "$doc" >"$WORK/lisket.log" 2>&1 &
viewer=$!
pids+=($viewer)
window=$(wait_for_window "File Viewer - $doc")
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3
screenshot started_without_a_session_bus

xdotool key --window "$window" F7
find=$(wait_for_window "Find")
xdotool key --window "$find" Escape
wait_for_window_gone "Find" "Escape did not close the Find dialog"
kill -0 $viewer 2>/dev/null || fail "the viewer ended: $(cat "$WORK/lisket.log")"

close_with_alt_f4 "$window" $viewer "$WORK/lisket.log"
[ ! -e "$WORK/dbus-launch-started" ] || fail "dbus-launch was started: $(cat "$WORK/dbus-launch-started")"
echo PASS
