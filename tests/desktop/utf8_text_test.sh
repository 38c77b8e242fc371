#!/usr/bin/env bash
# The real program under Xvfb in a UTF-8 locale: a file whose name holds Cyrillic and
# accented letters has exactly that name in its title, and its CJK characters are painted
# two cells wide: an "x" after two of them stands where an "x" after four "M"s stands,
# and ten of them end where twenty "M"s end.
source "$(dirname "$0")/desktop.sh"
start_desktop
unset LISKET_CODEPAGE LC_ALL LC_CTYPE
export LANG=C.UTF-8

doc="$WORK/файл ñandú é.txt"
printf '中中中中中中中中中中\nMMMMMMMMMMMMMMMMMMMM\n中中x\nMMMMx\nCafé crème\n' >"$doc"

"$LISKET" "$doc" >"$WORK/lisket.log" 2>&1 &
viewer=$!
pids+=($viewer)
window=$(wait_for_window "File Viewer - $doc")
title=$(xdotool getwindowname "$window")
[ "$title" = "File Viewer - $doc" ] || fail "the title is '$title'"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.5
screenshot utf8_text

# The bands of rows that hold dark pixels, left of the scroll bar, each as
# "top bottom left right"; the first band is the menu bar, then one per line of text.
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window "$window" "$WORK/window.png" || fail "no picture of the window"
convert "$WORK/window.png" -colorspace gray -threshold 50% txt:- |
    awk -F'[,: ]+' -v right=$((WIDTH - 30)) '/#000000|black/ && $1 < right { print $1, $2 }' |
    awk '{ if (!($2 in l) || $1 < l[$2]) l[$2] = $1; if (!($2 in r) || $1 > r[$2]) r[$2] = $1 }
         END { for (y in l) print y, l[y], r[y] }' |
    sort -n |
    awk 'NR == 1 || $1 != previous + 1 { if (NR > 1) print top, bottom, left, right; top = $1; left = $2; right = $3 }
         { if ($2 < left) left = $2; if ($3 > right) right = $3; bottom = $1; previous = $1 }
         END { print top, bottom, left, right }' >"$WORK/bands"
mapfile -t bands <"$WORK/bands"
[ ${#bands[@]} -ge 5 ] || fail "fewer bands of ink than the menu and four lines: ${bands[*]}"
read -r _ _ wideLeft wideRight <<<"${bands[1]}"
read -r _ _ narrowLeft narrowRight <<<"${bands[2]}"
read -r _ _ _ wideX <<<"${bands[3]}"
read -r _ _ _ narrowX <<<"${bands[4]}"
cell=$(((narrowRight - narrowLeft + 1) / 20))
[ "$cell" -ge 4 ] || fail "twenty M's take $((narrowRight - narrowLeft + 1)) pixels"

# The x after two CJK characters ends on the pixel column of the x after four M's.
[ $((wideX - narrowX)) -ge -1 ] && [ $((wideX - narrowX)) -le 1 ] ||
    fail "the x after two CJK characters ends at $wideX, after four M's at $narrowX"
# Ten CJK characters take the twenty cells of twenty M's (their ink lies within them).
[ $((wideRight - narrowRight)) -le 0 ] && [ $((narrowRight - wideRight)) -lt "$cell" ] ||
    fail "ten CJK characters end at $wideRight, twenty M's at $narrowRight (cell $cell)"
[ $((wideLeft - narrowLeft)) -ge 0 ] && [ $((wideLeft - narrowLeft)) -lt "$cell" ] ||
    fail "ten CJK characters start at $wideLeft, twenty M's at $narrowLeft (cell $cell)"

kill -0 $viewer 2>/dev/null || fail "the viewer ended early: $(cat "$WORK/lisket.log")"
xdotool key alt+F4 # as a person presses it: the window may be gone before the keys are up
wait_for_exit $viewer
echo "1 passed, 0 failed"
