# Third-party libraries. The Linux build finds Debian's -dev packages. The
# Windows build links static libraries cross-built from the sources of
# Debian's own packages: tools/build-lame-mingw.sh (libmp3lame) and
# tools/build-hostdeps-mingw.sh (libsndfile with its codecs, libsoxr and TagLib, for
# the reference host) run as build steps into the build tree, before anything
# that links them, so that configuring stays quick. Prefixes built elsewhere,
# given with WX_LAME_PREFIX and WX_HOST_DEPS_PREFIX, are used as they are and
# nothing is built into them.

if(WX_WINDOWS)
  set(WX_HOST_DEPS_PREFIX_DEFAULT ${CMAKE_BINARY_DIR}/hostdeps-mingw)
else()
  set(WX_HOST_DEPS_PREFIX_DEFAULT "")
endif()
# On Linux a place to look first for the packages' libraries; on Windows the
# prefix that host/CMakeLists.txt takes the imported targets' libraries from.
set(WX_HOST_DEPS_PREFIX "${WX_HOST_DEPS_PREFIX_DEFAULT}" CACHE PATH
  "Prefix of libsndfile, libsoxr and TagLib for the reference host (Windows: built in the tree unless given)")

if(WX_WINDOWS)
  # The toolchain file names the target (cmake/mingw-w64.cmake, cmake/mingw-w64-i686.cmake).
  if(NOT WX_MINGW_TRIPLE OR NOT WX_MINGW_TOOLCHAIN_FILE)
    message(FATAL_ERROR "The Windows build needs one of this project's toolchain files: cmake/mingw-w64*.cmake")
  endif()
  set(WX_LAME_PREFIX_DEFAULT ${CMAKE_BINARY_DIR}/lame-mingw)
  set(WX_LAME_PREFIX "${WX_LAME_PREFIX_DEFAULT}" CACHE PATH "Prefix of the cross-built static libmp3lame")

  # wx_cross_build(NAME PREFIX DEFAULT SCRIPT WHAT text ARGS args...
  #                FILES files... DEPENDS files... MISSING variable):
  # when PREFIX is DEFAULT, the one in the build tree, a build step that runs
  # SCRIPT PREFIX args... and the target wx_NAME_build for it; FILES, relative
  # to PREFIX, are what it makes, WHAT names them in ninja's progress. The
  # script decides itself whether the prefix is up to date; it runs again when
  # it, the source fetcher or DEPENDS change, or when one of FILES is missing.
  # The two scripts may run side by side (each fetches through an apt state
  # folder and builds in a work folder of its own), so no job pool holds them
  # back. A prefix given from outside is only looked at: MISSING names the
  # variable that gets the FILES it lacks.
  function(wx_cross_build name prefix default script)
    cmake_parse_arguments(PARSE_ARGV 4 arg "" "WHAT;MISSING" "ARGS;FILES;DEPENDS")
    set(files ${arg_FILES})
    list(TRANSFORM files PREPEND ${prefix}/)
    cmake_path(ABSOLUTE_PATH prefix NORMALIZE OUTPUT_VARIABLE prefix_path)
    cmake_path(ABSOLUTE_PATH default NORMALIZE OUTPUT_VARIABLE default_path)
    set(missing "")
    if(prefix_path STREQUAL default_path)
      # The include folder of an imported target must exist when configuring,
      # before the build step fills it.
      file(MAKE_DIRECTORY ${prefix}/include)
      # Make, unlike Ninja, does not make the folder of a command's output.
      set(stamp ${CMAKE_BINARY_DIR}/cross-build/${name}.stamp)
      add_custom_command(OUTPUT ${stamp}
        BYPRODUCTS ${files}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/cross-build
        COMMAND ${script} ${prefix} ${arg_ARGS}
        COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
        DEPENDS ${script} ${CMAKE_SOURCE_DIR}/tools/fetch-debian-source.sh ${arg_DEPENDS}
        COMMENT "Cross-building ${arg_WHAT} for ${WX_MINGW_TRIPLE} into ${prefix}"
        VERBATIM)
      add_custom_target(wx_${name}_build DEPENDS ${stamp})
    else()
      foreach(file IN LISTS files)
        if(NOT EXISTS ${file})
          list(APPEND missing ${file})
        endif()
      endforeach()
    endif()
    set(${arg_MISSING} ${missing} PARENT_SCOPE)
  endfunction()

  # wx_import_static(TARGET NAME PREFIX LIBRARY [LINK libraries...]): the
  # imported static library PREFIX/lib/LIBRARY with PREFIX/include, built
  # first by wx_NAME_build where there is one.
  function(wx_import_static target name prefix library)
    cmake_parse_arguments(PARSE_ARGV 4 arg "" "" "LINK")
    add_library(${target} STATIC IMPORTED)
    set_target_properties(${target} PROPERTIES
      IMPORTED_LOCATION ${prefix}/lib/${library}
      INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include
      INTERFACE_LINK_LIBRARIES "${arg_LINK}")
    if(TARGET wx_${name}_build)
      add_dependencies(${target} wx_${name}_build)
    endif()
  endfunction()

  # libmp3lame. The script records the target and flags it built for and
  # builds again when they differ (they live in the script).
  wx_cross_build(lame ${WX_LAME_PREFIX} ${WX_LAME_PREFIX_DEFAULT} ${CMAKE_SOURCE_DIR}/tools/build-lame-mingw.sh
    WHAT libmp3lame
    ARGS ${WX_MINGW_TRIPLE}
    FILES lib/libmp3lame.a include/lame/lame.h
    MISSING WX_LAME_MISSING)
  if(WX_LAME_MISSING)
    list(JOIN WX_LAME_MISSING " " WX_LAME_MISSING)
    message(FATAL_ERROR "WX_LAME_PREFIX ${WX_LAME_PREFIX} lacks ${WX_LAME_MISSING}")
  endif()
  wx_import_static(wx::mp3lame lame ${WX_LAME_PREFIX} libmp3lame.a)

  # The reference host's audio and tag libraries; the script builds its
  # prefix when libsndfile.a, libsoxr.a or libtag.a is missing there. A given prefix without them
  # leaves the host without its encode command (host/CMakeLists.txt).
  set(WX_SNDFILE_CODECS FLAC vorbisenc vorbis opus ogg)
  set(WX_HOST_DEPS_FILES lib/libsndfile.a lib/libsoxr.a lib/libtag.a include/sndfile.h include/soxr.h
    include/taglib/fileref.h include/CLI/CLI.hpp)
  foreach(WX_CODEC IN LISTS WX_SNDFILE_CODECS)
    list(APPEND WX_HOST_DEPS_FILES lib/lib${WX_CODEC}.a)
  endforeach()
  wx_cross_build(hostdeps ${WX_HOST_DEPS_PREFIX} ${WX_HOST_DEPS_PREFIX_DEFAULT}
    ${CMAKE_SOURCE_DIR}/tools/build-hostdeps-mingw.sh
    WHAT "libsndfile, libsoxr and TagLib"
    ARGS ${WX_MINGW_TRIPLE} ${WX_MINGW_TOOLCHAIN_FILE}
    FILES ${WX_HOST_DEPS_FILES}
    DEPENDS ${WX_MINGW_TOOLCHAIN_FILE} ${CMAKE_SOURCE_DIR}/cmake/mingw-w64-common.cmake
    MISSING WX_HOST_DEPS_MISSING)
  if(WX_HOST_DEPS_MISSING)
    list(JOIN WX_HOST_DEPS_MISSING " " WX_HOST_DEPS_MISSING)
    message(STATUS "WX_HOST_DEPS_PREFIX ${WX_HOST_DEPS_PREFIX} lacks ${WX_HOST_DEPS_MISSING}")
  else()
    # The static libsndfile needs its codecs linked after it; FLAC and Opus
    # are built with _FORTIFY_SOURCE, whose checks live in libssp.
    set(WX_SNDFILE_CODEC_FILES ${WX_SNDFILE_CODECS})
    list(TRANSFORM WX_SNDFILE_CODEC_FILES PREPEND ${WX_HOST_DEPS_PREFIX}/lib/lib)
    list(TRANSFORM WX_SNDFILE_CODEC_FILES APPEND .a)
    wx_import_static(wx::sndfile hostdeps ${WX_HOST_DEPS_PREFIX} libsndfile.a LINK ${WX_SNDFILE_CODEC_FILES} ssp)
    wx_import_static(wx::soxr hostdeps ${WX_HOST_DEPS_PREFIX} libsoxr.a)
    wx_import_static(wx::tag hostdeps ${WX_HOST_DEPS_PREFIX} libtag.a)
    set_property(TARGET wx::tag PROPERTY INTERFACE_COMPILE_DEFINITIONS TAGLIB_STATIC)
    # CLI11 is header-only: its headers were copied into the prefix.
    add_library(wx::cli11 INTERFACE IMPORTED)
    set_target_properties(wx::cli11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${WX_HOST_DEPS_PREFIX}/include)
    if(TARGET wx_hostdeps_build)
      add_dependencies(wx::cli11 wx_hostdeps_build)
    endif()
  endif()
else()
  find_path(LAME_INCLUDE_DIR lame/lame.h REQUIRED)
  find_library(LAME_LIBRARY NAMES mp3lame REQUIRED)
  find_package(Threads REQUIRED)
endif()
add_library(wx_lame INTERFACE)
if(WX_WINDOWS)
  target_link_libraries(wx_lame INTERFACE wx::mp3lame)
else()
  target_include_directories(wx_lame SYSTEM INTERFACE ${LAME_INCLUDE_DIR})
  target_link_libraries(wx_lame INTERFACE ${LAME_LIBRARY})
endif()

# Build-time generators (tools/*.py) use Debian's interpreter and its standard
# library only.
find_program(WX_PYTHON3 NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
