# Runs `murel play --timings` as the README shows it (no --frames: it ends by itself at the menu's
# first interactive frame) in an offscreen window with sound rendered into memory, and fails
# unless every line of the start-up timings is there, each figure is positive and they are in
# order: each phase starts before it ends, and everything the main menu needs (all but the host,
# which starts beside the boot) is done by its first
# frame, which comes no later than its first interactive frame. No figure is held to a limit.
# cmake -DMUREL=<murel> -DPREFS=<scratch store> -P CheckTimings.cmake
function(clean)
  file(REMOVE ${PREFS} ${PREFS}-wal ${PREFS}-shm)
endfunction()
clean()
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen MUREL_AUDIO=loopback MUREL_PREFS=${PREFS}
                  ${MUREL} play --timings
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc TIMEOUT 120)
clean()
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "murel play --timings exited with ${rc}:\n${out}\n${err}")
endif()
message(STATUS "${out}")
set(number "([0-9]+\\.[0-9]+)")
string(REGEX MATCH "murel: timing main entered: ${number} ms" found "${out}")
if(NOT found)
  message(FATAL_ERROR "no line for main entered:\n${out}")
endif()
set(main ${CMAKE_MATCH_1})
foreach(mark IN ITEMS "first frame" "first interactive frame")
  string(REGEX MATCH "murel: timing ${mark}: ${number} ms \\(frame ([0-9]+)\\)" found "${out}")
  if(NOT found)
    message(FATAL_ERROR "no figure for the ${mark}:\n${out}")
  endif()
  string(REPLACE " " "_" key "${mark}")
  set(${key} ${CMAKE_MATCH_1})
endforeach()
if(NOT first_frame GREATER main OR first_interactive_frame LESS first_frame)
  message(FATAL_ERROR "main at ${main} ms, first frame at ${first_frame} ms and first interactive frame at "
                      "${first_interactive_frame} ms are out of order:\n${out}")
endif()
foreach(phase IN ITEMS "window set-up" "game world set-up" "host start" "audio set-up" "boot" "translation" "scene load"
                      "restores" "first frame's step and draw")
  string(REGEX MATCH "murel: timing ${phase}: ${number} to ${number} ms \\(${number} ms over ([0-9]+)\\)" found "${out}")
  if(NOT found)
    message(FATAL_ERROR "no figures for ${phase}:\n${out}")
  endif()
  set(start ${CMAKE_MATCH_1})
  set(end ${CMAKE_MATCH_2})
  set(total ${CMAKE_MATCH_3})
  # The host starts on a thread of its own beside the boot: it may still be starting at the first frame.
  set(late FALSE)
  if(NOT phase STREQUAL "host start" AND end GREATER first_frame)
    set(late TRUE)
  endif()
  if(NOT start GREATER 0 OR NOT end GREATER start OR NOT total GREATER 0 OR start LESS main OR late)
    message(FATAL_ERROR "${phase}: ${start} to ${end} ms (${total} ms) is not positive and ordered between main "
                        "(${main} ms) and the first frame (${first_frame} ms):\n${out}")
  endif()
endforeach()
