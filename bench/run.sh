#!/bin/bash
# Benchmark of the encode path, all figures from one run:
#
#   - CPU time of the reference host end to end (decoding a WAV file included),
#     of the module path alone (wx_bench_module_loop), of a direct libmp3lame
#     loop with the module's calls and settings (wx_bench_direct_lame) and of
#     the lame command-line encoder, for a 1-minute and a 10-minute input;
#   - peak memory of each;
#   - instructions of the module path and the direct loop (callgrind);
#   - throughput of `encode -j N` on N inputs against one input.
#
#   bench/run.sh [BUILD]      BUILD: a build with -DWX_BUILD_BENCH=ON (default build-bench)
#
# Environment: WX_BENCH_DIR (work folder for the generated inputs, default a
# temporary one, removed at the end unless given), WX_BENCH_REPEAT (runs per
# timing, the fastest counts; default 3), WX_BENCH_JOBS (N, default 2),
# WX_BENCH_CALLGRIND_SECONDS (length of the callgrind input, default 60).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath "${1:-$root/build-bench}")
bin=$build/bin
for program in di3vud-host wx_bench_module_loop wx_bench_direct_lame wx_bench_measure di3vud.so; do
    if [[ ! -e $bin/$program ]]; then
        echo "$0: $bin/$program is missing; build with:" >&2
        echo "  cmake -S $root -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release -DWX_BUILD_BENCH=ON && ninja -C $build" >&2
        exit 1
    fi
done
for tool in sox lame valgrind; do
    if ! command -v "$tool" >/dev/null; then
        echo "$0: $tool is not installed (Debian: sox lame valgrind)" >&2
        exit 1
    fi
done

repeat=${WX_BENCH_REPEAT:-3}
jobs=${WX_BENCH_JOBS:-2}
cg_seconds=${WX_BENCH_CALLGRIND_SECONDS:-60}
if [[ -n "${WX_BENCH_DIR:-}" ]]; then
    work=$WX_BENCH_DIR
    mkdir -p "$work"
else
    work=$(mktemp -d "${TMPDIR:-/tmp}/di3vud-bench.XXXXXX")
    trap 'rm -rf "$work"' EXIT
fi
# The host's stored settings stay out of it: the defaults, as in the loops.
export WEXA_HKCU=$work/hkcu.reg
rm -f "$WEXA_HKCU"

# A music-like input: a slow sweep over pink noise with a tremolo, 44.1 kHz
# 16-bit stereo, as WAV for the host and raw for the loops and lame.
make_input()
{
    local seconds=$1 name=$2
    [[ -f $work/$name.wav ]] && return
    sox -q -n -r 44100 -c 2 -b 16 "$work/$name.wav" \
        synth "$seconds" pinknoise sine 110-1760 tremolo 4 40 gain -8
    sox -q "$work/$name.wav" -t raw "$work/$name.raw"
}

# measure KEY COMMAND...: one run; keeps the lowest CPU time (and its wall
# time) and the highest peak memory of KEY in CPU, WALL and RSS.
declare -A CPU WALL RSS
measure()
{
    local key=$1
    shift
    local c w m
    if ! read -r c w m < <("$bin/wx_bench_measure" "$@"); then
        echo "$0: $key failed: $*" >&2
        exit 1
    fi
    if [[ -z "${CPU[$key]:-}" ]] || awk -v a="$c" -v b="${CPU[$key]}" 'BEGIN { exit !(a < b) }'; then
        CPU[$key]=$c WALL[$key]=$w
    fi
    if [[ -z "${RSS[$key]:-}" ]] || ((m > RSS[$key])); then
        RSS[$key]=$m
    fi
}

ratio()
{
    awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", a / b }'
}

verdict()
{
    # verdict VALUE OP LIMIT
    if awk -v v="$1" -v l="$3" "BEGIN { exit !(v $2 l) }"; then echo "ok"; else echo "MISSED"; fi
}

echo "inputs in $work" >&2
make_input 60 min1
make_input 600 min10
# Round after round, so that a busy moment of the machine spoils one run of
# each kind rather than all runs of one.
for ((round = 1; round <= repeat; round++)); do
    echo "round $round of $repeat" >&2
    for size in min1 min10; do
        measure "$size.host" "$bin/di3vud-host" encode "$work/$size.wav" -o "$work/$size.host.mp3" -y
        measure "$size.module" "$bin/wx_bench_module_loop" "$work/$size.raw" "$work/$size.module.mp3"
        measure "$size.direct" "$bin/wx_bench_direct_lame" "$work/$size.raw" "$work/$size.direct.mp3"
        measure "$size.lame" lame --quiet --silent -r -s 44.1 --bitwidth 16 --signed --little-endian \
            -q 5 -m s -b 128 --cbr -o -t "$work/$size.raw" "$work/$size.lame.mp3"
    done
