# Cross build for 32-bit Windows (x86 hosts) with mingw-w64.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(WX_MINGW_TRIPLE i686-w64-mingw32)
set(WX_MINGW_TOOLCHAIN_FILE ${CMAKE_CURRENT_LIST_FILE})
# Floating point in SSE2 registers as on x64, not in the x87 unit, whose wider
# intermediate results would make the 32-bit build's output differ. (mingw's
# GCC realigns the stack where SSE needs it, since 32-bit callers keep only 4
# bytes of alignment.)
set(CMAKE_C_FLAGS_INIT "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
