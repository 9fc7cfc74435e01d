# murel_module(<target> [DEPS <libs>...])
# Builds every .cpp of the calling folder (recursively) into one static library.
# Headers are included from the repository root: #include "engine/core/GameObject.h".
function(murel_module target)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${M_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
endfunction()

# The temporary folder of every test program (its TMPDIR); tests/CMakeLists.txt empties it before
# the run and fails the run if anything is left in it afterwards.
set(MUREL_TEST_TMPDIR ${CMAKE_BINARY_DIR}/test-tmp)

# murel_test(<name> [DEPS <libs>...])
# One GoogleTest executable from every .cpp of the calling folder, registered with CTest.
function(murel_test name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE murel_test_support ${T_DEPS} GTest::gtest GTest::gmock)
  # Tests read the build's resource folder: the assets plus the sounds and textures made in code.
  add_dependencies(${name} murel_assets murel_sounds murel_textures)
  add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
  set_tests_properties(${name} PROPERTIES
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    ENVIRONMENT "MUREL_SOURCE_DIR=${PROJECT_SOURCE_DIR};MUREL_ASSETS=${CMAKE_BINARY_DIR}/assets;MUREL_AUDIO=loopback;MUREL_HOST_CLASSPATH=${CMAKE_BINARY_DIR}/host-java/murel-host.jar;TMPDIR=${MUREL_TEST_TMPDIR}"
    FIXTURES_REQUIRED murel_test_tmpdir
    TIMEOUT 300)
endfunction()
