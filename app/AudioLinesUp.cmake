# Records a windowed session in the Playground with its sound written to a file, replays the
# recording with the sound written again, and fails unless the session's file holds exactly
# FRAMES frames of 1/60 s at 48 kHz and both files' sound agrees sample for sample over them.
# cmake -DMUREL=<murel> -DDIR=<scratch folder> -DFRAMES=N -P AudioLinesUp.cmake
include(${CMAKE_CURRENT_LIST_DIR}/ScriptChecks.cmake)
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${DIR})
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen MUREL_AUDIO=loopback MUREL_PREFS=${DIR}/play.db
                  ${MUREL} play --scene Playground --frames ${FRAMES} --record ${DIR}/session.jsonl --audio-out ${DIR}/session.wav
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(err MATCHES "loopback device, which is missing")
  message("skipped: this OpenAL has no loopback device to write the sound from")
  file(REMOVE_RECURSE ${DIR})
  return()
endif()
expect_exit_zero("the session")
execute_process(COMMAND ${CMAKE_COMMAND} -E env MUREL_AUDIO=loopback MUREL_PREFS=${DIR}/replay.db
                  ${MUREL} play --replay ${DIR}/session.jsonl --audio-out ${DIR}/replay.wav
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
expect_exit_zero("the replay")
# 800 stereo float frames (6400 bytes) per frame of the game, after the 44-byte header.
math(EXPR bytes "${FRAMES} * 6400")
file(SIZE ${DIR}/session.wav size)
file(READ ${DIR}/session.wav head LIMIT 4 OFFSET 40 HEX)
string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\3\\2\\1" head "${head}")
math(EXPR dataBytes "${head}")
if(NOT dataBytes EQUAL bytes)
  message(FATAL_ERROR "the session's file holds ${dataBytes} bytes of sound, not ${bytes} for ${FRAMES} frames")
endif()
file(READ ${DIR}/session.wav a LIMIT ${bytes} OFFSET 44 HEX)
file(READ ${DIR}/replay.wav b LIMIT ${bytes} OFFSET 44 HEX)
file(REMOVE_RECURSE ${DIR})
if(NOT a STREQUAL b)
  message(FATAL_ERROR "the replay's sound differs from the session's within its first ${FRAMES} frames")
endif()
expect_match(a "[^0]" "the session's sound is all silence")
