# Installing the reference host as a tool: the program in bin, the module
# with the stand-in it runs on in a private library folder (found by the
# program relative to itself), the man page and the bash completion; on
# Windows the program and the DLL side by side in one folder. The packages
# made of these rules are set up in cmake/Packaging.cmake.
include(GNUInstallDirs)

if(WX_WINDOWS)
  install(TARGETS di3vud-host RUNTIME DESTINATION .)
  install(TARGETS di3vud LIBRARY DESTINATION . RUNTIME DESTINATION .)
  return()
endif()

# The package's private libraries of one architecture: on a multiarch system
# (Debian) in lib/TRIPLET/di3vud, which is not on the loader's search path and
# needs no ldconfig.
set(WX_MODULE_LIBDIR ${CMAKE_INSTALL_LIBDIR})
if(CMAKE_LIBRARY_ARCHITECTURE AND CMAKE_INSTALL_LIBDIR STREQUAL "lib")
  set(WX_MODULE_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE})
endif()
set(WX_MODULE_INSTALL_DIR ${WX_MODULE_LIBDIR}/di3vud)
install(TARGETS di3vud-host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The module finds the stand-in beside itself; the program, which shows the
# stand-in's windows on the terminal, finds it there too.
set_target_properties(di3vud winstand PROPERTIES INSTALL_RPATH "$ORIGIN")
file(RELATIVE_PATH WX_MODULE_DIR_FOR_RPATH /${CMAKE_INSTALL_BINDIR} /${WX_MODULE_INSTALL_DIR})
set_target_properties(di3vud-host PROPERTIES INSTALL_RPATH "$ORIGIN/${WX_MODULE_DIR_FOR_RPATH}")
install(TARGETS di3vud winstand LIBRARY DESTINATION ${WX_MODULE_INSTALL_DIR})
# FFmpeg's decoders, a part that the program loads from the same folder.
if(TARGET di3vud-host-media)
  install(TARGETS di3vud-host-media LIBRARY DESTINATION ${WX_MODULE_INSTALL_DIR})
endif()

# The man page with the project's version, compressed as man reads it.
set(WX_MAN_DIR ${CMAKE_CURRENT_BINARY_DIR}/share/man1)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/share/di3vud-host.1 ${CMAKE_CURRENT_BINARY_DIR}/share/di3vud-host.1 @ONLY)
find_program(WX_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${WX_MAN_DIR}/di3vud-host.1.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WX_MAN_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_BINARY_DIR}/share/di3vud-host.1 ${WX_MAN_DIR}/di3vud-host.1
  COMMAND ${WX_GZIP} -9nf ${WX_MAN_DIR}/di3vud-host.1
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/share/di3vud-host.1
  COMMENT "Compressing the man page"
  VERBATIM)
add_custom_target(wx_host_man ALL DEPENDS ${WX_MAN_DIR}/di3vud-host.1.gz)
install(FILES ${WX_MAN_DIR}/di3vud-host.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/share/di3vud-host.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME di3vud-host)

# Where the installed program looks for the module and the decoders' part,
# relative to its own folder.
file(RELATIVE_PATH WX_MODULE_DIR_FROM_BIN /${CMAKE_INSTALL_BINDIR} /${WX_MODULE_INSTALL_DIR})
target_compile_definitions(wx_host_platform PRIVATE WX_MODULE_DIR_FROM_BIN="${WX_MODULE_DIR_FROM_BIN}")
