# Fails when a folder includes a header of a folder at its own level or above, so that every
# dependency arrow between folders points one way (down this list):
#
#   windows > app > dialog > component > reports, docx, estimate > word > host > automation,
#   windows/platform
#
# windows/ is the Windows DLL around the component; windows/platform/ the few system calls the
# lower folders share there. docx implements word/ and estimate implements host/: the reports see
# both only through those interfaces, so folders of one level do not include each other. A file or
# an include belongs to the longest folder of the list its path starts with.
#
# Run as: cmake -DSOURCE_DIR=<repository> -P include_layers.cmake
set(levels
  automation 0
  windows/platform 0
  host 1
  word 2
  reports 3
  estimate 3
  docx 3
  component 4
  dialog 5
  app 6
  windows 7)

list(LENGTH levels count)
math(EXPR last "${count} - 1")
set(folders "")
foreach(i RANGE 0 ${last} 2)
  math(EXPR j "${i} + 1")
  list(GET levels ${i} folder)
  list(GET levels ${j} level)
  set("level_${folder}" ${level})
  list(APPEND folders ${folder})
endforeach()

# The longest folder of the list that `path` lies in, or "" for none.
function(folder_of path result)
  set(found "")
  foreach(folder IN LISTS folders)
    string(LENGTH "${folder}" length)
    string(LENGTH "${found}" foundLength)
    string(FIND "${path}" "${folder}/" at)
    if(at EQUAL 0 AND length GREATER foundLength)
      set(found "${folder}")
    endif()
  endforeach()
  set(${result} "${found}" PARENT_SCOPE)
endfunction()

set(violations "")
foreach(top IN LISTS folders)
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${top}/*.h" "${SOURCE_DIR}/${top}/*.cpp")
  foreach(source IN LISTS sources)
    folder_of("${source}" folder)
    if(NOT folder STREQUAL top)
      continue()  # checked with the longer folder it belongs to
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      folder_of("${header}" target)
      if(target STREQUAL "" OR target STREQUAL folder)
        continue()
      endif()
      if(NOT level_${target} LESS level_${folder})
        string(STRIP "${line}" line)
        list(APPEND violations "${source}: ${line} (${folder}/ must not reach ${target}/)")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "includes against the folder order:\n  ${text}")
endif()
message(STATUS "every include points down the folder order")
