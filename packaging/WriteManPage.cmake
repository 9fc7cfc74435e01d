# cmake -DPROGRAM=murel -DOUT=murel.6 -DGZIP=gzip -P WriteManPage.cmake: the program's --man-page
# into OUT, and OUT.gz for the install (manual pages are installed compressed; -n leaves the
# name and time out of the header, so the same page always packs to the same bytes).
execute_process(COMMAND ${PROGRAM} --man-page OUTPUT_FILE ${OUT}.new RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUT}.new)
  message(FATAL_ERROR "${PROGRAM} --man-page failed (${rc}): ${err}")
endif()
file(RENAME ${OUT}.new ${OUT})
execute_process(COMMAND ${GZIP} -9 -n -c ${OUT} OUTPUT_FILE ${OUT}.gz.new RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  file(REMOVE ${OUT}.gz.new)
  message(FATAL_ERROR "gzip of ${OUT} failed (${rc}): ${err}")
endif()
file(RENAME ${OUT}.gz.new ${OUT}.gz)
