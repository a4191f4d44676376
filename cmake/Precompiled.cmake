# Precompiled third-party headers.
#
# nlohmann/json and fmt reach most of our objects and gtest every test object;
# parsing them again for each one was most of the front end's time. One
# precompiled header per kind of target is built in a small carrier library and
# every other target reuses it (REUSE_FROM), so a build holds four of them and
# not one per target.
#
# A precompiled header is only valid where the macros its headers read are
# defined as they were when it was built. Every target of ours has the same
# flags (nomzo_options); what differs is which libraries' usage requirements
# come in: gtest defines GTEST_HAS_PTHREAD and SDL's pkg-config flags define
# _REENTRANT, which glibc's <features.h> reads. So a carrier is kept per
# combination of those two. A target that does not use fmt and JSON, or that
# has no C++ sources, is left alone. With -Winvalid-pch and -Werror (the ci
# preset) a mismatch fails the build instead of silently parsing everything.
#
# GCC 12 warns about code it inlined from a precompiled system header as if
# that header were our own: std::string's inlined copies set off its
# -Warray-bounds and -Wstringop-overflow/-overread false positives, which the same
# source without the precompiled header never shows. Targets that reuse one
# go without those warnings; the fuzz preset (clang, no precompiled
# header) and the sanitizers still look at the same code.
#
# Test code (a target that sees gtest) keeps line tables only as debug
# information, whatever the preset.
#
# ccache caches objects compiled with a precompiled header only with the
# sloppiness below; the top-level CMakeLists passes it to the launcher.

# Test code is only ever run, never stepped through in a debugger for long:
# line tables name file and line in failures and sanitizer reports, at a
# fraction of full debug information's disk and compile time.
set(nomzo_test_code_options -g1)

set(nomzo_pch_quiet "")
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(nomzo_pch_quiet -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()

set(nomzo_pch_headers
  <nlohmann/json.hpp>
  <fmt/format.h>
  <algorithm>
  <cmath>
  <cstdint>
  <filesystem>
  <functional>
  <map>
  <memory>
  <optional>
  <string>
  <string_view>
  <utility>
  <vector>)

# The libraries a target's compile sees the usage requirements of: its own
# link libraries and, from there, their interface link libraries.
function(nomzo_pch_usage_closure target out)
  set(seen "")
  get_target_property(pending ${target} LINK_LIBRARIES)
  if(NOT pending)
    set(pending "")
  endif()
  while(pending)
    list(POP_FRONT pending item)
    # Links across folders are recorded with a folder marker; link-only
    # items bring no compile flags.
    string(REGEX REPLACE "^::@\\([^)]*\\)" "" item "${item}")
    if(item MATCHES "^\\$<LINK_ONLY:" OR item STREQUAL "" OR NOT TARGET "${item}")
      continue()
    endif()
    get_target_property(aliased "${item}" ALIASED_TARGET)
    if(aliased)
      set(item ${aliased})
    endif()
    if(item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(next "${item}" INTERFACE_LINK_LIBRARIES)
    if(next)
      list(APPEND pending ${next})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

function(nomzo_pch_carrier name out)
  cmake_parse_arguments(ARG "TESTS;SDL" "" "" ${ARGN})
  set(carrier nomzo_pch_${name})
  if(NOT TARGET ${carrier})
    set(stub ${CMAKE_BINARY_DIR}/nomzo_pch/${carrier}.cpp)
    file(WRITE ${stub} "// Carries the precompiled header the other targets reuse.\n")
    add_library(${carrier} STATIC ${stub})
    target_link_libraries(${carrier} PRIVATE nomzo_options nlohmann_json::nlohmann_json fmt::fmt)
    set(headers ${nomzo_pch_headers})
    if(ARG_TESTS)
      target_link_libraries(${carrier} PRIVATE GTest::gtest)
      target_compile_options(${carrier} PRIVATE ${nomzo_test_code_options})
      list(APPEND headers <gtest/gtest.h>)
    endif()
    if(ARG_SDL)
      target_link_libraries(${carrier} PRIVATE PkgConfig::SDL2)
    endif()
    target_precompile_headers(${carrier} PRIVATE ${headers})
  endif()
  set(${out} ${carrier} PARENT_SCOPE)
endfunction()

function(nomzo_precompile_all_in dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(target MATCHES "^nomzo_pch_" OR NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    list(FILTER sources INCLUDE REGEX "\\.cpp$")
    if(NOT sources)
      continue()
    endif()
    nomzo_pch_usage_closure(${target} closure)
    if(NOT "nomzo_options" IN_LIST closure OR NOT "fmt::fmt" IN_LIST closure
       OR NOT "nlohmann_json::nlohmann_json" IN_LIST closure)
      continue()
    endif()
    set(kind "")
    set(name "lib")
    if("GTest::gtest" IN_LIST closure)
      list(APPEND kind TESTS)
      set(name "tests")
      target_compile_options(${target} PRIVATE ${nomzo_test_code_options})
    endif()
    if("PkgConfig::SDL2" IN_LIST closure)
      list(APPEND kind SDL)
      string(APPEND name "_sdl")
    endif()
    nomzo_pch_carrier(${name} carrier ${kind})
    target_precompile_headers(${target} REUSE_FROM ${carrier})
    target_compile_options(${target} PRIVATE ${nomzo_pch_quiet})
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    nomzo_precompile_all_in(${sub})
  endforeach()
endfunction()
