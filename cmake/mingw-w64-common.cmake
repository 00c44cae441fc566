# Cross-compiling for Windows with Debian's mingw-w64 (the posix thread model, for std::thread and
# std::mutex). Included by the per-architecture toolchain files, which set VEXIL_MINGW_TRIPLET.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 6.1)

set(CMAKE_C_COMPILER ${VEXIL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VEXIL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${VEXIL_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${VEXIL_MINGW_TRIPLET}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${VEXIL_MINGW_TRIPLET}-gcc-ranlib-posix CACHE FILEPATH "")

# Libraries and headers of the target only: the system's mingw-w64 tree and, when given, the
# folder the Windows dependencies were installed into (scripts/windows-deps.sh).
set(CMAKE_FIND_ROOT_PATH /usr/${VEXIL_MINGW_TRIPLET})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VEXIL_WINDOWS_DEPS)
if(VEXIL_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH ${VEXIL_WINDOWS_DEPS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# zlib as a static archive (libz.a), not through libz.dll.a.
set(ZLIB_USE_STATIC_LIBS ON)
