# Checks shared by the game's test scripts (run with cmake -P), which include() this file from
# beside them. Both are macros, so they read the script's own variables and a failure ends it.

# expect_exit_zero(<what>): after execute_process(... OUTPUT_VARIABLE out ERROR_VARIABLE err
# RESULT_VARIABLE rc), stops the script with <what>'s exit code and both outputs unless it was 0.
macro(expect_exit_zero what)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} exited with ${rc}:\n${out}\n${err}")
  endif()
endmacro()

# expect_match(<variable> <regex> <message>): stops the script with <message> unless the
# variable's value matches <regex>; the groups are left in CMAKE_MATCH_<n>.
macro(expect_match variable regex message)
  string(REGEX MATCH "${regex}" _matched "${${variable}}")
  if(NOT _matched)
    message(FATAL_ERROR "${message}")
  endif()
endmacro()
