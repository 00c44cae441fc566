# Fails when a source file includes a header its folder may not include, so that every
# dependency arrow between folders points down the order ARCHITECTURE.md draws:
#
#   windows/documents > windows/com > windows/dialog, windows/word, windows/host > windows/com/bridge
#   app, windows/documents > documents > dialog > component > reports, docx, estimate
#     > word_choice > word/dispatch > word > host > automation > platform
#
# app/ and windows/ are the two front ends: neither includes the other. docx implements word/ and
# estimate implements host/: the reports see both only through those interfaces, so folders of
# one level do not include each other. A file or an include belongs to the longest folder of the
# rules its path starts with; a folder always includes its own headers. Outside platform/ and
# windows/ it also fails on code for one system: a `#if` on _WIN32 and a *_win.cpp file.
#
# Run as: cmake -DSOURCE_DIR=<repository> -P include_layers.cmake
cmake_minimum_required(VERSION 3.25)

# One rule a line: the folder, then every folder its files may include.
set(rules
  "platform:"
  "automation: platform"
  "host: automation"
  "word: automation"
  "word/dispatch: automation word"
  "word_choice: platform automation word word/dispatch"
  "estimate: automation host"
  "docx: platform automation word word/dispatch"
  "reports: platform automation host word word_choice"
  "component: platform automation host word word_choice reports"
  "dialog: automation host word word_choice reports component"
  "documents: platform automation host word docx reports component dialog"
  "app: automation host word word/dispatch word_choice estimate docx reports component dialog documents"
  "windows/com/bridge: automation platform"
  "windows/host: automation host windows/com/bridge"
  "windows/word: automation word docx"
  "windows/dialog: automation host word reports component dialog platform"
  "windows/com: automation host word word/dispatch docx reports component platform windows/com/bridge windows/host"
  "windows/documents: automation host word docx reports component dialog documents platform windows/com/bridge windows/com windows/dialog"
  "templates: docx")

# The folders whose code is for one system; anywhere else a `#if` on _WIN32 or _WIN64 and a file
# named *_win.cpp or *_win.h fail: the difference goes behind an interface of platform/.
set(system_folders "platform" "windows")

# Headers only the files of their own folder may include.
set(private_headers
  "word_choice/word_choice.h")

# Includes that break the rules today, each until its code moves (ARCHITECTURE.md, "planned"):
# FILE -> FOLDER or HEADER. The check also fails when one no longer occurs, so the list shrinks.
set(until_moved)

set(folders "")
foreach(rule IN LISTS rules)
  if(NOT rule MATCHES "^([a-z_/]+):(.*)$")
    message(FATAL_ERROR "include_layers.cmake: not a rule: \"${rule}\"")
  endif()
  set(folder "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" allowed)
  separate_arguments(allowed UNIX_COMMAND "${allowed}")
  set("allowed_${folder}" ${allowed})
  list(APPEND folders ${folder})
endforeach()

# The longest folder of the rules that `path` lies in, or "" for none.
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
set(used_exceptions "")
file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.cpp")
foreach(source IN LISTS sources)
  if(source MATCHES "^(build[^/]*|tests|bench|fuzz)/")
    continue()  # builds, and the code that may reach any layer to test or measure it
  endif()
  folder_of("${source}" folder)
  if(folder STREQUAL "")
    string(REGEX REPLACE "/.*" "/" top "${source}")
    list(APPEND violations "${source}: no rule for ${top} (add one to the rules)")
    continue()
  endif()
  string(REGEX MATCH "^[a-z_]+" top "${source}")
  if(NOT top IN_LIST system_folders)
    if(source MATCHES "_win\\.(cpp|h)$")
      list(APPEND violations "${source}: a file for one system outside platform/ and windows/")
    endif()
    file(STRINGS "${SOURCE_DIR}/${source}" conditionals REGEX "^[ \t]*#[ \t]*(if|ifdef|ifndef|elif)[ \t(].*_WIN(32|64)")
    foreach(line IN LISTS conditionals)
      string(STRIP "${line}" line)
      list(APPEND violations "${source}: ${line} (a system's difference belongs behind platform/)")
    endforeach()
  endif()
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    folder_of("${header}" target)
    if(target STREQUAL "" OR target STREQUAL folder)
      continue()
    endif()
    set(problem "")
    if(header IN_LIST private_headers)
      set(problem "${header} is ${target}/'s own")
    elseif(NOT target IN_LIST allowed_${folder})
      set(problem "${folder}/ must not reach ${target}/")
    endif()
    if(problem STREQUAL "")
      continue()
    endif()
    if("${source} -> ${header}" IN_LIST until_moved)
      list(APPEND used_exceptions "${source} -> ${header}")
    elseif("${source} -> ${target}" IN_LIST until_moved)
      list(APPEND used_exceptions "${source} -> ${target}")
    else()
      string(STRIP "${line}" line)
      list(APPEND violations "${source}: ${line} (${problem})")
    endif()
  endforeach()
endforeach()

foreach(exception IN LISTS until_moved)
  if(NOT exception IN_LIST used_exceptions)
    list(APPEND violations "\"${exception}\" no longer occurs: remove it from until_moved")
  endif()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "against the folder rules:\n  ${text}")
endif()
message(STATUS "every include follows the folder rules")
