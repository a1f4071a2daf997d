#!/bin/bash
# Checks a Windows archive of `cpack -G ZIP` as a user gets it:
#   - it holds one folder named like the archive with exactly the DLL, the
#     host, LICENSE, THIRD-PARTY.md and README-Windows.txt;
#   - the DLL and the host are built for the archive's architecture;
#   - unpacked, in a fresh Wine prefix of that architecture (which has
#     Windows' system DLLs and nothing else), the host says the archive's
#     version and encodes the bundled example; the MP3 is checked with
#     ffprobe from the Linux side.
#
#   tools/check-windows-archive.sh di3vud-VERSION-win64.zip|di3vud-VERSION-win32.zip
#
# Environment: WX_WINE (default: wine), WX_WINE_TIMEOUT (seconds per run,
# default 300).
set -uo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 di3vud-VERSION-winNN.zip" >&2
    exit 2
fi
zip=$1
root=$(cd "$(dirname "$0")/.." && pwd)
example=$root/examples/speech-and-pluck.flac
wine=${WX_WINE:-wine}
limit=${WX_WINE_TIMEOUT:-300}

fail()
{
    echo "check-windows-archive: $*" >&2
    exit 1
}

[[ -f "$zip" ]] || fail "$zip: no such file"
for tool in "$wine" wineserver unzip ffprobe; do
    command -v "$tool" >/dev/null || fail "$tool not found (tools/setup-deps.sh installs it)"
done
name=$(basename "$zip" .zip)
if [[ ! $name =~ ^di3vud-([0-9][0-9A-Za-z.+~]*)-win(64|32)$ ]]; then
    fail "$zip: not named di3vud-VERSION-win64.zip or di3vud-VERSION-win32.zip"
fi
version=${BASH_REMATCH[1]}
case ${BASH_REMATCH[2]} in
64) arch=win64 machine=8664 ;;
32) arch=win32 machine=014c ;;
esac

expected=$(printf '%s\n' "$name/LICENSE" "$name/README-Windows.txt" "$name/THIRD-PARTY.md" \
    "$name/di3vud-host.exe" "$name/di3vud.dll" | sort)
entries=$(unzip -Z1 "$zip" | grep -v '/$' | sort) || fail "$zip: cannot list the archive"
if [[ "$entries" != "$expected" ]]; then
    echo "expected:" >&2
    echo "$expected" >&2
    echo "found:" >&2
    echo "$entries" >&2
    fail "$zip: the archive does not hold what it should"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/windows-archive.XXXXXX")
prefix=$work/prefix
cleanup()
{
    # Wine's server goes with its prefix; a late Wine process may write
    # into the prefix again, so this repeats until it stays gone.
    local i
    for i in 1 2 3 4 5; do
        WINEPREFIX="$prefix" wineserver -k >/dev/null 2>&1 || true
        WINEPREFIX="$prefix" wineserver -w >/dev/null 2>&1 || true
        rm -rf "$work"
        [[ -e "$work" ]] || break
        sleep 0.2
    done
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

unzip -q "$zip" -d "$work/unpacked" || fail "$zip: cannot unpack"
dir=$work/unpacked/$name
for file in di3vud-host.exe di3vud.dll; do
    pe_offset=$(od -An -tu4 -j60 -N4 "$dir/$file" | tr -d ' ')
    found=$(od -An -tx2 -j$((pe_offset + 4)) -N2 "$dir/$file" | tr -d ' ')
    [[ $found == "$machine" ]] || fail "$file is built for machine $found, the archive is $arch"
done

mkdir "$prefix" "$work/tmp" "$work/music"
export WINEPREFIX=$prefix WINEARCH=$arch WINEDEBUG=-all TMPDIR=$work/tmp
# No Mono or Gecko installer prompts; no debugger, so a crash ends the run.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
# Windows' own DLL search only: nothing from the build machine's paths.
unset WINEPATH
if ! wineserver -p </dev/null >/dev/null 2>&1 || ! "$wine" wineboot -i </dev/null >/dev/null 2>&1; then
    fail "creating the Wine prefix failed"
fi

# run OUTPUT COMMAND...: runs the unpacked host from the music folder, its
# output (carriage returns dropped) into OUTPUT.
run()
{
    local out=$1
    shift
    (cd "$work/music" && timeout --kill-after=10 "$limit" "$wine" "$dir/di3vud-host.exe" "$@" </dev/null >"$out.raw" 2>&1)
    local rc=$?
    tr -d '\r' <"$out.raw" >"$out"
    cat "$out"
    return $rc
}

run "$work/version.txt" --version || fail "di3vud-host.exe --version failed"
[[ $(cat "$work/version.txt") == "di3vud-host $version" ]] || fail "di3vud-host.exe is not version $version"

cp "$example" "$work/music/example.flac"
run "$work/encode.txt" encode example.flac -o example.mp3 --title "Speech and pluck" --track 1 ||
    fail "di3vud-host.exe did not encode the example from the unpacked archive"
mp3=$work/music/example.mp3
[[ -s "$mp3" ]] || fail "no MP3 was written"
codec=$(ffprobe -v error -select_streams a:0 -show_entries stream=codec_name -of csv=p=0 "$mp3")
[[ $codec == mp3 ]] || fail "the output is no MP3 (ffprobe: '$codec')"
title=$(ffprobe -v error -show_entries format_tags=title -of csv=p=0 "$mp3")
[[ $title == "Speech and pluck" ]] || fail "the MP3's title is '$title'"
duration=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$mp3")
awk -v d="$duration" 'BEGIN { exit !(d > 7.5 && d < 8.2) }' || fail "the MP3 lasts ${duration}s, the example 7.8 s"
echo "check-windows-archive: $(basename "$zip"): the files expected; the unpacked host $version encoded the example ($codec, ${duration}s) under a fresh $arch Wine prefix"
