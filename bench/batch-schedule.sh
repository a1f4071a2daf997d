#!/bin/bash
# How well a batch uses several cores: a generated library of 48 WAVs (8 of
# 6 minutes, 40 of 30 seconds; the long ones last in name order) encoded by
# the reference host with -j 1 and with -j N on N cores (taskset -c 0-(N-1)).
# Prints the wall times and the efficiency T1 / (N x TN), for each build given.
#
#   bench/batch-schedule.sh BUILD [BUILD...]    BUILD: any build of the tree
#
# WX_BENCH_CORES: N (default 6). Needs ffmpeg (to make the inputs) and taskset.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cores=${WX_BENCH_CORES:-6}
if (($# == 0)); then
    echo "usage: $0 BUILD [BUILD...]" >&2
    exit 2
fi
for tool in ffmpeg taskset; do
    if ! command -v "$tool" >/dev/null; then
        echo "$0: $tool is not installed" >&2
        exit 1
    fi
done
if (($(nproc --all) < cores)); then
    echo "$0: the machine has fewer than $cores processors" >&2
    exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/di3vud-batch.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/lib" "$work/out" "$work/reg"
export WEXA_HKCU=$work/reg/hkcu.reg

# Noise at a low level with a tone: every frame costs the encoder work.
make_input() { # NAME SECONDS
    ffmpeg -loglevel error -f lavfi -i "sine=f=330:d=$2" -f lavfi -i "anoisesrc=a=0.05:d=$2" \
        -filter_complex amix=inputs=2,aformat=channel_layouts=stereo -ar 44100 -c:a pcm_s16le "$work/lib/$1"
}
for i in $(seq -w 1 40); do make_input "$i-short.wav" 30; done
for i in $(seq 41 48); do make_input "$i-long.wav" 360; done

# run BUILD JOBS CORES: wall seconds of one encode of the whole library.
run() {
    rm -f "$work/out"/*.mp3
    local start end
    start=$(date +%s.%N)
    taskset -c "0-$(($3 - 1))" "$1/bin/di3vud-host" -q encode -j "$2" -y -o "$work/out" "$work/lib"/*.wav
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}

for build in "$@"; do
    build=$(realpath "$build")
    if [[ ! -x $build/bin/di3vud-host ]]; then
        echo "$0: $build/bin/di3vud-host is missing; build the tree first" >&2
        exit 1
    fi
    t1=$(run "$build" 1 "$cores")
    tn=$(run "$build" "$cores" "$cores")
    printf "%s: -j 1 %.1f s, -j %d %.1f s on %d cores, efficiency %.2f\n" "$build" "$t1" "$cores" "$tn" \
        "$cores" "$(echo "$t1 / ($cores * $tn)" | bc -l)"
done
