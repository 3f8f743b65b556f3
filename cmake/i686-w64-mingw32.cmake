# The 32-bit Windows program, as shipped.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(SCRIVLO_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/MinGW.cmake)
