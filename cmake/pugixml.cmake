# pugixml compiled into the engine from Debian's source package, in its header-only mode: every
# node access (name, type, siblings, children) inlines where the engine walks the tree, instead of
# being a call into the shared library for each node. The source is unpacked into the build tree
# at configure time (scripts/pugixml-source.sh, apt-get source); VEXIL_PUGIXML_SOURCE_DIR names an
# unpacked copy instead. The Windows build compiles the same source package (scripts/windows-deps.sh).
#
# Gives the target pugixml::pugixml, as find_package(pugixml) would.
set(VEXIL_PUGIXML_SOURCE_DIR "" CACHE PATH
    "An unpacked pugixml source (holding src/pugixml.cpp); empty: Debian's, fetched into the build tree")

if(VEXIL_PUGIXML_SOURCE_DIR)
  set(vexil_pugixml_dir "${VEXIL_PUGIXML_SOURCE_DIR}")
else()
  set(vexil_pugixml_dir "${CMAKE_BINARY_DIR}/_deps/pugixml")
  if(NOT EXISTS "${vexil_pugixml_dir}/src/pugixml.cpp")
    message(STATUS "Fetching Debian's pugixml source into ${vexil_pugixml_dir}")
    execute_process(
      COMMAND bash "${PROJECT_SOURCE_DIR}/scripts/pugixml-source.sh" "${vexil_pugixml_dir}"
      RESULT_VARIABLE vexil_pugixml_fetch
      ERROR_VARIABLE vexil_pugixml_error)
    if(NOT vexil_pugixml_fetch EQUAL 0)
      message(FATAL_ERROR "Could not fetch pugixml's source: ${vexil_pugixml_error}"
                          "Set VEXIL_PUGIXML_SOURCE_DIR to an unpacked pugixml source instead.")
    endif()
  endif()
endif()
foreach(file pugixml.cpp pugixml.hpp pugiconfig.hpp)
  if(NOT EXISTS "${vexil_pugixml_dir}/src/${file}")
    message(FATAL_ERROR "${vexil_pugixml_dir}/src/${file} is missing (VEXIL_PUGIXML_SOURCE_DIR)")
  endif()
endforeach()

# SYSTEM: pugixml's own code is not held to the project's warnings; its folder is searched before
# /usr/include, so the installed headers of the shared library are never mixed in.
add_library(vexil_pugixml INTERFACE)
target_include_directories(vexil_pugixml SYSTEM INTERFACE "${vexil_pugixml_dir}/src")
target_compile_definitions(vexil_pugixml INTERFACE PUGIXML_HEADER_ONLY)
# Element and attribute lookups by name (child("w:tr"), attribute("w:val")) are strcmp against a
# short literal once pugixml's functions inline: GCC expands those compares in place when told
# to for literals of up to 8 characters (its default is 3), instead of calling strcmp.
target_compile_options(vexil_pugixml INTERFACE
                       $<$<CXX_COMPILER_ID:GNU>:--param=builtin-string-cmp-inline-length=8>)
add_library(pugixml::pugixml ALIAS vexil_pugixml)
