# Third-party libraries, found on the system (Debian packages) or, for the
# Windows build, cross-built into the build tree by tools/build-lame-mingw.sh
# and tools/build-hostdeps-mingw.sh (or taken from prefixes given with
# WX_LAME_PREFIX and WX_HOST_DEPS_PREFIX).

if(WX_WINDOWS)
  # The toolchain file names the target (cmake/mingw-w64.cmake, cmake/mingw-w64-i686.cmake).
  if(NOT WX_MINGW_TRIPLE OR NOT WX_MINGW_TOOLCHAIN_FILE)
    message(FATAL_ERROR "The Windows build needs one of this project's toolchain files: cmake/mingw-w64*.cmake")
  endif()
  set(WX_LAME_PREFIX "${CMAKE_BINARY_DIR}/lame-mingw" CACHE PATH "Prefix of the cross-built static libmp3lame")
  # The script knows whether the prefix holds its current build, and builds
  # it again when not (as after a change of its flags).
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/tools/build-lame-mingw.sh ${WX_LAME_PREFIX} ${WX_MINGW_TRIPLE}
    RESULT_VARIABLE WX_LAME_RESULT)
  if(NOT WX_LAME_RESULT EQUAL 0)
    message(FATAL_ERROR "Cross-building libmp3lame into ${WX_LAME_PREFIX} failed")
  endif()
  # The reference host's audio libraries, cross-built the same way.
  set(WX_HOST_DEPS_PREFIX "${CMAKE_BINARY_DIR}/hostdeps-mingw" CACHE PATH
    "Prefix of libsndfile and libsoxr for the host (Windows build)")
  if(NOT EXISTS ${WX_HOST_DEPS_PREFIX}/lib/libsndfile.a OR NOT EXISTS ${WX_HOST_DEPS_PREFIX}/lib/libsoxr.a)
    execute_process(COMMAND ${CMAKE_SOURCE_DIR}/tools/build-hostdeps-mingw.sh ${WX_HOST_DEPS_PREFIX}
      ${WX_MINGW_TRIPLE} ${WX_MINGW_TOOLCHAIN_FILE} RESULT_VARIABLE WX_HOST_DEPS_RESULT)
    if(NOT WX_HOST_DEPS_RESULT EQUAL 0)
      message(FATAL_ERROR "Cross-building libsndfile and libsoxr into ${WX_HOST_DEPS_PREFIX} failed")
    endif()
  endif()
  # The cross-built prefixes are search roots like the sysroot, so lookups
  # find them and never the Linux system's libraries.
  list(APPEND CMAKE_FIND_ROOT_PATH ${WX_LAME_PREFIX} ${WX_HOST_DEPS_PREFIX})
  # The static libsndfile needs its codecs linked after it.
  set(WX_SNDFILE_CODEC_LIBRARIES "")
  foreach(WX_CODEC FLAC vorbisenc vorbis opus ogg)
    find_library(WX_${WX_CODEC}_LIBRARY NAMES lib${WX_CODEC}.a PATHS ${WX_HOST_DEPS_PREFIX}/lib
      NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    list(APPEND WX_SNDFILE_CODEC_LIBRARIES ${WX_${WX_CODEC}_LIBRARY})
  endforeach()
  # FLAC and Opus are built with _FORTIFY_SOURCE, whose checks live in libssp.
  list(APPEND WX_SNDFILE_CODEC_LIBRARIES ssp)
  find_path(LAME_INCLUDE_DIR lame/lame.h PATHS ${WX_LAME_PREFIX}/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  find_library(LAME_LIBRARY NAMES libmp3lame.a mp3lame PATHS ${WX_LAME_PREFIX}/lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
else()
  find_path(LAME_INCLUDE_DIR lame/lame.h REQUIRED)
  find_library(LAME_LIBRARY NAMES mp3lame REQUIRED)
  find_package(Threads REQUIRED)
endif()
add_library(wx_lame INTERFACE)
target_include_directories(wx_lame SYSTEM INTERFACE ${LAME_INCLUDE_DIR})
target_link_libraries(wx_lame INTERFACE ${LAME_LIBRARY})

# Build-time generators (tools/*.py) use Debian's interpreter and its standard
# library only.
find_program(WX_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
