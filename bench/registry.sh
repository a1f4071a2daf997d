#!/bin/bash
# What the reference host's settings cost in operations on the registry file, counted
# with strace, and the time of an encode whose registry file is large:
#
#   - a first run on a new registry file (the factory's settings are saved once);
#   - a second run with nothing to save;
#   - the same encode with an empty registry file and with a 20 MB one (other programs'
#     keys), fastest of WX_BENCH_REPEAT runs (default 3), and once where it saves its
#     settings into the 20 MB file (11 replacements of the whole file).
#
# Counted per run: whole reads of the file (opens for reading), renames over it, fsyncs
# of its temporary files and of its folder, and lstat/stat calls on it.
#
#   bench/registry.sh [BUILD]      BUILD: any build of the tree (default build)
#
# Needs strace (Debian: strace).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath "${1:-$root/build}")
host=$build/bin/di3vud-host
input=$root/examples/speech-and-pluck.flac
if [[ ! -x $host ]]; then
    echo "$0: $host is missing; build the tree first:" >&2
    echo "  cmake -S $root -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release && ninja -C $build" >&2
    exit 1
fi
if ! command -v strace >/dev/null; then
    echo "$0: strace is not installed (Debian: strace)" >&2
    exit 1
fi
repeat=${WX_BENCH_REPEAT:-3}

work=$(mktemp -d "${TMPDIR:-/tmp}/di3vud-regbench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/reg" "$work/out"
export WEXA_HKCU=$work/reg/hkcu.reg

# encode: one encode to an output of its own (the host does not replace outputs unasked).
runs=0
encode()
{
    runs=$((runs + 1))
    "$@" "$host" encode "$input" -o "$work/out/$runs.mp3" >/dev/null 2>&1 || {
        echo "$0: the encode failed: $host encode $input -o $work/out/$runs.mp3" >&2
        exit 1
    }
}

# count LABEL: one encode under strace, and its counts on the registry file.
count()
{
    local label=$1 trace=$work/trace
    encode strace -f -y -qq -o "$trace" \
        -e trace=openat,rename,renameat,renameat2,fsync,fdatasync,stat,lstat,newfstatat,statx
    local file=$WEXA_HKCU folder=$work/reg
    local reads renames syncs looks
    reads=$(grep -cE "openat\(.*\"$file\", O_RDONLY" "$trace" || true)
    renames=$(grep -cE "rename[a-z0-9]*\(.*\"$file\"\)" "$trace" || true)
    syncs=$(grep -cE "f(data)?sync\([0-9]+<($file\.[^>]*|$folder)>\)" "$trace" || true)
    looks=$(grep -cE "(stat|lstat|newfstatat|statx)\(.*\"$file\"" "$trace" || true)
    printf '%-34s %6s %8s %7s %6s\n' "$label" "$reads" "$renames" "$syncs" "$looks"
}

# fastest: the fastest of $repeat encodes, in seconds, in $seconds.
fastest()
{
    local best="" i start end
    for ((i = 0; i < repeat; ++i)); do
        start=$(date +%s%N)
        encode
        end=$(date +%s%N)
        if [[ -z $best ]] || ((end - start < best)); then
            best=$((end - start))
        fi
    done
    seconds=$(awk -v ns="$best" 'BEGIN { printf "%.3f", ns / 1e9 }')
}

printf '%-34s %6s %8s %7s %6s\n' "run" "reads" "renames" "fsyncs" "stats"
count "first run, new registry file"
count "second run, nothing to save"

# A registry file of 20 MB: 2,000 keys of other programs with 150 values each, then the
# host's own key as the first run left it.
saved=$(cat "$WEXA_HKCU")
awk 'BEGIN {
    print "REGEDIT4"
    for (k = 0; k < 2000; ++k) {
        printf "\n[HKEY_CURRENT_USER\\Software\\Other%04d\\Settings]\n", k
        for (v = 0; v < 150; ++v)
            printf "\"Value%03d\"=\"a string of some length, as programs keep them: %06d\"\n", v, k * 150 + v
    }
}' >"$work/others.reg"
cp "$work/others.reg" "$work/big.reg"
printf '\n%s\n' "$(tail -n +2 <<<"$saved")" >>"$work/big.reg"
size=$(stat -c %s "$work/big.reg")

cp "$work/big.reg" "$WEXA_HKCU"
count "second run, $((size / 1000000)) MB registry file"

echo
: >"$WEXA_HKCU"
fastest
small=$seconds
cp "$work/big.reg" "$WEXA_HKCU"
fastest
big=$seconds
cp "$work/others.reg" "$WEXA_HKCU"
repeat=1
fastest
saving=$seconds
printf 'encode time, empty registry file:            %s s\n' "$small"
printf 'encode time, %2d MB registry file:            %s s\n' "$((size / 1000000))" "$big"
printf 'encode time, saving into a %2d MB file:       %s s\n' "$((size / 1000000))" "$saving"
