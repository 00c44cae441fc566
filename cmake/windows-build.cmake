# The Windows build, included by the top-level CMakeLists.txt when cross-compiling with a
# mingw-w64 toolchain file (cmake/mingw-w64-x86_64.cmake, cmake/mingw-w64-i686.cmake).
#
# The core libraries are built static and linked into one in-process server, vexil.dll
# (windows/), with the C and C++ runtimes inside it. No Qt, no program, no tests, benchmarks or
# fuzz targets: those are the Linux build's.
#
#   VEXIL_WINDOWS_DEPS   libzip and pugixml for this architecture (scripts/windows-deps.sh)
#   VEXIL_OUTPUT_DIR     where vexil.dll and the four templates are put (default: <build>/bin)
#   VEXIL_PACK_DOCX      the native template packer, vexil_pack_docx of a Linux build

set(VEXIL_OUTPUT_DIR ${CMAKE_BINARY_DIR}/bin CACHE PATH "Folder of vexil.dll and its templates")
set(VEXIL_PACK_DOCX "" CACHE FILEPATH "The native vexil_pack_docx that packs the templates")
set(VEXIL_BIN_DIR ${VEXIL_OUTPUT_DIR})
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${VEXIL_BIN_DIR})
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${VEXIL_BIN_DIR})
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)  # meaningless for PE images; mingw warns about it

if(NOT VEXIL_PACK_DOCX)
  message(FATAL_ERROR "VEXIL_PACK_DOCX must name the native vexil_pack_docx (scripts/build-windows.sh builds it)")
endif()

# Warnings in our own code only, the same as the Linux build's. The Windows API
# headers are UTF-16 throughout: the W functions are called by name, never through the A/W macros.
function(vexil_target_defaults target)
  target_compile_options(${target} PRIVATE
    "$<$<COMPILE_LANGUAGE:C,CXX>:${VEXIL_WARNING_OPTIONS}>")
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
  # The .def files export the Dll* entry points undecorated; on i686 the linker matches them to
  # their stdcall names, which is what is meant.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    target_link_options(${target} PRIVATE "LINKER:--enable-stdcall-fixup")
  endif()
endfunction()

find_package(ZLIB REQUIRED)
find_package(pugixml CONFIG REQUIRED)
find_package(libzip CONFIG REQUIRED)
# The name the Linux build's pkg-config module gives libzip; the archive is static here.
add_library(PkgConfig::LIBZIP INTERFACE IMPORTED)
target_link_libraries(PkgConfig::LIBZIP INTERFACE libzip::zip)
target_compile_definitions(PkgConfig::LIBZIP INTERFACE ZIP_STATIC)

add_subdirectory(platform)
add_subdirectory(automation)
add_subdirectory(host)
add_subdirectory(word)
add_subdirectory(word_choice)
add_subdirectory(docx)
add_subdirectory(templates)
add_subdirectory(reports)
add_subdirectory(dialog)
add_subdirectory(component)
add_subdirectory(documents)
add_subdirectory(windows)
# Test programs that run under Wine beside the DLL (not part of what a user copies).
add_subdirectory(tests/windows)
