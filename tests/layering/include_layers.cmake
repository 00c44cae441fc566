# Fails when a folder includes a header of a folder at its own level or above, so that every
# dependency arrow between folders points one way (down this list):
#
#   app > dialog > component > reports, docx, estimate > word > host > automation
#
# docx implements word/ and estimate implements host/: the reports see both only through those
# interfaces, so folders of one level do not include each other.
#
# Run as: cmake -DSOURCE_DIR=<repository> -P include_layers.cmake
set(levels
  automation 0
  host 1
  word 2
  reports 3
  estimate 3
  docx 3
  component 4
  dialog 5
  app 6)

list(LENGTH levels count)
math(EXPR last "${count} - 1")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET levels ${i} folder)
  list(GET levels ${j} level)
  set(level_${folder} ${level})
  list(APPEND folders ${folder})
endforeach()

set(violations "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE sources "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([a-z_]+)/.*" "\\1" target "${line}")
      if(target STREQUAL folder OR NOT DEFINED level_${target})
        continue()
      endif()
      if(NOT level_${target} LESS level_${folder})
        file(RELATIVE_PATH where "${SOURCE_DIR}" "${source}")
        string(STRIP "${line}" line)
        list(APPEND violations "${where}: ${line} (${folder}/ must not reach ${target}/)")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "includes against the folder order:\n  ${text}")
endif()
message(STATUS "every include points down the folder order")
