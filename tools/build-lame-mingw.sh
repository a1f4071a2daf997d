#!/bin/bash
# Cross-builds a static libmp3lame for Windows into PREFIX, from the source
# of Debian's own lame package, with the mingw-w64 posix toolchain of TRIPLE
# (default x86_64-w64-mingw32; i686-w64-mingw32 for 32-bit Windows).
#
#   tools/build-lame-mingw.sh PREFIX [TRIPLE]
#
# Does nothing when PREFIX holds a library built with the same target and
# flags as this script builds (PREFIX/lib/libmp3lame.build names them); a
# prefix of an earlier build with other flags is built again. Fetching the
# source needs root (tools/fetch-debian-source.sh).
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
    echo "usage: $0 PREFIX [TRIPLE]" >&2
    exit 2
fi
prefix=$(realpath -m "$1")
triple=${2:-x86_64-w64-mingw32}

for tool in "$triple-gcc-posix" "$triple-ar" "$triple-ranlib"; do
    if ! command -v "$tool" >/dev/null; then
        arch=${triple%%-*}
        echo "$0: $tool not found (install g++-mingw-w64-${arch//_/-}-posix)" >&2
        exit 1
    fi
done
# The x64 and the x86 library write the same bytes for the same input:
# - On x86 the floating point runs in SSE2 registers as on x64, not in the x87
#   unit. The flags go with the compiler rather than into CFLAGS: given
#   CFLAGS, lame's configure drops its own optimisation flags.
# - MIN_ARCH_SSE (for both): the encoder takes its SSE routines (transform,
#   quantizer set-up) on both. Without it the x64 build takes some of them and
#   the x86 build none, and VBR files differ.
cc="$triple-gcc-posix"
case $triple in
i?86-*) cc="$cc -msse2 -mfpmath=sse" ;;
esac
cppflags=-DMIN_ARCH_SSE
build="$triple CC=$cc CPPFLAGS=$cppflags"
if [[ -f "$prefix/lib/libmp3lame.a" && "$(cat "$prefix/lib/libmp3lame.build" 2>/dev/null)" == "$build" ]]; then
    echo "libmp3lame for Windows ($triple): already built in $prefix"
    exit 0
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/lame-mingw.XXXXXX")
trap 'rm -rf "$work"' EXIT

srcdir=$("$(dirname "$0")/fetch-debian-source.sh" lame "$work/src")
if [[ ! -x "$srcdir/configure" ]]; then
    echo "$0: the lame source package did not unpack as expected" >&2
    exit 1
fi

echo "libmp3lame for Windows ($triple): building $(basename "$srcdir") into $prefix"
mkdir -p "$work/build"
# The library's own compiler warnings go to a log, shown only when the build fails.
if ! (
    cd "$work/build"
    "$srcdir/configure" --host="$triple" --prefix="$prefix" \
        CC="$cc" CPPFLAGS="$cppflags" AR="$triple-ar" RANLIB="$triple-ranlib" \
        --disable-frontend --enable-static --disable-shared --disable-decoder \
        --disable-dependency-tracking
    make -j"$(nproc)"
    make install DESTDIR="$work/stage"
) >"$work/build.log" 2>&1; then
    tail -n 60 "$work/build.log" >&2
    echo "$0: building libmp3lame failed" >&2
    exit 1
fi
# Staged first, so that an interrupted build never leaves a prefix that looks
# complete; the record of the build goes last.
rm -f "$prefix/lib/libmp3lame.build"
mkdir -p "$prefix"
cp -a "$work/stage$prefix/." "$prefix/"
echo "$build" >"$prefix/lib/libmp3lame.build"
if [[ ! -f "$prefix/lib/libmp3lame.a" || ! -f "$prefix/include/lame/lame.h" ]]; then
    echo "$0: the build did not install libmp3lame.a and lame/lame.h into $prefix" >&2
    exit 1
fi
echo "libmp3lame for Windows ($triple): $prefix/lib/libmp3lame.a"
