# What a release carries beside the programs (host/Install.cmake installs
# those): the licence and the third-party notices in every artefact, and the
# packages CPack makes of the install rules:
#   Linux:   `cpack -G DEB`, the Debian package di3vud-host_VERSION_ARCH.deb,
#            with a machine-readable copyright file and a changelog made from
#            NEWS.md;
#   Windows: `cpack -G ZIP`, di3vud-VERSION-win64.zip or -win32.zip, with a
#            README-Windows.txt.
# The version is the one of project() in CMakeLists.txt.
include(GNUInstallDirs)

# SPDX identifier of the project's licence, whose text is LICENSE.
set(WX_LICENSE LGPL-2.1-or-later)
# The package's maintainer, also the changelog's signature: a packager sets
# the real contact here. The default is a placeholder that lintian accepts.
set(WX_PACKAGE_CONTACT "di3vud packager <packager@di3vud.example.org>" CACHE STRING
  "Maintainer of the packages, as \"Name <address>\"")

set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${WX_PACKAGE_CONTACT})
set(CPACK_PACKAGE_VENDOR "di3vud developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "MP3 encoder plug-in di3vud and its reference host")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
# Binaries without their symbol tables, and no debug information.
set(CPACK_STRIP_FILES ON)

if(WX_WINDOWS)
  # Everything in one folder, the program beside the DLL it loads.
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(WX_WINDOWS_BITS 64)
    set(WX_WINDOWS_ARCH x64)
  else()
    set(WX_WINDOWS_BITS 32)
    set(WX_WINDOWS_ARCH x86)
  endif()
  configure_file(${CMAKE_SOURCE_DIR}/packaging/README-Windows.txt.in ${CMAKE_BINARY_DIR}/packaging/README-Windows.txt
    @ONLY NEWLINE_STYLE CRLF)
  install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/THIRD-PARTY.md
    ${CMAKE_BINARY_DIR}/packaging/README-Windows.txt DESTINATION .)
  set(CPACK_PACKAGE_NAME di3vud)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME di3vud-${PROJECT_VERSION}-win${WX_WINDOWS_BITS})
  include(CPack)
  return()
endif()

# The Debian package. Its documentation folder is named after the package.
set(CPACK_PACKAGE_NAME di3vud-host)
set(WX_PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
# CLI11's version for the copyright file; its headers are compiled in.
find_package(CLI11 CONFIG REQUIRED)
set(WX_CLI11_VERSION ${CLI11_VERSION})
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${WX_PYTHON3} ${CMAKE_SOURCE_DIR}/tools/news2changelog.py ${CMAKE_SOURCE_DIR}/NEWS.md
    ${CPACK_PACKAGE_NAME} ${WX_PACKAGE_CONTACT} ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/NEWS.md ${CMAKE_SOURCE_DIR}/tools/news2changelog.py ${CMAKE_SOURCE_DIR}/tools/newsfile.py
  COMMENT "Writing the package's changelog from NEWS.md"
  VERBATIM)
add_custom_target(wx_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
# The licence's text beside the notices, as in the Windows archives (Debian
# also keeps it in /usr/share/common-licenses, to which the copyright file
# points).
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/THIRD-PARTY.md DESTINATION ${WX_PACKAGE_DOC_DIR})

set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "di3vud-host encodes a music library (WAV, AIFF, FLAC, Ogg, MP3,
AAC and ALAC, WavPack, Musepack, TTA, WMA and more) into tagged MP3 files
through the di3vud encoder module, which it loads as a host application
does, with every tag, ReplayGain and folders named from the tags.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The stand-in beside the module is the package's own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
# Files 0644 and folders 0755 whatever the build machine's umask.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
