# Toolchain file: Windows on i686 with mingw-w64 (cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake).
set(VEXIL_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR X86)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
