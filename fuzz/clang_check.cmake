# Turns the fuzz preset's compilation database into a list of clang commands
# that only parse and check the sources the fuzz targets are built from (no
# code, no objects), one a line, for a quick proof that the fuzz preset still
# compiles without building it with its sanitizers.
#   cmake -DBUILD_DIR=build/fuzz -DOUT=<file> -P fuzz/clang_check.cmake
cmake_minimum_required(VERSION 3.25)
file(READ "${BUILD_DIR}/compile_commands.json" database)
string(JSON count LENGTH "${database}")
math(EXPR last "${count} - 1")
get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(lines "")
foreach(i RANGE ${last})
  string(JSON file GET "${database}" ${i} file)
  file(RELATIVE_PATH relative "${source_dir}" "${file}")
  # The tools and the app are not part of the fuzz targets.
  if(NOT relative MATCHES "^(kiln|game|fuzz)/")
    continue()
  endif()
  string(JSON command GET "${database}" ${i} command)
  string(JSON directory GET "${database}" ${i} directory)
  # A compiler launcher (ccache) would only pass the check through.
  string(REGEX REPLACE "^[^ ]*ccache " "" command "${command}")
  string(REGEX REPLACE " -o [^ ]+ -c " " -fsyntax-only " command "${command}")
  string(APPEND lines "cd ${directory} && ${command}\n")
endforeach()
file(WRITE "${OUT}" "${lines}")
