#!/usr/bin/env bash
# `cmake --install` into a fresh prefix: exactly the files of installed_files.txt; the
# link in bin/ leads to the program beside its libraries, which it finds through its own
# folder only; the desktop entry and the metainfo pass their validators and name each
# other, the icon and the text MIME types; every icon size is the 32 by 32 "MainIcon"
# design, enlarged pixel for pixel where the size is a multiple of 32, and the scalable
# icon draws exactly its pixels.
#   install_tree_test.sh BUILD_DIR PARTS HELP_SOURCE   (PARTS: see install_common.sh)
source "$(dirname "$0")/install_common.sh"
build=${1:?build folder}
parts=${2?optional parts built}
help_source=${3:?the help file of the source tree}

prefix=$WORK/usr
cmake --install "$build" --prefix "$prefix" >"$WORK/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$WORK/install.log")"

# Files in place, nothing more.
diff <(expected_files "" "$parts") \
    <(cd "$prefix" && find . \( -type f -o -type l \) | sed 's|^\./||' | LC_ALL=C sort) ||
    fail "the installed files differ from installed_files.txt (< expected, > installed)"

programs=(lisket)
has_part filemanager "$parts" && programs+=(lisket-filemanager)
for program in "${programs[@]}"; do
    [ -L "$prefix/bin/$program" ] || fail "bin/$program is not a link"
    [ "$(readlink -f "$prefix/bin/$program")" = "$(readlink -f "$prefix/lib/lisket/$program")" ] ||
        fail "bin/$program leads to $(readlink -f "$prefix/bin/$program")"
    [ -x "$prefix/lib/lisket/$program" ] || fail "lib/lisket/$program is not executable"
done
cmp -s "$help_source" "$prefix/share/lisket/Lisket.HLP" || fail "the installed help file differs"

# The programs and the extension look for libraries in their own folder and nowhere else
# (never in the build tree).
binaries=(lib/lisket/lisket)
has_part extension "$parts" && binaries+=(lib/lisket/lisketfm.so)
has_part filemanager "$parts" && binaries+=(lib/lisket/lisket-filemanager)
for binary in "${binaries[@]}"; do
    runpath=$(readelf -d "$prefix/$binary" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
    [ "$runpath" = '$ORIGIN' ] || fail "$binary has the run path '$runpath'"
done

# The desktop's files.
desktop=$prefix/share/applications/org.lisket.Lisket.desktop
metainfo=$prefix/share/metainfo/org.lisket.Lisket.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Name)" = "File Viewer" ] || fail "the entry is named '$(entry Name)'"
[ "$(entry Exec)" = "lisket %f" ] || fail "the entry runs '$(entry Exec)'"
[ -f "$prefix/share/icons/hicolor/32x32/apps/$(entry Icon).png" ] ||
    fail "no icon named '$(entry Icon)' is installed"
for type in text/plain text/x-log text/markdown text/x-csrc application/x-shellscript; do
    [[ ";$(entry MimeType)" == *";$type;"* ]] || fail "the entry does not open $type"
done
grep -q '<launchable type="desktop-id">org.lisket.Lisket.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not launch the installed desktop entry"

# The icons: their sizes, and the design itself at 32 by 32 (the page's black corner, its
# white inside, the clear space around it).
icons=$prefix/share/icons/hicolor
for size in 16 22 24 32 48 64 128 256; do
    [ "$(identify -format '%wx%h' "$icons/${size}x$size/apps/lisket.png")" = "${size}x$size" ] ||
        fail "the $size pixel icon is not $size by $size"
done
# A pixel of the 32 pixel icon as "red,green,blue,alpha", each 0 to 255.
pixel() {
    local fx="p{$1,$2}" channel format=""
    for channel in r g b a; do format+="%[fx:int(255*$fx.$channel+0.5)],"; done
    convert "$icons/32x32/apps/lisket.png" -format "${format%,}" info:
}
for check in "4 1 0,0,0,255" "5 2 255,255,255,255" "20 24 0,0,0,255" "0 0 *,0" "31 31 *,0"; do
    read -r x y colour <<<"$check"
    got=$(pixel "$x" "$y")
    # shellcheck disable=SC2053 # the colour may be a pattern
    [[ $got == $colour ]] || fail "the 32 pixel icon shows $got at $x,$y where the design has $colour"
done
for size in 64 128 256; do
    convert "$icons/32x32/apps/lisket.png" -sample $((size / 32 * 100))% "$WORK/enlarged.png"
    differing=$(compare -metric AE "$icons/${size}x$size/apps/lisket.png" "$WORK/enlarged.png" null: 2>&1 || true)
    [ "$differing" = 0 ] || fail "the $size pixel icon is not the design enlarged ($differing pixels differ)"
done
# The scalable icon draws the design's pixels: every pixel its rectangles cover, with its
# colour, is an opaque pixel of the 32 pixel icon, and the other way round.
grep -q 'viewBox="0 0 32 32"' "$icons/scalable/apps/lisket.svg" ||
    fail "the scalable icon is not 32 by 32 units"
convert "$icons/32x32/apps/lisket.png" txt:- |
    awk 'NR > 1 && $3 ~ /FF$/ { sub(":", "", $1); print $1, tolower(substr($3, 1, 7)) }' |
    LC_ALL=C sort >"$WORK/png-pixels"
awk -F'"' '/<rect / { for (i = 0; i < $6; i++) print $2 + i "," $4, $10 }' \
    "$icons/scalable/apps/lisket.svg" | LC_ALL=C sort >"$WORK/svg-pixels"
[ -s "$WORK/png-pixels" ] || fail "the 32 pixel icon has no opaque pixel"
diff "$WORK/png-pixels" "$WORK/svg-pixels" >/dev/null ||
    fail "the scalable icon does not draw the design's pixels"
echo "install tree: OK"
