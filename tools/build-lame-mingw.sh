#!/bin/bash
# Cross-builds a static libmp3lame for 64-bit Windows into PREFIX, from the
# source of Debian's own lame package, with the mingw-w64 posix toolchain.
#
#   tools/build-lame-mingw.sh PREFIX
#
# Does nothing when PREFIX/lib/libmp3lame.a exists. Fetching the source needs
# root (tools/fetch-debian-source.sh).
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

srcdir=$("$(dirname "$0")/fetch-debian-source.sh" lame "$work/src")
if [[ ! -x "$srcdir/configure" ]]; then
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
