#!/usr/bin/env bash
# Soak run of the real program (by hand, not in CI): under a private Xvfb with openbox,
# the viewer shows a document that is rewritten every second (longer, shorter, in place,
# appended to, or replaced by a rename) under a 1-second change check, while the view is
# scrolled with keys, selected with mouse drags and copied with Ctrl+Insert. The process's
# memory and open descriptors are sampled at the start, every minute and at the end into a
# CSV, and a summary is printed. Fails when the program dies, stops responding, or does not
# end cleanly on Alt+F4.
#
#   bench/soak/soak.sh path/to/lisket [seconds (3600)] [csv (./soak-<time>.csv)]
source "$(dirname "$0")/../../tests/desktop/desktop.sh"
start_desktop

DURATION=${2:-3600}
CSV=${3:-$PWD/soak-$(date -u +%Y%m%dT%H%M%SZ).csv}
SAMPLE_EVERY=60
# Every document stays under the 16300-line index limit (long lines count twice), so
# no limit box is expected. Boxes that do appear are answered and counted.
MIN_LINES=300
MAX_LINES=15000

cat >"$LISKET_WINDOWS_DIR/Lisket.INI" <<'EOF'
[Settings]
CheckFileChange=1
CheckFileChangeSec=1
EOF

doc="$WORK/soak document.txt"
# Lines of every kind the index meets: short, tabbed, empty, and longer than 255
# characters (cut into two lines); the writer takes a prefix and stamps its generation.
long=$(printf 'x%.0s' $(seq 300))
awk -v long="$long" 'BEGIN {
    for (i = 1; i <= 15000; i++) {
        if (i % 100 == 0) print "long " i " " long
        else if (i % 7 == 0) print ""
        else if (i % 5 == 0) print "tab\t" i "\tcolumn\tthree"
        else print "line " i " of the soak document"
    }
}' >"$WORK/master.txt"

# Writes the document once, in the way and at the length given.
write_document() {
    local way=$1 lines=$2 generation=$3
    case $way in
    rename)
        awk -v n="$lines" -v g="$generation" 'NR > n { exit } { print g ": " $0 }' \
            "$WORK/master.txt" >"$WORK/next.txt"
        mv "$WORK/next.txt" "$doc"
        ;;
    append)
        awk -v n="$lines" -v g="$generation" 'NR > n { exit } { print g "+ " $0 }' \
            "$WORK/master.txt" >>"$doc"
        ;;
    *)
        awk -v n="$lines" -v g="$generation" 'NR > n { exit } { print g ": " $0 }' \
            "$WORK/master.txt" >"$doc"
        ;;
    esac
}

# Rewrites the document every second until killed; counts the rewrites in a file.
rewrite_forever() {
    local generation=0 lines=$MIN_LINES way grow
    while :; do
        generation=$((generation + 1))
        case $((RANDOM % 4)) in
        0) way=rename lines=$((MIN_LINES + RANDOM % (MAX_LINES - MIN_LINES))) ;;
        1) way=place lines=$((lines + RANDOM % 2000)) ;;
        2) way=place lines=$((lines - RANDOM % 2000)) ;;
        3) way=append grow=$((1 + RANDOM % 500)) ;;
        esac
        if [ "$way" = append ]; then
            if [ $((lines + grow)) -le $MAX_LINES ]; then
                write_document append "$grow" "$generation"
                lines=$((lines + grow))
            else
                write_document place "$MIN_LINES" "$generation"
                lines=$MIN_LINES
            fi
        else
            [ "$lines" -lt $MIN_LINES ] && lines=$MIN_LINES
            [ "$lines" -gt $MAX_LINES ] && lines=$MAX_LINES
            write_document "$way" "$lines" "$generation"
        fi
        echo "$generation" >"$WORK/rewrites.next"
        mv "$WORK/rewrites.next" "$WORK/rewrites"
        sleep 1
    done
}

write_document place 1000 0
echo 0 >"$WORK/rewrites"

"$LISKET" "$doc" >"$WORK/lisket.log" 2>&1 &
viewer=$!
pids+=($viewer)
window=$(wait_for_window "File Viewer - $doc")
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$window")"

rewrite_forever &
pids+=($!)

boxes=0
actions=0
alive=yes
responsive=yes
start_time=$(date +%s)
echo "seconds,utc,vmrss_kb,vmhwm_kb,vmsize_kb,fds,threads,cpu_ticks,clipboard_bytes,rewrites,actions,boxes" >"$CSV"

status_field() {
    awk -v key="$1:" '$1 == key { print $2 }' "/proc/$viewer/status" 2>/dev/null || true
}

# Fails when the viewer has ended or become a zombie.
check_alive() {
    local state
    state=$(status_field State)
    if [ -z "$state" ] || [ "$state" = Z ] || [ "$state" = X ]; then
        alive=no
        fail "the viewer died after $(($(date +%s) - start_time)) s: $(tail -n 5 "$WORK/lisket.log")"
    fi
}

