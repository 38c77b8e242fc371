# Shared by the install tests: a work folder removed at the end, failing, and the list of
# files an installed Lisket consists of. Sourced.
set -euo pipefail

WORK=$(mktemp -d /tmp/lisket-install-XXXXXX)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The files of installed_files.txt, sorted, each with the prefix $1 in front; $2 is 1
# when the extension library is built.
expected_files() {
    local prefix=$1 with_extension=$2 line
    while IFS= read -r line; do
        case $line in
        '#'* | '') continue ;;
        'extension: '*) [ "$with_extension" = 1 ] || continue; line=${line#extension: } ;;
        esac
        echo "$prefix$line"
    done <"$(dirname "${BASH_SOURCE[0]}")/installed_files.txt" | LC_ALL=C sort
}
