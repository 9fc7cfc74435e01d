# The test programs' temporary folder (their TMPDIR), checked around a test run:
#   cmake -DFOLDER=<dir> -DACTION=prepare -P TestTempFolder.cmake   empties it before the tests
#   cmake -DFOLDER=<dir> -DACTION=check -P TestTempFolder.cmake     fails, naming what the tests left
if(ACTION STREQUAL "prepare")
  file(REMOVE_RECURSE "${FOLDER}")
  file(MAKE_DIRECTORY "${FOLDER}")
elseif(ACTION STREQUAL "check")
  file(GLOB left LIST_DIRECTORIES true "${FOLDER}/*" "${FOLDER}/.*")
  if(left)
    list(JOIN left "\n  " text)
    message(FATAL_ERROR "The tests left these in their temporary folder:\n  ${text}")
  endif()
else()
  message(FATAL_ERROR "ACTION must be prepare or check")
endif()
