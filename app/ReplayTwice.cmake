# Replays one input recording twice and fails unless both runs print the same state hash.
# cmake -DMUREL=<murel> -DRECORDING=<file> -DPREFS=<scratch store> [-DRECORD_FRAMES=N] -P ReplayTwice.cmake
# With RECORD_FRAMES, the recording is first made by a windowed session of that many frames in
# the Playground (SDL's offscreen driver), so the recorder's own output is what replays.
include(${CMAKE_CURRENT_LIST_DIR}/ScriptChecks.cmake)
function(clean)
  file(REMOVE ${PREFS} ${PREFS}-wal ${PREFS}-shm)
endfunction()
if(RECORD_FRAMES)
  clean()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen MUREL_PREFS=${PREFS}
                    ${MUREL} play --scene Playground --frames ${RECORD_FRAMES} --record ${RECORDING}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${RECORDING})
    message(FATAL_ERROR "recording exited with ${rc}:\n${out}\n${err}")
  endif()
endif()
# Replays run on a store of their own: the one MUREL_PREFS names stays untouched (here: absent).
clean()
foreach(run 1 2)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env MUREL_PREFS=${PREFS} ${MUREL} play --replay ${RECORDING}
                  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  expect_exit_zero("replay ${run}")
  expect_match(out "state hash ([0-9a-f]+)" "replay ${run} printed no state hash:\n${out}")
  set(hash${run} ${CMAKE_MATCH_1})
  if(EXISTS ${PREFS})
    message(FATAL_ERROR "replay ${run} wrote the player's store ${PREFS}")
  endif()
endforeach()
clean()
if(RECORD_FRAMES)
  file(REMOVE ${RECORDING})
endif()
if(NOT hash1 STREQUAL hash2)
  message(FATAL_ERROR "the same recording replayed to two states: ${hash1} and ${hash2}")
endif()
message(STATUS "both replays reached state ${hash1}")
