# Cross build for 64-bit Windows with mingw-w64 (posix thread model, which the
# module needs for thread_local and std::mutex).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(WX_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${WX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${WX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${WX_MINGW_TRIPLE}-windres)

# Libraries and headers come from the mingw-w64 sysroot and from prefixes of
# cross-built libraries (given as CMAKE_FIND_ROOT_PATH), never from the Linux
# system; programs from the build machine.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${WX_MINGW_TRIPLE})
list(REMOVE_DUPLICATES CMAKE_FIND_ROOT_PATH)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)


# pkg-config sees only the modules of those roots, not the Linux system's.
set(WX_MINGW_PKG_CONFIG_LIBDIR ${CMAKE_FIND_ROOT_PATH})
list(TRANSFORM WX_MINGW_PKG_CONFIG_LIBDIR APPEND /lib/pkgconfig)
string(REPLACE ";" ":" WX_MINGW_PKG_CONFIG_LIBDIR "${WX_MINGW_PKG_CONFIG_LIBDIR}")
set(ENV{PKG_CONFIG_LIBDIR} "${WX_MINGW_PKG_CONFIG_LIBDIR}")
set(ENV{PKG_CONFIG_PATH} "")