# Appends one row of the process's figures to the CSV.
sample() {
    local rss hwm size fds threads ticks clipboard
    check_alive
    rss=$(status_field VmRSS)
    hwm=$(status_field VmHWM)
    size=$(status_field VmSize)
    threads=$(status_field Threads)
    fds=$(ls "/proc/$viewer/fd" 2>/dev/null | wc -l || true)
    ticks=$(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$viewer/stat" 2>/dev/null || true)
    # The viewer serves the clipboard it owns (0 before the first copy of a selection).
    clipboard=$(timeout 10 xclip -selection clipboard -o 2>/dev/null | wc -c || true)
    check_alive
    echo "$(($(date +%s) - start_time)),$(date -u +%H:%M:%S),$rss,$hwm,$size,$fds,$threads,$ticks,$clipboard,$(cat "$WORK/rewrites"),$actions,$boxes" >>"$CSV"
}

# Answers every open message box (Information or Error) with Enter and counts it.
answer_boxes() {
    local box
    for box in $(xdotool search --onlyvisible --name '^(Information|Error)$' 2>/dev/null || true); do
        boxes=$((boxes + 1))
        echo "box $boxes at $(($(date +%s) - start_time)) s: $(xdotool getwindowname "$box" 2>/dev/null || true)" >&2
        xdotool windowactivate --sync "$box" 2>/dev/null || true
        xdotool key --window "$box" Return 2>/dev/null || true
        sleep 0.2
    done
}

# One thing a user does: a scroll key (the view scrolls on arrows whether or not Shift
# is down, and selects only with the mouse), a drag that selects (sometimes past the bottom
# edge, so the view scrolls while selecting), or a copy.
act() {
    actions=$((actions + 1))
    case $((RANDOM % 11)) in
    0) xdotool key --window "$window" Next ;;
    1) xdotool key --window "$window" Prior ;;
    2) xdotool key --window "$window" End ;;
    3) xdotool key --window "$window" Home ;;
    4) xdotool key --window "$window" --repeat 4 --delay 30 shift+Down shift+Right ;;
    5) xdotool key --window "$window" --repeat 6 --delay 30 shift+Up shift+Left ;;
    6 | 7)
        xdotool mousemove --window "$window" $((20 + RANDOM % (WIDTH / 2))) $((40 + RANDOM % (HEIGHT / 2)))
        xdotool mousedown 1
        xdotool mousemove --window "$window" $((WIDTH / 2 + RANDOM % (WIDTH / 3))) $((HEIGHT / 2 + RANDOM % (HEIGHT / 3)))
        xdotool mouseup 1
        ;;
    8)
        xdotool mousemove --window "$window" $((WIDTH / 3)) $((HEIGHT / 3))
        xdotool mousedown 1
        xdotool mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT + 30))
        sleep 0.$((1 + RANDOM % 9))
        xdotool mouseup 1
        ;;
    *) xdotool key --window "$window" ctrl+Insert ;;
    esac
}

# The viewer answers: Home and then End change what the window shows within 30 s.
check_responding() {
    local before deadline=$(($(date +%s) + 30))
    answer_boxes
    xdotool key --window "$window" Home
    sleep 0.3
    before=$(window_picture "$window")
    xdotool key --window "$window" End
    until wait_for_new_picture "$window" "$before"; do
        answer_boxes
        if [ "$(date +%s)" -ge "$deadline" ]; then
            responsive=no
            fail "the viewer did not repaint within 30 s, $(($(date +%s) - start_time)) s into the run"
        fi
    done
}

summary() {
    [ -s "$CSV" ] || return 0
    echo "soak of $(($(date +%s) - start_time)) s, figures in $CSV"
    awk -F, 'NR == 2 { s_rss = $3; s_hwm = $4; s_fd = $6 }
        NR > 1 { if ($3 > m_rss) m_rss = $3; if ($6 > m_fd) m_fd = $6;
                 e_rss = $3; e_hwm = $4; e_fd = $6; e_s = $1; n++ }
        END {
            printf "%d samples, the last at %d s\n", n, e_s
            printf "VmRSS kB   start %d  end %d  max %d\n", s_rss, e_rss, m_rss
            printf "VmHWM kB   start %d  end %d\n", s_hwm, e_hwm
            printf "open fds   start %d  end %d  max %d\n", s_fd, e_fd, m_fd
        }' "$CSV"
    echo "$(cat "$WORK/rewrites" 2>/dev/null || echo 0) rewrites, $actions actions, $boxes message boxes"
    echo "alive throughout: $alive; responding throughout: $responsive"
}
trap 'summary; cleanup' EXIT

check_responding
sample
screenshot soak-start
next_sample=$((start_time + SAMPLE_EVERY))
end_time=$((start_time + DURATION))
while [ "$(date +%s)" -lt "$end_time" ]; do
    check_alive
    answer_boxes
    act
    sleep 0.$((2 + RANDOM % 6))
    if [ "$(date +%s)" -ge "$next_sample" ]; then
        check_responding
        sample
        next_sample=$((next_sample + SAMPLE_EVERY))
    fi
done

check_responding
sample
screenshot soak-end
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key alt+F4 # as a person presses it: the window may be gone before the keys are up
for _ in $(seq 200); do kill -0 "$viewer" 2>/dev/null || break; sleep 0.1; done
kill -0 "$viewer" 2>/dev/null && { responsive=no; fail "the viewer did not end on Alt+F4"; }
status=0
wait "$viewer" || status=$?
[ "$status" -eq 0 ] || fail "the viewer ended with status $status: $(tail -n 5 "$WORK/lisket.log")"
echo "the viewer ended cleanly"
