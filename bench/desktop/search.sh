# A script for the desktop-timing watcher (lw -S): a search for a text that is not in the
# document, timed from Return. Called as `sh search.sh prep|go|shot WINDOW`; APP=glogg for
# glogg, APP=bare-box for bare_qt_box, else the viewer. Runs without a window manager.
#
# DIRECTION=up has the viewer search upward from its first line, which is "not found" at
# once: the box alone, without reading a line. bare_qt_box shows and closes one box in
# prep, so that the box timed is its second, as the viewer's is on the largest document.
case "$1" in
prep)
    if [ "$APP" = bare-box ]; then
        xdotool windowfocus --sync "$2"
        sleep 0.3
        xdotool key Return # the first box
        sleep 0.5
        xdotool key Return # its OK
        sleep 0.3
        xdotool windowfocus --sync "$2"
        sleep 0.3
        exit 0
    fi
    if [ "$APP" != glogg ]; then
        # The largest document brings the line-limit box first; OK closes it.
        box=$(xdotool search --name '^Information$' | head -1)
        xdotool windowfocus --sync "$box"
        xdotool key Return
        sleep 0.3
    fi
    xdotool windowsize --sync "$2" 1000 700
    xdotool windowmove --sync "$2" 0 0
    sleep 0.3
    xdotool mousemove --window "$2" 400 300
    xdotool windowfocus --sync "$2"
    sleep 0.2
    if [ "$APP" = glogg ]; then
        xdotool mousemove --window "$2" 470 552 click 1 # glogg's Text field
    else
        xdotool key F7 # the Find dialog
    fi
    sleep 0.6
    xdotool type --delay 5 nothere
    if [ "$APP" != glogg ] && [ "$DIRECTION" = up ]; then
        xdotool key alt+u
    fi
    sleep 0.3
    ;;
go) xdotool key Return ;;
esac
