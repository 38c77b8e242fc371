#!/usr/bin/env bash
# The Debian package: named lisket for this machine's architecture, it holds exactly the
# files of installed_files.txt under /usr, owned by root, the program executable and
# stripped; it depends on the libraries its files link, on the Qt platform plugins and on
# the fonts it shows, and recommends Qt's Wayland support.
#   package_contents_test.sh PACKAGE_DIR PARTS   (PARTS: see install_common.sh)
source "$(dirname "$0")/install_common.sh"
package=$(ls "${1:?package folder}"/lisket_*.deb)
parts=${2?optional parts built}

field() { dpkg-deb --field "$package" "$1"; }
[ "$(field Package)" = lisket ] || fail "the package is named '$(field Package)'"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
    fail "the package is for '$(field Architecture)'"

dpkg-deb --contents "$package" >"$WORK/contents"
diff <(expected_files /usr/ "$parts") \
    <(awk '$1 !~ /^d/ { print substr($6, 2) }' "$WORK/contents" | LC_ALL=C sort) ||
    fail "the package's files differ from installed_files.txt (< expected, > packaged)"
awk '$2 != "root/root" { print; bad = 1 } END { exit bad }' "$WORK/contents" ||
    fail "files of the package are not owned by root"
grep -q '^-rwxr-xr-x .* \./usr/lib/lisket/lisket$' "$WORK/contents" || fail "the program is not executable"
grep -q '^lrwxrwxrwx .* \./usr/bin/lisket -> \.\./lib/lisket/lisket$' "$WORK/contents" ||
    fail "/usr/bin/lisket is not a link to the program"

dpkg-deb --extract "$package" "$WORK/root"
file_debug=$(readelf -S "$WORK/root/usr/lib/lisket/lisket" | grep -c '\.debug_info' || true)
[ "$file_debug" = 0 ] || fail "the program is not stripped"

# Depends: every name here, each library at a version (from dpkg-shlibdeps).
depends=", $(field Depends),"
for name in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins fonts-liberation2 \
    fonts-dejavu-core; do
    [[ $depends == *", $name"[\ ,]* ]] || fail "the package does not depend on $name: $depends"
done
[[ $depends == *"libqt6widgets6 (>= "* ]] || fail "no version of libqt6widgets6 is required: $depends"
[[ $(field Recommends) == *qt6-wayland* ]] || fail "the package does not recommend qt6-wayland"
echo "package contents: OK"