done
# The module path and the direct loop write the same frames; the module's
# file has its 128-byte tag on top.
audio_bytes=$(($(stat -c %s "$work/min1.module.mp3") - 128))
if [[ $audio_bytes -ne $(stat -c %s "$work/min1.direct.mp3") ]] ||
    ! cmp -s -n "$audio_bytes" "$work/min1.module.mp3" "$work/min1.direct.mp3"; then
    echo "note: the module path and the direct loop wrote different frames" >&2
fi

# Instructions, repeatable: callgrind counts them exactly.
sox -q "$work/min1.wav" "$work/cg.wav" trim 0 "$cg_seconds"
sox -q "$work/cg.wav" -t raw "$work/cg.raw"
instructions()
{
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p' | tail -n 1
}
ir_module=$(instructions "$bin/wx_bench_module_loop" "$work/cg.raw" "$work/cg.module.mp3")
ir_direct=$(instructions "$bin/wx_bench_direct_lame" "$work/cg.raw" "$work/cg.direct.mp3")
ir_host=$(instructions "$bin/di3vud-host" encode "$work/cg.wav" -o "$work/cg.host.mp3" -y)

# Throughput of -j N on N inputs against one input (wall time).
inputs=()
for ((i = 1; i <= jobs; i++)); do
    ln -sf "$work/min1.wav" "$work/par$i.wav"
    inputs+=("$work/par$i.wav")
done
mkdir -p "$work/par"
for ((round = 1; round <= repeat; round++)); do
    measure one "$bin/di3vud-host" encode "$work/min1.wav" -o "$work/par/one.mp3" -y
    measure many "$bin/di3vud-host" encode "${inputs[@]}" -o "$work/par" -j "$jobs" -y
done
wall_one=${WALL[one]}
wall_n=${WALL[many]}
speedup=$(awk -v n="$jobs" -v a="$wall_one" -v b="$wall_n" 'BEGIN { printf "%.3f", n * a / b }')
min_speedup=$(awk -v n="$jobs" 'BEGIN { printf "%.2f", 0.9 * n }')

module_vs_direct=$(ratio "$ir_module" "$ir_direct")
printf '\n%-58s %12s %10s %s\n' "measure" "value" "target" ""
printf '%-58s %12s %10s %s\n' "--------" "-----" "------" ""
row()
{
    printf '%-58s %12s %10s %s\n' "$1" "$2" "$3" "$4"
}
row "instructions: module path / direct loop (${cg_seconds} s)" "$module_vs_direct" "<= 1.01" \
    "$(verdict "$module_vs_direct" '<=' 1.01)"
host_vs_direct=$(ratio "$ir_host" "$ir_direct")
row "instructions: host end to end (WAV) / direct loop" "$host_vs_direct" "<= 1.05" \
    "$(verdict "$host_vs_direct" '<=' 1.05)"
for size in min1 min10; do
    label=${size/min1/1 min}
    label=${label/1 min0/10 min}
    r=$(ratio "${CPU[$size.module]}" "${CPU[$size.direct]}")
    row "cpu $label: module path / direct loop" "$r" "" ""
    r=$(ratio "${CPU[$size.host]}" "${CPU[$size.direct]}")
    row "cpu $label: host end to end / direct loop" "$r" "<= 1.05" "$(verdict "$r" '<=' 1.05)"
    r=$(ratio "${CPU[$size.lame]}" "${CPU[$size.direct]}")
    row "cpu $label: lame command line / direct loop" "$r" "" ""
done
for kind in host module direct lame; do
    r=$(ratio "${RSS[min10.$kind]}" "${RSS[min1.$kind]}")
    target="" v=""
    if [[ $kind == host || $kind == module ]]; then
        target="<= 1.02" v=$(verdict "$r" '<=' 1.02)
    fi
    row "peak memory $kind: 10 min / 1 min (${RSS[min1.$kind]} -> ${RSS[min10.$kind]} kB)" "$r" "$target" "$v"
done
row "throughput -j $jobs on $jobs inputs / one input" "$speedup" ">= $min_speedup" \
    "$(verdict "$speedup" '>=' "$min_speedup")"
echo "instructions: host $ir_host, module path $ir_module, direct loop $ir_direct" >&2
for key in min1.host min1.module min1.direct min1.lame min10.host min10.module min10.direct min10.lame one many; do
    printf '  %-14s cpu %8.3f s  wall %8.3f s  peak %7d kB\n' "$key" "${CPU[$key]}" "${WALL[$key]}" "${RSS[$key]}" >&2
done
