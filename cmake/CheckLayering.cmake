# Usage: cmake -DROOT=<source dir> -P CheckLayering.cmake
#
# Two kinds of rule. check_folder() forbids headers by pattern (the platform's
# own headers stay behind kiln). check_layer() lists what a folder may include
# of the project's own folders; every other kiln/, game/ or app/ include in its
# library code fails the build. A testing/ folder is support for tests: only
# tests (*_test.cpp, tests/, fuzz/, other testing/ folders) may include it,
# and its own files and the tests may include any layer.
set(platform_headers "SDL|openssl/|curl/|zip\\.h|zipconf|httplib\\.h|png\\.h")

function(source_files out folder)
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.hpp ${ROOT}/${folder}/*.cpp)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

function(is_test_code out file)
  if(file MATCHES "_test\\.cpp$" OR file MATCHES "/testing/")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(check_folder folder forbidden why)
  source_files(files ${folder})
  foreach(f IN LISTS files)
    if(f MATCHES "/kiln/backend/" AND folder STREQUAL "kiln")
      continue()
    endif()
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(line MATCHES "${forbidden}")
        file(RELATIVE_PATH rel ${ROOT} ${f})
        message(SEND_ERROR "${rel}: '${line}': ${why}")
      endif()
    endforeach()
  endforeach()
endfunction()

# Library code under `folder` (minus the sub-folders in EXCLUDE, which have
# rules of their own) may include only the project paths matching `allowed`.
function(check_layer folder allowed why)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  source_files(files ${folder})
  foreach(f IN LISTS files)
    set(skip FALSE)
    foreach(ex IN LISTS ARG_EXCLUDE)
      if(f MATCHES "^${ROOT}/${folder}/${ex}/")
        set(skip TRUE)
      endif()
    endforeach()
    is_test_code(test_code ${f})
    if(skip OR test_code)
      continue()
    endif()
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](kiln|game|app)/")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "(kiln|game|app)/[^\">]+" included "${line}")
      if(NOT included MATCHES "^(${allowed})")
        file(RELATIVE_PATH rel ${ROOT} ${f})
        message(SEND_ERROR "${rel}: '${included}': ${why}")
      endif()
    endforeach()
  endforeach()
endfunction()

# Library code under `folder` includes none of the project paths matching
# `forbidden`: a rule for a folder that may use a layer but not all of it.
function(check_not_included folder forbidden why)
  source_files(files ${folder})
  foreach(f IN LISTS files)
    is_test_code(test_code ${f})
    if(test_code)
      continue()
    endif()
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](${forbidden})")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "[\"<][^\">]+" included "${line}")
      string(SUBSTRING "${included}" 1 -1 included)
      file(RELATIVE_PATH rel ${ROOT} ${f})
      message(SEND_ERROR "${rel}: '${included}': ${why}")
    endforeach()
  endforeach()
endfunction()

# Support code for tests reaches no program: only tests include a testing/ folder.
function(check_testing_only folder)
  check_not_included(${folder} "[^\">]*/testing/" "testing/ folders are for tests only")
endfunction()

# Project headers are included by their path from the top: a relative
# include would slip past every rule below.
function(check_no_relative folder)
  source_files(files ${folder})
  foreach(f IN LISTS files)
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"\\.\\./")
    foreach(line IN LISTS lines)
      file(RELATIVE_PATH rel ${ROOT} ${f})
      message(SEND_ERROR "${rel}: '${line}': include project headers by their path from the top (kiln/, game/, app/, tools/)")
    endforeach()
  endforeach()
endfunction()

# Test fixtures live in testing/ folders, where the rules above keep them out
# of programs: a *_test_fixture.h, or any header that includes the test
# framework, outside one is refused.
function(check_fixtures_in_testing folder)
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.hpp)
  foreach(f IN LISTS files)
    if(f MATCHES "/testing/")
      continue()
    endif()
    file(RELATIVE_PATH rel ${ROOT} ${f})
    if(f MATCHES "_test_fixture\\.h$")
      message(SEND_ERROR "${rel}: a test fixture belongs in a testing/ folder")
      continue()
    endif()
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](gtest|gmock)/")
    if(lines)
      message(SEND_ERROR "${rel}: includes the test framework; test support belongs in a testing/ folder")
    endif()
  endforeach()
endfunction()

foreach(folder kiln game app tools tests fuzz bench)
  check_no_relative(${folder})
endforeach()
foreach(folder kiln game app tools)
  check_fixtures_in_testing(${folder})
endforeach()

