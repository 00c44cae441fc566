# Included by the top-level CMakeLists.txt when VEXIL_FUZZ is on: instruments every library for
# libFuzzer with AddressSanitizer and UndefinedBehaviorSanitizer, and builds only what the fuzz
# targets reach.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "VEXIL_FUZZ needs clang: configure with CC=clang CXX=clang++")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer -g)
add_link_options(-fsanitize=address,undefined)

add_subdirectory(platform)
add_subdirectory(automation)
add_subdirectory(host)
add_subdirectory(estimate)
add_subdirectory(word)
add_subdirectory(word_choice)
add_subdirectory(docx)
add_subdirectory(fuzz)
