# Plays the story to one ending with the sound written to a file and checks the mix scene by
# scene: -16 +/- 2 LUFS, true peak at most -1 dBTP, no clipped sample, no silence over 5 s (the
# menus may be quieter).
# cmake -DMUREL=<murel> -DTOOL=<murel-tool> -DENDING=<disrupt|restore> -DOUT=<file.wav> -DPREFS=<scratch store> -P StoryLoudness.cmake
file(REMOVE ${PREFS} ${PREFS}-wal ${PREFS}-shm ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} -E env MUREL_AUDIO=loopback MUREL_PREFS=${PREFS}
                  ${MUREL} autoplay --ending ${ENDING} --audio-out ${OUT}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
# Where OpenAL has no loopback device there is nothing to write: the test is skipped, saying why.
if(err MATCHES "loopback device, which is missing")
  message("skipped: this OpenAL has no loopback device to write the sound from")
  return()
endif()
if(NOT rc EQUAL 0 OR NOT EXISTS ${OUT})
  message(FATAL_ERROR "the story to the ${ENDING} ending exited with ${rc}:\n${out}\n${err}")
endif()
execute_process(COMMAND ${TOOL} audio loudness ${OUT} --check --quiet MenuScene
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
file(REMOVE ${PREFS} ${PREFS}-wal ${PREFS}-shm ${OUT})
message("${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the ${ENDING} ending's mix is off target:\n${err}")
endif()
