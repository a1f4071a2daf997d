#!/bin/bash
# Runs a Windows GoogleTest program under Wine, in a fresh Wine prefix that is
# removed afterwards, and prints its output.
#
#   tools/wine-test.sh EXE [ARGS...]
#
# Passes only when the program exits with 0 and its summary shows passed tests
# and no failed ones: a crash under Wine does not always surface as an exit
# code, and a program that ran no test proves nothing.
#
# The prefix is made for the program's architecture, read from its PE header:
# win64 for an x64 program, win32 for an x86 one (a 32-bit Windows).
#
# Environment: WX_WINE (default: wine), WX_WINE_ARCH (win32 or win64, instead
# of the program's own: win64 runs an x86 program as 64-bit Windows does),
# WX_WINE_TIMEOUT (seconds, default 600),
# WX_WINE_KEEP_PREFIX=1 keeps the prefix for a look afterwards. Without DISPLAY
# Wine runs headless; a program that shows dialogs on screen runs under
# `xvfb-run -a tools/wine-test.sh ...`.
set -uo pipefail

if [[ $# -lt 1 ]]; then
    echo "usage: $0 EXE [ARGS...]" >&2
    exit 2
fi
exe=$1
shift
if [[ ! -f "$exe" ]]; then
    echo "$0: $exe: no such file" >&2
    exit 2
fi
wine=${WX_WINE:-wine}
if ! command -v "$wine" >/dev/null; then
    echo "$0: $wine not found (install wine, wine64 and wine32:i386)" >&2
    exit 2
fi
# The machine field of the PE header, whose offset is at 0x3c.
pe_offset=$(od -An -tu4 -j60 -N4 "$exe" | tr -d ' ')
machine=$(od -An -tx2 -j$((pe_offset + 4)) -N2 "$exe" | tr -d ' ')
case $machine in
8664) arch=win64 ;;
014c) arch=win32 ;;
*)
    echo "$0: $exe is no x64 or x86 Windows program (machine '$machine')" >&2
    exit 2
    ;;
esac
arch=${WX_WINE_ARCH:-$arch}

# One folder holds the prefix, Wine's own temporary files (its server's
# socket folder among them) and the logs; it goes at the end.
work=$(mktemp -d "${TMPDIR:-/tmp}/wine-test.XXXXXX")
prefix=$work/prefix
log=$work/log
raw=$work/raw
mkdir "$prefix" "$work/tmp"
child=""
cleanup()
{
    if [[ -n "$child" ]]; then
        kill "$child" 2>/dev/null || true
    fi
    # The prefix's server goes away with its prefix. A Wine process that was
    # still starting up may bring a server back and write into the prefix
    # again, so this repeats until the prefix stays gone.
    local i
    for i in 1 2 3 4 5; do
        WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
        WINEPREFIX="$prefix" wineserver -w >/dev/null 2>&1 || true
        if [[ "${WX_WINE_KEEP_PREFIX:-0}" == 1 ]]; then
            echo "wine-test: prefix kept in $prefix" >&2
            rm -f "$log" "$raw"
            break
        fi
        rm -rf "$work"
        sleep 0.2
        [[ -e "$work" ]] || break
    done
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

export WINEPREFIX="$prefix"
export TMPDIR="$work/tmp"
export WINEDEBUG=-all
# No Mono or Gecko installer prompts; no debugger, so a crash ends the program
# with a failing exit code instead of a debugger session.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export WINEARCH=$arch

# A persistent server, started apart from the program's output: Wine's
# background processes then never hold the output pipe open after the
# program ends. The cleanup stops it.
if ! wineserver -p </dev/null >/dev/null 2>&1 || ! "$wine" wineboot -i </dev/null >/dev/null 2>&1; then
    echo "wine-test: creating the Wine prefix failed" >&2
    exit 1
fi

# With a display but no window manager, Wine waits about 2 s for each window
# to close unless it manages the windows itself.
if [[ -n "${DISPLAY:-}" ]]; then
    "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1 || true
fi

# A program that hangs (a dialog that nobody closes) is stopped after the
# time limit. It runs in the background so that a signal to this script ends
# it and the cleanup at once.
limit=${WX_WINE_TIMEOUT:-600}
timeout --kill-after=10 "$limit" "$wine" "$exe" "$@" >"$raw" 2>&1 &
child=$!
wait "$child"
rc=$?
child=""
tr -d '\r' <"$raw" >"$log"
cat "$log"

name=$(basename "$exe")
if [[ $rc -eq 124 || $rc -eq 137 ]]; then
    echo "wine-test: $name did not finish within ${limit}s" >&2
    exit 1
fi
if [[ $rc -ne 0 ]]; then
    echo "wine-test: $name exited with $rc" >&2
    exit 1
fi
if ! grep -qE '^\[  PASSED  \] [1-9][0-9]* tests?\.' "$log"; then
    echo "wine-test: $name printed no passing GoogleTest summary" >&2
    exit 1
fi
if grep -qE '^\[  FAILED  \]' "$log"; then
    echo "wine-test: $name reported failures" >&2
    exit 1
fi
exit 0
