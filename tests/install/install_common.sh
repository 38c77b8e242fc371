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

# The files of installed_files.txt, sorted, each with the prefix $1 in front; $2 names
# the optional parts that are built ("extension", "filemanager", separated by commas).
expected_files() {
    local prefix=$1 parts=",$2," line part
    while IFS= read -r line; do
        case $line in
        '#'* | '') continue ;;
        *': '*)
            part=${line%%: *}
            [[ $parts == *",$part,"* ]] || continue
            line=${line#*: }
            ;;
        esac
        echo "$prefix$line"
    done <"$(dirname "${BASH_SOURCE[0]}")/installed_files.txt" | LC_ALL=C sort
}

# True when the optional part $1 is among the parts $2.
has_part() { [[ ",$2," == *",$1,"* ]]; }
