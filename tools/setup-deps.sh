#!/bin/bash
# Installs the Debian 12 packages that building and testing need: the native
# build, the tests' independent checkers, the sanitizer and fuzzer toolchain,
# the Windows cross builds (x64 and x86) and Wine for both. Run as root (or
# through sudo).
#
# 32-bit Wine comes from Debian's i386 architecture, which this adds to dpkg.
# Once wine32 is installed, `wine` starts the 32-bit loader, and a Wine prefix
# made before that cannot start programs any more ("could not load
# kernel32.dll"); prefixes made afterwards hold both architectures. The test
# scripts make a fresh prefix for every run.
set -euo pipefail

packages=(
    # native build and libraries
    cmake ninja-build g++ make pkg-config
    libmp3lame-dev libsndfile1-dev libsoxr-dev libtag1-dev libcli11-dev libebur128-dev
    libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
    # header-only: TagLib's UTF-8 code for the Windows cross build of TagLib
    libutfcpp-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    # independent checkers and test material
    lame ffmpeg mpg123 sox espeak-ng python3 python3-mutagen loudgain
    # Musepack files for the host's input tests
    musepack-tools
    # counts the files a run opens
    strace
    # sanitizers, fuzzers, memory checks; clang also compiles the caller that
    # follows Microsoft's calling rules
    clang libclang-rt-14-dev valgrind
    # the layout check
    clang-format
    # Windows: cross compilers for x64 and x86, the source packages' unpacker,
    # Wine for both, a display for dialogs
    g++-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix g++-mingw-w64-i686 g++-mingw-w64-i686-posix dpkg-dev
    wine wine64 wine32:i386 xvfb xauth
    # the terminal front end of the reference host, and the terminal its
    # tests run it on
    libncurses-dev tmux
    # the release's checks: the Debian package's linter, the Windows
    # archives' unpacker
    lintian unzip
)

# The pictures of the dialogs in every language (tools/dialog-pictures.sh):
# the languages' locales, and fonts for the scripts that Wine's own fonts
# lack. Without recommends: those bring a fallback font with no Latin letters
# that Wine would then pick for the dialogs.
picture_packages=(locales-all fonts-wqy-microhei fonts-tlwg-loma-ttf fonts-dejavu-core)

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    "${sudo[@]}" dpkg --add-architecture i386
fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${packages[@]}"
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${picture_packages[@]}"
