# The COM layer of vexil.dll: the bridge's sources (com/bridge/, below the folder the DLL globs),
# and the type library widl compiles from vexil.idl.
#
#   include(com/com.cmake)
#   target_sources(TARGET PRIVATE ${VEXIL_COM_BRIDGE_SOURCES})
#   vexil_com_typelib(TARGET)   # vexil.tlb and vexil_idl.h for the target's architecture
#
# The target's .rc then embeds the type library with #include "com/typelib.rc" (resource 1).
set(VEXIL_COM_DIR ${CMAKE_CURRENT_LIST_DIR})
file(GLOB VEXIL_COM_BRIDGE_SOURCES CONFIGURE_DEPENDS ${VEXIL_COM_DIR}/bridge/*.cpp)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(vexil_widl_triplet x86_64-w64-mingw32)
  set(vexil_widl_arch -m64)
  set(vexil_stdole_dirs /usr/lib/x86_64-linux-gnu/wine/x86_64-windows /usr/lib/wine/x86_64-windows)
else()
  set(vexil_widl_triplet i686-w64-mingw32)
  set(vexil_widl_arch -m32)
  set(vexil_stdole_dirs /usr/lib/i386-linux-gnu/wine/i386-windows /usr/lib/x86_64-linux-gnu/wine/x86_64-windows
    /usr/lib/wine/i386-windows)
endif()
find_program(VEXIL_WIDL NAMES ${vexil_widl_triplet}-widl widl REQUIRED)
# oaidl.idl and its imports come with Wine's development files; stdole2.tlb, which the library
# imports, with Wine itself.
find_path(VEXIL_IDL_INCLUDE_DIR oaidl.idl PATHS /usr/include/wine/wine/windows /usr/include/wine/windows
  NO_CMAKE_FIND_ROOT_PATH REQUIRED)
find_path(VEXIL_STDOLE2_DIR stdole2.tlb PATHS ${vexil_stdole_dirs} NO_CMAKE_FIND_ROOT_PATH REQUIRED)

function(vexil_com_typelib target)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_com)
  file(MAKE_DIRECTORY ${out})
  add_custom_command(
    OUTPUT ${out}/vexil.tlb ${out}/vexil_idl.h
    COMMAND ${VEXIL_WIDL} ${vexil_widl_arch} -I${VEXIL_IDL_INCLUDE_DIR} -L${VEXIL_STDOLE2_DIR}
            -t -o ${out}/vexil.tlb ${VEXIL_COM_DIR}/vexil.idl
    COMMAND ${VEXIL_WIDL} ${vexil_widl_arch} -I${VEXIL_IDL_INCLUDE_DIR} -h -o ${out}/vexil_idl.h
            ${VEXIL_COM_DIR}/vexil.idl
    DEPENDS ${VEXIL_COM_DIR}/vexil.idl
    COMMENT "widl: the type library of ${target}")
  add_custom_target(${target}_typelib DEPENDS ${out}/vexil.tlb ${out}/vexil_idl.h)
  add_dependencies(${target} ${target}_typelib)
  # The generated header for the C++ sources; the .tlb for the resource compiler (also of the
  # targets that link an object library of the COM classes).
  target_include_directories(${target} PUBLIC ${out} ${VEXIL_COM_DIR}/..)
endfunction()
