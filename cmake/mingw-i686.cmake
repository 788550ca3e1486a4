# 32-bit Windows; its tests run under 32-bit Wine on an emulated i386 processor.
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
