#!/usr/bin/env bash
# The packaged program unpacked into a folder of its own and started under Xvfb as a file
# manager's "Open with" starts it: the desktop entry's command on a file whose name has a
# space, the link in bin/ found on the PATH. It shows the file, loads the platform library
# from beside itself (not the build tree's), and its window has the class its desktop
# entry names; F1 opens the manual installed in share/lisket, and Alt+F4 closes the help
# window and then the program, which ends with status 0.
#   installed_package_start_test.sh PACKAGE_DIR
package=$(ls "${1:?package folder}"/lisket_*.deb)
source "$(dirname "$0")/../desktop/desktop.sh" lisket # found through the desktop entry below
root=$(readlink -f "$WORK")/root
dpkg-deb --extract "$package" "$root"
start_desktop

# Started as a file manager's "Open with" starts it: the desktop entry's command with the
# file's path for %f, the program found on the PATH.
desktop=$root/usr/share/applications/org.lisket.Lisket.desktop
command_line=$(sed -n 's/^Exec=//p' "$desktop")
program=${command_line%% *}
[ "$command_line" = "$program %f" ] || fail "the entry's command is '$command_line'"
doc="$WORK/read me.txt"
printf 'first line\nsecond line\n' >"$doc"
unset LD_LIBRARY_PATH
PATH="$root/usr/bin:$PATH" "$program" "$doc" >"$WORK/lisket.log" 2>&1 &
viewer=$!
pids+=($viewer)
window=$(wait_for_window "File Viewer - $doc")
grep -q " $root/usr/lib/lisket/liblisketplatform.so$" /proc/$viewer/maps ||
    fail "the program did not load the platform library beside it: $(grep lisketplatform /proc/$viewer/maps)"
# The desktop finds the window's menu entry and icon by its class.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[[ $(xprop -id "$window" WM_CLASS) == *"\"$wm_class\""* ]] ||
    fail "the window's class is not the desktop entry's '$wm_class': $(xprop -id "$window" WM_CLASS)"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3
screenshot installed-start

xdotool key F1
help_title=$(sed -n '0,/^# /s/^# //p' "$root/usr/share/lisket/Lisket.HLP")
help=$(wait_for_window "$help_title")
screenshot installed-help
xdotool windowactivate --sync "$help" 2>/dev/null || xdotool windowfocus --sync "$help"
sleep 0.3
xdotool key alt+F4
wait_for_window_gone "$help_title" "Alt+F4 did not close the help window"
kill -0 $viewer 2>/dev/null || fail "closing the help window ended the program: $(cat "$WORK/lisket.log")"

xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.3
xdotool key alt+F4
wait_for_exit $viewer
[ "$exit_status" = 0 ] || fail "the program ended with status $exit_status: $(cat "$WORK/lisket.log")"
echo "installed package starts: OK"
