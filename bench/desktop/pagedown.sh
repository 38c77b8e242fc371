# A script for the desktop-timing watcher (lw -S): 300 PageDown keys sent at once.
# Called as `sh pagedown.sh prep|go|shot WINDOW`; APP=glogg for glogg, else the viewer.
# Runs without a window manager: the window is sized and placed, then given the focus.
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
    if [ "$APP" = glogg ]; then xdotool click 1; fi # the log view takes the keys
    sleep 0.3
    ;;
go) xdotool key --delay 0 --repeat 300 Next ;;
esac
