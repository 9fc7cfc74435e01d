# cmake -DMUREL=PROGRAM -DLINES=FILE -DPREFS=FILE -P HostStdin.cmake
# murel play --host-stdin with FILE as its standard input: every line reaches the game's command
# interpreter (a CR before the line break is dropped, the last line needs no line break), and a
# bad line is reported as the host's would be.
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen MUREL_AUDIO=loopback MUREL_PREFS=${PREFS}
                        ${MUREL} play --frames 5 --host-stdin
                INPUT_FILE ${LINES} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "murel play --host-stdin exited ${rc}:\n${all}")
endif()
foreach(expected IN ITEMS "Current Platform:Oppo" "Invalid token : Reward maybe" "eye-rest reminder on")
  string(FIND "${all}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the output lacks '${expected}':\n${all}")
  endif()
endforeach()
# The last line, "EyePanel" without its line break, reads the switch back.
if(NOT all MATCHES "eye-rest reminder on\n(AdComponent[^\n]*\n)*True\n")
  message(FATAL_ERROR "the last line (without a line break) did not arrive:\n${all}")
endif()
