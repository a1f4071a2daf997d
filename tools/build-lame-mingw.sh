#!/bin/bash
# Cross-builds a static libmp3lame for 64-bit Windows into PREFIX, from the
# source of Debian's own lame package, with the mingw-w64 posix toolchain.
#
#   tools/build-lame-mingw.sh PREFIX
#
# Does nothing when PREFIX/lib/libmp3lame.a exists. Fetching the source needs
# root: the package's source index is read through a temporary deb-src entry
# for the distribution's own archives, kept in a private apt state folder so
# that the system's apt configuration and lists are left as they were.
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 PREFIX" >&2
    exit 2
fi
prefix=$(realpath -m "$1")
if [[ -f "$prefix/lib/libmp3lame.a" ]]; then
    echo "libmp3lame for Windows: already built in $prefix"
    exit 0
fi

triple=x86_64-w64-mingw32
for tool in "$triple-gcc-posix" "$triple-ar" "$triple-ranlib"; do
    if ! command -v "$tool" >/dev/null; then
        echo "$0: $tool not found (install g++-mingw-w64-x86-64)" >&2
        exit 1
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/lame-mingw.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The temporary deb-src entry: every deb entry of the system's deb822 source
# files and one-line source lists, turned into its source twin.
aptdir="$work/apt"
mkdir -p "$aptdir/lists/partial" "$aptdir/cache/archives/partial" "$aptdir/sources.list.d"
srcfile="$aptdir/sources.list.d/lame-src.sources"
: >"$srcfile"
shopt -s nullglob
for f in /etc/apt/sources.list.d/*.sources; do
    sed -e 's/^Types:.*\bdeb\b.*$/Types: deb-src/' "$f" >>"$srcfile"
    echo >>"$srcfile"
done
srclist="$aptdir/sources.list"
: >"$srclist"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f "$f" ]] || continue
    sed -n -e 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$srclist"
done
if [[ ! -s "$srcfile" && ! -s "$srclist" ]]; then
    echo "$0: no apt source entries found to derive a deb-src entry from" >&2
    exit 1
fi
chown -R _apt "$aptdir/lists/partial" "$aptdir/cache/archives/partial" 2>/dev/null || true
chmod 755 "$work" "$aptdir"

aptopts=(
    -o "Dir::Etc::sourcelist=$srclist"
    -o "Dir::Etc::sourceparts=$aptdir/sources.list.d"
    -o "Dir::State::Lists=$aptdir/lists"
    -o "Dir::Cache=$aptdir/cache"
    -o "APT::Get::List-Cleanup=0"
    -o "Debug::NoLocking=1"
)
echo "libmp3lame for Windows: fetching the lame source package"
apt-get "${aptopts[@]}" -qq update
mkdir -p "$work/src"
chmod 777 "$work/src"
(cd "$work/src" && apt-get "${aptopts[@]}" -qq source lame >/dev/null)

srcdir=$(find "$work/src" -mindepth 1 -maxdepth 1 -type d -name 'lame-*' | head -n 1)
if [[ -z "$srcdir" || ! -x "$srcdir/configure" ]]; then
    echo "$0: the lame source package did not unpack as expected" >&2
    exit 1
fi

echo "libmp3lame for Windows: building $(basename "$srcdir") into $prefix"
mkdir -p "$work/build"
# The library's own compiler warnings go to a log, shown only when the build fails.
if ! (
    cd "$work/build"
    "$srcdir/configure" --host="$triple" --prefix="$prefix" \
        CC="$triple-gcc-posix" AR="$triple-ar" RANLIB="$triple-ranlib" \
        --disable-frontend --enable-static --disable-shared --disable-decoder \
        --disable-dependency-tracking
    make -j"$(nproc)"
    make install DESTDIR="$work/stage"
) >"$work/build.log" 2>&1; then
    tail -n 60 "$work/build.log" >&2
    echo "$0: building libmp3lame failed" >&2
    exit 1
fi
# Staged first, so that an interrupted build never leaves a prefix that looks complete.
mkdir -p "$prefix"
cp -a "$work/stage$prefix/." "$prefix/"
if [[ ! -f "$prefix/lib/libmp3lame.a" || ! -f "$prefix/include/lame/lame.h" ]]; then
    echo "$0: the build did not install libmp3lame.a and lame/lame.h into $prefix" >&2
    exit 1
fi
echo "libmp3lame for Windows: $prefix/lib/libmp3lame.a"
