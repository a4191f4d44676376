# Content bundles packed at build time by tools/bundlepack (the description
# format is in tools/bundlepack/bundle_packer.h).
#
#   nomzo_pack_bundles(<target> DESCRIPTION <file> [OUTPUT_DIR <dir>] [CONTENT_DIR <dir>])
#
# Adds <target>, built by default, that packs the description's bundles and
# their list into OUTPUT_DIR (the build's shipped-content folder unless told
# otherwise). The packer reports every file it read, so the bundles are
# packed again when the description, a file of content or the packer changes,
# and only then.
set(NOMZO_SHIPPED_CONTENT_DIR "${PROJECT_BINARY_DIR}/shipped" CACHE PATH
  "Where the build lays out what the game ships beside its program (content bundles)")

function(nomzo_pack_bundles target)
  cmake_parse_arguments(ARG "" "DESCRIPTION;OUTPUT_DIR;CONTENT_DIR" "" ${ARGN})
  if(NOT ARG_DESCRIPTION)
    message(FATAL_ERROR "nomzo_pack_bundles(${target}): DESCRIPTION is required")
  endif()
  if(NOT ARG_OUTPUT_DIR)
    set(ARG_OUTPUT_DIR "${NOMZO_SHIPPED_CONTENT_DIR}")
  endif()
  set(content_args "")
  if(ARG_CONTENT_DIR)
    set(content_args --content "${ARG_CONTENT_DIR}")
  endif()
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}.stamp")
  set(depfile "${CMAKE_CURRENT_BINARY_DIR}/${target}.d")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND bundlepack "${ARG_DESCRIPTION}" --out "${ARG_OUTPUT_DIR}" ${content_args}
            --depfile "${depfile}" --stamp "${stamp}" --quiet
    DEPENDS bundlepack "${ARG_DESCRIPTION}"
    DEPFILE "${depfile}"
    COMMENT "Packing the content bundles of ${ARG_DESCRIPTION}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${stamp}")
endfunction()