check_folder(game "${platform_headers}|kiln/backend/|\"app/|<app/" "game code reaches the platform only through kiln")
check_folder(kiln "SDL|kiln/backend/|\"game/|<game/|\"app/|<app/" "kiln reaches its window, audio and input backends only through interfaces")
check_folder(app "openssl/|curl/|zip\\.h|httplib\\.h" "the programs use the platform through kiln")
foreach(folder kiln game app tools)
  check_testing_only(${folder})
endforeach()

# Inside kiln, from the bottom up.
set(k "kiln/")
check_layer(kiln/services "${k}services/" "services are the bottom of kiln")
check_layer(kiln/core "${k}(services|core)/" "core sits on the services only")
check_layer(kiln/data "${k}(services|core|data)/" "data sits below the modules")
check_layer(kiln/render "${k}(services|core|data|render)/" "render is one module above data")
check_layer(kiln/audio "${k}(services|core|data|audio)/" "audio is one module above data")
check_layer(kiln/net "${k}(services|core|data|net)/" "net is one module above data")
check_layer(kiln/input "${k}(services|core|data|input)/" "input is one module above data")
check_layer(kiln/platform "${k}(services|core|data|input|platform)/" "the platform interface sits on input")
check_layer(kiln/anim "${k}(services|core|data|render|audio|net|input|anim)/" "anim sits above the modules, below ui")
check_layer(kiln/ui "${k}(services|core|data|render|audio|net|input|anim|ui)/" "ui sits below bundle")
check_layer(kiln/bundle "${k}(services|core|data|render|audio|net|input|anim|ui|bundle)/"
  "bundle is the top module of kiln")

# Between game folders, from the bottom up. kiln (but not its backends) is
# below all of them; of the platform layer only the web-address opener (the
# game opens legal and server links through it). game/core/ports holds what
# core offers the layers above.
set(g "kiln/(services|core|data|render|audio|net|input|anim|ui|bundle)/|kiln/kiln_types\\.h|kiln/platform/web_address\\.h|game/")
check_layer(game/core "${g}core/" "core is the bottom game layer; it calls up only through core/ports")
check_layer(game/menus "${g}(core|menus)/" "menus sit on core")
check_layer(game/online "${g}(core|menus|online)/" "online sits on menus and core")
check_layer(game/progression "${g}(core|menus|online|progression)/" "progression sits on online")
# The gameplay layer, from the bottom up, one library each: the round's model
# (round_model/: maze, data, anim, model), the actors and the maze objects (one
# library: they call each other), the themed characters, and the round on top
# (round/ and round/hud). The layers below the round reach the live round
# through round_model/model/round_access.h and its rules through
# round_model/model/round_rules.h; the layers below the themed characters reach
# them through round_model/model/themed_hooks.h; the maze reaches what its
# tiles hold through round_model/maze/tile_contents.h.
set(below_gameplay "${g}(core|menus|online|progression)/")
set(round_model "${below_gameplay}|game/round_model/(maze|data|anim|model)/")
check_layer(game/round_model "${round_model}"
  "the round's model is the bottom of the gameplay layer: it reaches the actors and maze objects through game/round_model/maze/tile_contents.h, the themed characters through game/round_model/model/themed_hooks.h, and the live round through game/round_model/model/round_access.h")
set(actors_objects "${round_model}|game/(actors|maze_objects)/")
foreach(folder actors maze_objects)
  check_layer(game/${folder} "${actors_objects}"
    "the actors and maze objects sit on the round's model, below the themed characters and the round; they reach the themed characters through game/round_model/model/themed_hooks.h and the live round through game/round_model/model/round_access.h")
endforeach()
check_layer(game/themed "${actors_objects}|game/themed/"
  "the themed characters sit below the round; they reach it through game/round_model/model/round_access.h and game/round_model/model/themed_round_rules.h")
check_layer(game/round "${actors_objects}|game/themed/|game/round/"
  "the round sits on the gameplay layer, below the screens")
check_layer(game/screens/common
  "${g}(core|menus|online|progression|round_model|actors|maze_objects|themed|round|screens/common)/"
  "the shared screen widgets sit on the gameplay layer, below both screen folders")
check_layer(game/screens/round
  "${g}(core|menus|online|progression|round_model|actors|maze_objects|themed|round|screens/common|screens/round)/"
  "the round's screens sit on the gameplay layer")
check_layer(game/screens/meta
  "${g}(core|menus|online|progression|round_model|actors|maze_objects|themed|round|screens/common|screens/round|screens/meta)/"
  "the meta screens are the top game layer")
