#!/usr/bin/env bash
# The real program under Xvfb at QT_SCALE_FACTOR=2, beside a run at scale 1: the view's
# rows are twice as tall on the screen, and its characters are drawn at the screen's own
# pixels, not drawn at 1x and enlarged. A picture enlarged from 1x puts every grey pixel
# of a glyph's smoothed edge inside a 2 x 2 block of one colour; a sharp one does not.
# A drag over a row of the scaled view selects that row's text, so the mouse reaches the
# pixels it is over, and the program still ends with Alt+F4.
source "$(dirname "$0")/desktop.sh"
start_desktop

doc="$WORK/sharp.txt"
# Four spaces keep the view's left edge free of ink, which tells the view from the menu bar.
for i in $(seq 1 12); do echo "    HeW@g line $i"; done >"$doc"

# The window's picture as "x y colour" lines (colour as #RRGGBB).
window_pixels() {
    import -window "$1" -depth 8 txt:- 2>/dev/null |
        awk -F'[ ,:]+' '/^[0-9]/ { for (k = 3; k <= NF; ++k) if ($k ~ /^#/) { print $1, $2, substr($k, 1, 7); break } }'
}

# Reads a picture of "x y colour" lines from stdin and prints "top bottom first second
# edge block": the view's rows (from where column 2 turns white below the menu bar to where
# it stops), the first two rows of text where ink begins, how many edge pixels (neither the
# background nor the text colour) lie in the left half, and how many of those sit in a 2 x 2
# block of one colour, for the alignment of blocks that finds most.
analyse_picture() {
    awk '
    { colour[$1 "," $2] = $3; if ($1 > width) width = $1; if ($2 > height) height = $2 }
    END {
        for (y = 0; y <= height; ++y) if (colour["2," y] == "#FFFFFF") { top = y; break }
        for (y = top; y <= height && colour["2," y] == "#FFFFFF"; ++y) bottom = y
        half = int(width / 2); band = 0; previous = 0
        for (y = top; y <= bottom; ++y) {
            ink = 0
            for (x = 0; x <= half; ++x) if (colour[x "," y] != "#FFFFFF") { ink = 1; break }
            if (ink && !previous) { starts[band++] = y }
            previous = ink
        }
        edge = 0
        for (y = top; y <= bottom; ++y) for (x = 0; x <= half; ++x) {
            c = colour[x "," y]
            if (c != "#FFFFFF" && c != "#000000") { edge++; edges[edge] = x "," y }
        }
        best = 0
        for (oy = 0; oy < 2; ++oy) for (ox = 0; ox < 2; ++ox) {
            uniform = 0
            for (k = 1; k <= edge; ++k) {
                split(edges[k], p, ",")
                bx = p[1] - ((p[1] - ox) % 2 + 2) % 2; by = p[2] - ((p[2] - oy) % 2 + 2) % 2
                c = colour[bx "," by]
                if (colour[(bx + 1) "," by] == c && colour[bx "," (by + 1)] == c && colour[(bx + 1) "," (by + 1)] == c) uniform++
            }
            if (uniform > best) best = uniform
        }
        print top, bottom, starts[0], starts[1], edge, best
    }'
}

# Starts the viewer at the scale $1 and puts its window into viewer_window.
viewer_window=
start_viewer() {
    QT_SCALE_FACTOR=$1 "$LISKET" "$doc" >"$WORK/lisket-$1.log" 2>&1 &
    viewer=$!
    pids+=($viewer)
    viewer_window=$(wait_for_window "File Viewer - $doc")
    xdotool windowactivate --sync "$viewer_window" 2>/dev/null || xdotool windowfocus --sync "$viewer_window"
    sleep 0.5
}

# Ends the viewer with Alt+F4, as a person does.
end_viewer() {
    xdotool windowactivate --sync "$viewer_window" 2>/dev/null || true
    xdotool key alt+F4
    wait_for_exit "$viewer"
    [ "$exit_status" -eq 0 ] || fail "the viewer at scale $1 ended with status $exit_status"
}

# At scale 1, the reference: its picture as it is and enlarged 2 x 2 without smoothing.
start_viewer 1
window_pixels "$viewer_window" >"$WORK/one.txt"
import -window "$viewer_window" "$WORK/one.png" 2>/dev/null
end_viewer 1
read -r _ _ one_first one_second one_edge one_block < <(analyse_picture <"$WORK/one.txt")
one_pitch=$((one_second - one_first))
[ "$one_pitch" -gt 5 ] || fail "at scale 1 the rows lie $one_pitch pixels apart"
[ "$one_edge" -gt 50 ] || fail "at scale 1 the glyphs show $one_edge smoothed edge pixels"
convert "$WORK/one.png" -crop 50%x100%+0+0 +repage -scale 200% -depth 8 txt:- 2>/dev/null |
    awk -F'[ ,:]+' '/^[0-9]/ { for (k = 3; k <= NF; ++k) if ($k ~ /^#/) { print $1, $2, substr($k, 1, 7); break } }' \
        >"$WORK/enlarged.txt"
read -r _ _ _ _ enlarged_edge enlarged_block < <(analyse_picture <"$WORK/enlarged.txt")
# The measure sees an enlarged picture for what it is.
[ "$enlarged_block" -eq "$enlarged_edge" ] ||
    fail "an enlarged picture has $enlarged_block of $enlarged_edge edge pixels in blocks"

# At scale 2.
start_viewer 2
screenshot high-dpi
window_pixels "$viewer_window" >"$WORK/two.txt"
read -r two_top two_bottom two_first two_second two_edge two_block < <(analyse_picture <"$WORK/two.txt")
two_pitch=$((two_second - two_first))
[ "$two_pitch" -ge $((2 * one_pitch - 1)) ] && [ "$two_pitch" -le $((2 * one_pitch + 1)) ] ||
    fail "rows lie $two_pitch pixels apart at scale 2 and $one_pitch at scale 1"
[ "$two_edge" -gt "$one_edge" ] || fail "scale 2 shows $two_edge edge pixels, scale 1 $one_edge"
# Sharp: most smoothed edge pixels stand alone; an enlarged picture would have them all in blocks.
[ $((two_block * 2)) -lt "$two_edge" ] ||
    fail "at scale 2, $two_block of $two_edge edge pixels lie in 2 x 2 blocks: the text was enlarged"

# A drag along the third row, from its middle to the left edge, selects the row's start.
row_y=$((two_first + 2 * two_pitch + two_pitch / 2))
[ "$row_y" -lt "$two_bottom" ] || fail "the third row lies below the view ($row_y, view $two_top-$two_bottom)"
eval "$(xdotool getwindowgeometry --shell "$viewer_window")"
xdotool mousemove --window "$viewer_window" $((WIDTH / 2)) "$row_y"
sleep 0.2
xdotool mousedown 1
sleep 0.2
xdotool mousemove --window "$viewer_window" $((WIDTH / 4)) "$row_y"
sleep 0.2
xdotool mousemove --window "$viewer_window" 1 "$row_y"
sleep 0.2
xdotool mouseup 1
sleep 0.2
xdotool key ctrl+Insert
sleep 0.5
copied=$(xclip -selection clipboard -o 2>/dev/null || true)
[ "$copied" = "    HeW@g line 3" ] || fail "a drag along the third row at scale 2 copied '$copied'"
kill -0 "$viewer" 2>/dev/null || fail "the viewer ended: $(cat "$WORK/lisket-2.log")"
end_viewer 2
echo "high-DPI: rows $one_pitch and $two_pitch pixels apart; $two_block of $two_edge edge pixels in blocks"
