#!/bin/bash
# Cross-builds the reference host's audio libraries for 64-bit Windows into
# PREFIX: static libsndfile (its built-in formats: WAV, AIFF, AU, CAF, W64, ...;
# no external codecs) and static libsoxr, from the sources of Debian's own
# packages, with the mingw-w64 toolchain of this project.
#
#   tools/build-hostdeps-mingw.sh PREFIX
#
# Does nothing when PREFIX/lib holds both libsndfile.a and libsoxr.a.
# Fetching the sources needs root (tools/fetch-debian-source.sh).
set -euo pipefail

if [[ $# -ne 1 ]]; then
    echo "usage: $0 PREFIX" >&2
    exit 2
fi
prefix=$(realpath -m "$1")
if [[ -f "$prefix/lib/libsndfile.a" && -f "$prefix/lib/libsoxr.a" ]]; then
    echo "libsndfile and libsoxr for Windows: already built in $prefix"
    exit 0
fi
tools=$(cd "$(dirname "$0")" && pwd)
toolchain=$tools/../cmake/mingw-w64.cmake

work=$(mktemp -d "${TMPDIR:-/tmp}/hostdeps-mingw.XXXXXX")
trap 'rm -rf "$work"' EXIT

# build NAME SOURCE-PACKAGE CMAKE-OPTIONS...
build()
{
    local name=$1 package=$2
    shift 2
    local srcdir
    srcdir=$("$tools/fetch-debian-source.sh" "$package" "$work/src")
    echo "$name for Windows: building $(basename "$srcdir") into $prefix"
    if ! (
        cmake -S "$srcdir" -B "$work/build-$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@"
        ninja -C "$work/build-$name"
        DESTDIR="$work/stage" ninja -C "$work/build-$name" install
    ) >"$work/$name.log" 2>&1; then
        tail -n 60 "$work/$name.log" >&2
        echo "$0: building $name failed" >&2
        exit 1
    fi
}

build libsoxr libsoxr -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DWITH_OPENMP=OFF -DWITH_LSR_BINDINGS=OFF
build libsndfile libsndfile -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_REGTEST=OFF -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF

# Staged first, so that an interrupted build never leaves a prefix that looks complete.
mkdir -p "$prefix"
cp -a "$work/stage$prefix/." "$prefix/"
for f in lib/libsndfile.a lib/libsoxr.a include/sndfile.h include/soxr.h; do
    if [[ ! -f "$prefix/$f" ]]; then
        echo "$0: the builds did not install $f into $prefix" >&2
        exit 1
    fi
done
echo "libsndfile and libsoxr for Windows: $prefix/lib"
