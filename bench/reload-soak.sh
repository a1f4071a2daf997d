#!/bin/bash
# Soak run of loading and unloading the module in one process: 10,000
# rounds of load, session, unload, every other session on a worker thread
# that is still alive at the unload; prints the working set after a warm-up
# and at the end and the growth per round, on Linux and (given a Windows
# build) under Wine.
#
#   bench/reload-soak.sh LINUX-BUILD [WINDOWS-BUILD]
#
# Environment: WX_SOAK_ROUNDS (default 10000), WX_SOAK_WARMUP (default 200),
# WX_SOAK_MODE (mixed, bare, host or worker; default mixed).
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
    echo "usage: $0 LINUX-BUILD [WINDOWS-BUILD]" >&2
    exit 2
fi
rounds=${WX_SOAK_ROUNDS:-10000}
warmup=${WX_SOAK_WARMUP:-200}
mode=${WX_SOAK_MODE:-mixed}
work=$(mktemp -d "${TMPDIR:-/tmp}/reload-soak.XXXXXX")
trap 'rm -rf "$work"' EXIT

linux=$(realpath "$1")/bin/di3vud_reload_soak
echo "== Linux: $linux"
(cd "$work" && WEXA_HKCU="$work/hkcu.reg" "$linux" "$rounds" "$warmup" "$mode")

if [[ $# -eq 2 ]]; then
    windows=$(realpath "$2")/bin/di3vud_reload_soak.exe
    echo "== Windows under Wine: $windows"
    mkdir "$work/prefix" "$work/run"
    (cd "$work/run" && WINEPREFIX="$work/prefix" WINEDEBUG=-all wine "$windows" "$rounds" "$warmup" "$mode")
    WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1 || true
fi
