# cmake -DSOURCE=DIR -DWORK=DIR -DGENERATOR=NAME -P CheckWithoutTests.cmake
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK} -G ${GENERATOR} -DMUREL_BUILD_TESTS=OFF
                        -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring with MUREL_BUILD_TESTS=OFF and no GoogleTest failed:\n${out}\n${err}")
endif()
file(GLOB build_files ${WORK}/build.ninja ${WORK}/Makefile)
foreach(f IN LISTS build_files)
  file(STRINGS ${f} uses REGEX "libgtest|libbenchmark|gtest_main")
  if(uses)
    message(FATAL_ERROR "the build without tests still links GoogleTest or Google Benchmark: ${uses}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
