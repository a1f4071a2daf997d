#!/bin/bash
# What --update costs over a library that has not changed: 1,000 small
# generated files (1 s each, in 50 album folders, tagged), a full run into a
# new folder against an --update run of the same command, wall time of a few
# runs each, with and without --name library (which reads each input's tags).
#
#   bench/update-cost.sh BUILD
#
# Environment: WX_UPDATE_FILES (default 1000), WX_UPDATE_RUNS (default 3),
# WX_UPDATE_JOBS (-j of every run; default 1).
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 BUILD" >&2
    exit 2
fi
host=$(realpath "$1")/bin/di3vud-host
files=${WX_UPDATE_FILES:-1000}
runs=${WX_UPDATE_RUNS:-3}
jobs=${WX_UPDATE_JOBS:-1}
work=$(mktemp -d "${TMPDIR:-/tmp}/update-cost.XXXXXX")
trap 'rm -rf "$work"' EXIT
export WEXA_HKCU="$work/hkcu.reg"

# One second of a tone per file; the tags name album artist, album, track, title.
sox -n -r 44100 -c 2 -b 16 "$work/tone.wav" synth 1 sine 440 2>/dev/null
for ((i = 0; i < files; ++i)); do
    album=$((i / 20))
    mkdir -p "$work/lib/artist$((album % 10))/album$album"
    sox "$work/tone.wav" --comment "ALBUMARTIST=Artist $((album % 10))" --add-comment "ALBUM=Album $album" \
        --add-comment "TRACKNUMBER=$((i % 20 + 1))" --add-comment "TITLE=Title $i" \
        "$work/lib/artist$((album % 10))/album$album/$i.flac"
done

seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    echo "$end - $start" | bc
}

for layout in mirrored library; do
    name=()
    [[ $layout == library ]] && name=(--name library)
    full_total=0
    update_total=0
    for ((run = 1; run <= runs; ++run)); do
        rm -rf "$work/out"
        full=$(seconds "$host" encode -q -j "$jobs" -r "$work/lib" -o "$work/out" "${name[@]}")
        update=$(seconds "$host" encode -j "$jobs" -r "$work/lib" -o "$work/out" "${name[@]}" --update)
        printf '%-8s run %d: full %7.2f s, --update %6.3f s (%.2f %%)\n' "$layout" "$run" "$full" "$update" \
            "$(echo "100 * $update / $full" | bc -l)"
        full_total=$(echo "$full_total + $full" | bc -l)
        update_total=$(echo "$update_total + $update" | bc -l)
    done
    printf '%-8s mean:  full %7.2f s, --update %6.3f s (%.2f %% of a full run; goal below 2 %%)\n' "$layout" \
        "$(echo "$full_total / $runs" | bc -l)" "$(echo "$update_total / $runs" | bc -l)" \
        "$(echo "100 * $update_total / $full_total" | bc -l)"
done
"$host" encode -r "$work/lib" -o "$work/out" --name library --update 2>&1 | tail -1
