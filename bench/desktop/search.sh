# A script for the desktop-timing watcher (lw -S): a search for a text that is not in the
# document, timed from Return. Called as `sh search.sh prep|go|shot WINDOW`; APP=glogg for
# glogg, else the viewer. Runs without a window manager.
case "$1" in
prep)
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
    sleep 0.3
    ;;
go) xdotool key Return ;;
esac
