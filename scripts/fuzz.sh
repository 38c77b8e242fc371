#!/usr/bin/env bash
# Runs every fuzz target of the fuzz build for SECONDS (30 unless given) at the same time,
# one process each, starting from its corpus in fuzz/corpus/<target>/. New inputs go to a
# scratch folder, not into the corpus; a crash is saved in build/fuzz/artifacts/ and fails
# the script. Expects `cmake --build --preset fuzz` to have run.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-30}
bin=build/fuzz/bin
artifacts=build/fuzz/artifacts
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$artifacts"

export QT_QPA_PLATFORM=offscreen
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp"

pids=()
targets=()
for source in fuzz/*_fuzz.cpp; do
    target=$(basename "$source" .cpp)
    name=${target%_fuzz}
    mkdir -p "$scratch/$name"
    "$bin/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -artifact_prefix="$artifacts/$name-" "$scratch/$name" "fuzz/corpus/$name" \
        >"$scratch/$name.log" 2>&1 &
    pids+=($!)
    targets+=("$name")
done

failed=0
for i in "${!pids[@]}"; do
    name=${targets[$i]}
    if wait "${pids[$i]}"; then
        echo "fuzz $name: $(grep -E '^Done [0-9]+ runs' "$scratch/$name.log" || echo done)"
    else
        echo "fuzz $name: FAILED"
        grep -E 'ERROR|check failed|runtime error|SUMMARY|Test unit written' "$scratch/$name.log" || tail -n 20 "$scratch/$name.log"
        failed=1
    fi
done
exit $failed
