#!/bin/bash
# What ReplayGain costs an encode: the CPU time (user + system, from
# getrusage of the finished child) of encoding one 10-minute stereo FLAC
# with --replaygain off and with --replaygain album, the best of a few runs
# each, and the difference in per cent. Not a test: it prints the figures.
#
#   bench/replaygain-cost.sh BUILD
#
# Environment: WX_BENCH_RUNS (default 5), WX_BENCH_SECONDS (default 600).
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 BUILD" >&2
    exit 2
fi
host=$(realpath "$1")/bin/di3vud-host
runs=${WX_BENCH_RUNS:-5}
seconds=${WX_BENCH_SECONDS:-600}
work=$(mktemp -d "${TMPDIR:-/tmp}/replaygain-cost.XXXXXX")
trap 'rm -rf "$work"' EXIT

ffmpeg -loglevel error -f lavfi -i "anoisesrc=d=$seconds:c=pink:a=0.2:seed=7" -ar 44100 -ac 2 -sample_fmt s16 \
    "$work/in.flac"

# cpu MODE: the CPU seconds of one encode.
cpu()
{
    /usr/bin/python3 - "$host" "$work" "$1" <<'PY'
import os, resource, subprocess, sys
host, work, mode = sys.argv[1:4]
env = dict(os.environ, WEXA_HKCU=os.path.join(work, 'hkcu.reg'), XDG_CONFIG_HOME=os.path.join(work, 'config'))
before = resource.getrusage(resource.RUSAGE_CHILDREN)
subprocess.run([host, 'encode', '-q', '-y', os.path.join(work, 'in.flac'), '-o', os.path.join(work, 'out.mp3'),
                '--replaygain', mode], env=env, check=True)
after = resource.getrusage(resource.RUSAGE_CHILDREN)
print('%.3f' % (after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime))
PY
}

declare -A best
for mode in off album; do
    best[$mode]=
    for ((i = 0; i < runs; i++)); do
        t=$(cpu "$mode")
        echo "$mode run $((i + 1)): $t s"
        if [[ -z ${best[$mode]} ]] || awk -v a="$t" -v b="${best[$mode]}" 'BEGIN { exit !(a < b) }'; then
            best[$mode]=$t
        fi
    done
done
awk -v off="${best[off]}" -v on="${best[album]}" -v s="$seconds" 'BEGIN {
    printf "%d s of audio: --replaygain off %.3f s CPU, album %.3f s CPU: ReplayGain costs %.2f %%\n",
        s, off, on, (on - off) / off * 100 }'
