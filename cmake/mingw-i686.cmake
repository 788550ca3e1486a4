# 32-bit Windows. This machine cannot run the result, so tests only inspect it.
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw.cmake)
