# Cross build for 64-bit Windows (x64 hosts) with mingw-w64.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(WX_MINGW_TRIPLE x86_64-w64-mingw32)
set(WX_MINGW_TOOLCHAIN_FILE ${CMAKE_CURRENT_LIST_FILE})
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
