# Installing the reference host as a tool: the program in bin, the module
# with the stand-in it runs on in lib/di3vud (found by the program relative
# to itself), the man page and the bash completion; on Windows the program
# and the DLL side by side. `cpack -G DEB` makes a Debian package of it.
include(GNUInstallDirs)

if(WX_WINDOWS)
  install(TARGETS di3vud-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(TARGETS di3vud LIBRARY DESTINATION ${CMAKE_INSTALL_BINDIR} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  return()
endif()

set(WX_MODULE_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/di3vud)
install(TARGETS di3vud-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The module finds the stand-in beside itself; the program, which shows the
# stand-in's windows on the terminal, finds it there too.
set_target_properties(di3vud winstand PROPERTIES INSTALL_RPATH "$ORIGIN")
file(RELATIVE_PATH WX_MODULE_DIR_FOR_RPATH /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR}/di3vud)
set_target_properties(di3vud-host PROPERTIES INSTALL_RPATH "$ORIGIN/${WX_MODULE_DIR_FOR_RPATH}")
install(TARGETS di3vud winstand LIBRARY DESTINATION ${WX_MODULE_INSTALL_DIR})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/share/di3vud-host.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/share/di3vud-host.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME di3vud-host)

# Where the installed program looks for the module, relative to its own folder.
file(RELATIVE_PATH WX_MODULE_DIR_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${WX_MODULE_INSTALL_DIR})
target_compile_definitions(wx_host_module PRIVATE WX_MODULE_DIR_FROM_BIN="${WX_MODULE_DIR_FROM_BIN}")

set(CPACK_PACKAGE_NAME di3vud-host)
set(CPACK_PACKAGE_VERSION ${WX_HOST_VERSION})
set(CPACK_PACKAGE_CONTACT "di3vud developers <di3vud@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "MP3 encoder plug-in di3vud and its reference host")
set(CPACK_PACKAGE_DESCRIPTION "di3vud-host encodes audio files (WAV, FLAC, AIFF, Ogg) into tagged MP3 files\
 through the di3vud encoder module, which it loads as a host does.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
# The libraries the programs link, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The stand-in beside the module is the package's own.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_BINARY_DIR}/bin)
include(CPack)
