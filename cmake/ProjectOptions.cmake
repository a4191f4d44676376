# Flags for our own targets only; third-party headers come in as SYSTEM and stay quiet.
add_library(nomzo_options INTERFACE)
target_compile_options(nomzo_options INTERFACE
  -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wimplicit-fallthrough)
if(NOMZO_WARNINGS_AS_ERRORS)
  target_compile_options(nomzo_options INTERFACE -Werror)
endif()
if(NOMZO_SANITIZE)
  target_compile_options(nomzo_options INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(nomzo_options INTERFACE -fsanitize=address,undefined)
endif()
# Debug sections are most of a build's size; the CI presets build twice from
# clean, so they keep them compressed to stay within a small disk.
if(NOMZO_COMPRESS_DEBUG)
  target_compile_options(nomzo_options INTERFACE -gz)
  target_link_options(nomzo_options INTERFACE -gz)
endif()
# A static library lists its objects (a thin archive) instead of holding a
# second copy of each; the copies were about a third of a build's disk. Only
# the linker reads these archives, inside the build folder.
set(CMAKE_CXX_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
set(CMAKE_CXX_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
# Line tables are all a test run needs (sanitizer reports and backtraces name
# file and line); full debug info costs about a fifth of each compile.
if(NOMZO_DEBUG_LINES_ONLY)
  target_compile_options(nomzo_options INTERFACE -g1)
endif()
target_include_directories(nomzo_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_definitions(nomzo_options INTERFACE
  NOMZO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# A test program compiles its sources in batches, each batch one translation
# unit (a unity build): every test file reads most of the game's headers and
# instantiates the same gtest and library templates, and test programs were
# about half of a clean build's CPU time. The files of a batch share their
# namespaces, so a test file's helpers need names the other test files of its
# program do not use. Off, each file is compiled on its own again, which a
# change to a single test file rebuilds fastest.
option(NOMZO_UNITY_TESTS "Compile the test programs' sources in batches" ON)
set(NOMZO_UNITY_TESTS_BATCH 8 CACHE STRING "Test sources per unity batch")
function(nomzo_unity_tests target)
  if(NOMZO_UNITY_TESTS)
    set_target_properties(${target} PROPERTIES
      UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${NOMZO_UNITY_TESTS_BATCH})
  endif()
endfunction()

# Adds the unit tests that sit beside a folder's code (*_test.cpp) as one program.
function(nomzo_add_unit_tests target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT NOMZO_BUILD_TESTS OR NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${target} ${ARG_SOURCES})
  nomzo_unity_tests(${target})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} nomzo_options GTest::gtest GTest::gmock kiln_test_main)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "NOMZO_SOURCE_DIR=${PROJECT_SOURCE_DIR}" LABELS unit)
endfunction()

# Splits a folder's sources into the library part and its *_test.cpp files.
# A subfolder named in EXCLUDE belongs to another target.
function(nomzo_collect_sources dir out_lib out_tests)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(lib "")
  set(tests "")
  foreach(f IN LISTS all)
    set(skip FALSE)
    foreach(ex IN LISTS ARG_EXCLUDE)
      if(f MATCHES "^${dir}/${ex}/")
        set(skip TRUE)
      endif()
    endforeach()
    if(skip)
      continue()
    endif()
    if(f MATCHES "_test\\.cpp$")
      list(APPEND tests ${f})
    else()
      list(APPEND lib ${f})
    endif()
  endforeach()
  set(${out_lib} ${lib} PARENT_SCOPE)
  set(${out_tests} ${tests} PARENT_SCOPE)
endfunction()

# A static library from a folder's collected sources. A folder that has no code
# yet still yields its target, so the folders above can link to it from the start.
function(nomzo_add_folder_library target)
  set(sources ${ARGN})
  if(NOT sources)
    set(stub ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
    file(WRITE ${stub} "// ${target} has no code yet.\n")
    set(sources ${stub})
  endif()
  add_library(${target} STATIC ${sources})
endfunction()
