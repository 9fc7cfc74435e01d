# cmake -DPROGRAM=murel -DOUT=murel.6 -P WriteManPage.cmake: the program's --man-page into OUT.
execute_process(COMMAND ${PROGRAM} --man-page OUTPUT_FILE ${OUT}.new RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUT}.new)
  message(FATAL_ERROR "${PROGRAM} --man-page failed (${rc}): ${err}")
endif()
file(RENAME ${OUT}.new ${OUT})
