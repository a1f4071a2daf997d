#!/bin/bash
# Installs the Debian 12 packages that building and testing need: the native
# build, the tests' independent checkers, the sanitizer and fuzzer toolchain,
# the Windows cross build and Wine. Run as root (or through sudo).
set -euo pipefail

packages=(
    # native build and libraries
    cmake ninja-build g++ make pkg-config
    libmp3lame-dev libsndfile1-dev libsoxr-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    # independent checkers and test material
    lame ffmpeg mpg123 sox espeak-ng python3 python3-mutagen
    # sanitizers, fuzzers, memory checks
    clang libclang-rt-14-dev valgrind
    # Windows: cross compiler, the lame source package's unpacker, Wine, a display for dialogs
    g++-mingw-w64-x86-64 g++-mingw-w64-x86-64-posix dpkg-dev
    wine wine64 xvfb xauth
)

sudo=()
if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
fi
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${packages[@]}"
