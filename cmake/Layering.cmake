# The layers may only look down: a wrong include fails the build, not a review.
add_custom_target(layering_check ALL
  COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayering.cmake
  COMMENT "Checking that each layer includes only what it may use"
  VERBATIM)
