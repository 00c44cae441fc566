# Makes the manual page VEXIL_MANUAL from VEXIL_MANUAL_SOURCE during an install, with the folders
# VEXIL_DOC_DIR and VEXIL_PKGLIB_DIR (relative to the prefix, or absolute) as this install lays
# them out below CMAKE_INSTALL_PREFIX.
foreach(folder DOC PKGLIB)
  set(path "${VEXIL_${folder}_DIR}")
  if(NOT IS_ABSOLUTE "${path}")
    set(path "${CMAKE_INSTALL_PREFIX}/${path}")
  endif()
  string(REGEX REPLACE "/+" "/" path "${path}")
  # A deep prefix makes a path longer than the line: troff may break it after any slash (\:).
  string(REPLACE "/" "/\\:" path "${path}")
  set(VEXIL_${folder}_FOLDER "${path}")
endforeach()
configure_file("${VEXIL_MANUAL_SOURCE}" "${VEXIL_MANUAL}" @ONLY)
