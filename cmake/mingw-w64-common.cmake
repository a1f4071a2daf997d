# What both Windows toolchain files share; they set WX_MINGW_TRIPLE,
# CMAKE_SYSTEM_PROCESSOR and WX_MINGW_TOOLCHAIN_FILE (their own path, which the
# cross builds of the third-party libraries use) before including this.
# The posix thread model: the module needs std::mutex.
set(CMAKE_SYSTEM_NAME Windows)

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
