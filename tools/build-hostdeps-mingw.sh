#!/bin/bash
# Cross-builds the reference host's audio libraries for Windows into PREFIX,
# all static, from the sources of Debian's own packages, with the mingw-w64
# toolchain of TRIPLE and this project's CMake toolchain file for it:
#   libsndfile with the FLAC, Ogg Vorbis and Opus codecs (libogg, flac,
#   libvorbis, opus), libsoxr, and TagLib (without zlib: compressed ID3v2
#   frames, which taggers rarely write, are not read by the Windows host).
# The header-only libraries that TagLib and the host need come from Debian's
# packages for the build machine (libutfcpp-dev, libcli11-dev): their
# headers are copied into the prefix.
# MP3 input is left out: it would need libmpg123 as well.
#
#   tools/build-hostdeps-mingw.sh PREFIX [TRIPLE TOOLCHAIN-FILE]
#
# TRIPLE and TOOLCHAIN-FILE go together (default x86_64-w64-mingw32 and
# cmake/mingw-w64.cmake; for 32-bit Windows i686-w64-mingw32 and
# cmake/mingw-w64-i686.cmake). Does nothing when PREFIX/lib holds libsndfile.a,
# libsoxr.a and libtag.a. Fetching the sources needs root
# (tools/fetch-debian-source.sh). Takes about a minute.
set -euo pipefail

if [[ $# -ne 1 && $# -ne 3 ]]; then
    echo "usage: $0 PREFIX [TRIPLE TOOLCHAIN-FILE]" >&2
    exit 2
fi
prefix=$(realpath -m "$1")
tools=$(cd "$(dirname "$0")" && pwd)
triple=${2:-x86_64-w64-mingw32}
toolchain=$(realpath "${3:-$tools/../cmake/mingw-w64.cmake}")
if [[ -f "$prefix/lib/libsndfile.a" && -f "$prefix/lib/libsoxr.a" && -f "$prefix/lib/libtag.a" &&
    -f "$prefix/include/CLI/CLI.hpp" ]]; then
    echo "libsndfile, libsoxr and TagLib for Windows ($triple): already built in $prefix"
    exit 0
fi
# The autotools build gets the floating-point flags that the toolchain file
# gives the CMake builds on x86 (SSE2, as on x64).
cc="$triple-gcc-posix"
case $triple in
i?86-*) cc="$cc -msse2 -mfpmath=sse" ;;
esac

# WX_BUILD_JOBS limits the parallel compile jobs on a shared machine.
jobs=${WX_BUILD_JOBS:-$(nproc)}

work=$(mktemp -d "${TMPDIR:-/tmp}/hostdeps-mingw.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Everything is installed into a staging prefix first, which the later
# libraries find their dependencies in; it is copied to PREFIX at the end, so
# that an interrupted build never leaves a prefix that looks complete.
stage=$work/stage

# run NAME COMMAND...: runs a build command with its output in a log, shown
# only when it fails.
run()
{
    local name=$1
    shift
    if ! "$@" >>"$work/$name.log" 2>&1; then
        tail -n 60 "$work/$name.log" >&2
        echo "$0: building $name failed" >&2
        exit 1
    fi
}

fetch()
{
    "$tools/fetch-debian-source.sh" "$1" "$work/src"
}

# cmake_build SOURCE-PACKAGE CMAKE-OPTIONS...
cmake_build()
{
    local package=$1
    shift
    local srcdir
    srcdir=$(fetch "$package")
    echo "building $(basename "$srcdir") for Windows ($triple)"
    run "$package" cmake -S "$srcdir" -B "$work/build-$package" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_FIND_ROOT_PATH="$stage" \
        -DBUILD_SHARED_LIBS=OFF "$@"
    run "$package" ninja -C "$work/build-$package" -j"$jobs" install
}

# autotools_build SOURCE-PACKAGE CONFIGURE-OPTIONS...
autotools_build()
{
    local package=$1
    shift
    local srcdir
    srcdir=$(fetch "$package")
    echo "building $(basename "$srcdir") for Windows ($triple)"
    mkdir -p "$work/build-$package"
    (
        cd "$work/build-$package"
        run "$package" "$srcdir/configure" --host="$triple" --prefix="$stage" CC="$cc" \
            --enable-static --disable-shared "$@"
        run "$package" make -j"$jobs"
        run "$package" make install
    )
}

cmake_build libogg -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
cmake_build flac -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
    -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DWITH_STACK_PROTECTOR=OFF
cmake_build libvorbis
# Debian's opus source builds with its autotools files (its CMake files are incomplete).
autotools_build opus --disable-doc --disable-extra-programs --disable-stack-protector
cmake_build libsoxr -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF -DWITH_OPENMP=OFF -DWITH_LSR_BINDINGS=OFF
# FLAC__NO_DLL: link FLAC's data statically rather than import it from a DLL.
cmake_build libsndfile -DCMAKE_C_FLAGS=-DFLAC__NO_DLL -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_REGTEST=OFF -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF
# Debian's TagLib source leaves out its bundled copy of utfcpp for Debian's own.
for header in /usr/include/utf8cpp/utf8.h /usr/include/CLI/CLI.hpp; do
    if [[ ! -f $header ]]; then
        echo "$0: $header is missing (tools/setup-deps.sh installs libutfcpp-dev and libcli11-dev)" >&2
        exit 1
    fi
done
mkdir -p "$stage/include"
cp -a /usr/include/utf8cpp "$work/utf8cpp"
cmake_build taglib -DWITH_ZLIB=OFF -DBUILD_BINDINGS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="-I$work/utf8cpp"
cp -a /usr/include/CLI "$stage/include/CLI"

for f in lib/libsndfile.a lib/libsoxr.a lib/libFLAC.a lib/libvorbisenc.a lib/libvorbis.a lib/libopus.a \
    lib/libogg.a lib/libtag.a include/sndfile.h include/soxr.h include/taglib/fileref.h include/CLI/CLI.hpp; do
    if [[ ! -f "$stage/$f" ]]; then
        echo "$0: the builds did not install $f" >&2
        exit 1
    fi
done
mkdir -p "$prefix"
# Leave libsndfile.a to the last, as the marker of a complete prefix.
cp -a "$stage/." "$prefix/"
rm -f "$prefix/lib/libsndfile.a"
cp -a "$stage/lib/libsndfile.a" "$prefix/lib/libsndfile.a"
echo "libsndfile, libsoxr and TagLib for Windows ($triple): $prefix/lib"
