# Writes a makefile that has clang parse and check, with the fuzz preset's
# flags, every source the fuzz targets are built from: no code is generated
# and no object written, so it is a quick proof that the fuzz preset still
# compiles, without building it with its sanitizers. Each source passes once:
# a stamp and the headers clang read (its dependency file) let make skip it
# until the source or one of them changes.
#   cmake -DBUILD_DIR=build/fuzz -DOUT=<makefile> -P fuzz/clang_check.cmake
#   make -f <makefile> -j N
cmake_minimum_required(VERSION 3.25)
file(READ "${BUILD_DIR}/compile_commands.json" database)
string(JSON count LENGTH "${database}")
math(EXPR last "${count} - 1")
get_filename_component(source_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
get_filename_component(out_dir "${OUT}" DIRECTORY)
get_filename_component(out_dir "${out_dir}" ABSOLUTE)
set(stamps "${out_dir}/clang_check")
set(rules "")
set(all "")
foreach(i RANGE ${last})
  string(JSON file GET "${database}" ${i} file)
  file(RELATIVE_PATH relative "${source_dir}" "${file}")
  # The tools and the app are not part of the fuzz targets.
  if(NOT relative MATCHES "^(kiln|game|fuzz)/")
    continue()
  endif()
  string(JSON command GET "${database}" ${i} command)
  string(JSON directory GET "${database}" ${i} directory)
  string(REGEX REPLACE "[^A-Za-z0-9_]" "_" name "${relative}")
  set(stamp "${stamps}/${name}.ok")
  string(REGEX REPLACE " -o [^ ]+ -c "
         " -fsyntax-only -MD -MT ${stamp} -MF ${stamps}/${name}.d " command "${command}")
  string(REPLACE "$" "$$" command "${command}")
  string(APPEND all " ${stamp}")
  string(APPEND rules "${stamp}: ${file}\n\t@cd ${directory} && ${command}\n\t@touch $@\n")
endforeach()
file(MAKE_DIRECTORY "${stamps}")
set(text "all:${all}\n.PHONY: all\n${rules}-include ${stamps}/*.d\n")
# Rewritten only when it changes, so that a new configure alone checks
# nothing again.
set(old "")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
  # New flags can change what compiles: every source is checked again.
  file(GLOB kept "${stamps}/*.ok")
  if(kept)
    file(REMOVE ${kept})
  endif()
endif()
