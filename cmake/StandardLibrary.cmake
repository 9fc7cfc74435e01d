# Which C++ standard library the compiler uses, and the C++ dependencies that follow from it.
#
# Debian's compiled C++ libraries (fmt, spdlog, GoogleTest, Google Benchmark) are built against
# libstdc++; their std::string and friends are not libc++'s, so a libc++ build cannot link them.
# Under libc++ fmt and spdlog are used header-only and GoogleTest is built from the source Debian
# ships (package googletest), with the same compiler and flags as the game. Libraries with a C
# interface (SDL, OpenAL, SQLite, ...) and Bullet, whose interface carries no standard-library
# types, are linked as usual.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("
#include <version>
#ifndef _LIBCPP_VERSION
#error not libc++
#endif
int main() { return 0; }" MUREL_LIBCXX)

# fast_float (header-only) reads numbers in engine/core/FloatText.cpp.
find_path(MUREL_FAST_FLOAT_INCLUDE fast_float/fast_float.h REQUIRED)
add_library(FastFloat::fast_float INTERFACE IMPORTED GLOBAL)
target_include_directories(FastFloat::fast_float INTERFACE ${MUREL_FAST_FLOAT_INCLUDE})

find_package(glm REQUIRED)
find_package(utf8cpp REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)

if(NOT MUREL_LIBCXX)
  find_package(fmt REQUIRED)
  find_package(spdlog REQUIRED)
  if(MUREL_BUILD_TESTS)
    find_package(GTest REQUIRED)
  endif()
  return()
endif()

message(STATUS "libc++: fmt and spdlog header-only, GoogleTest built from source")
if(MUREL_BUILD_TESTS AND MUREL_BENCH)
  message(FATAL_ERROR "Google Benchmark is only packaged for libstdc++: configure a libc++ build with -DMUREL_BENCH=OFF")
endif()

find_path(MUREL_FMT_INCLUDE fmt/format-inl.h REQUIRED)
add_library(fmt::fmt INTERFACE IMPORTED GLOBAL)
target_include_directories(fmt::fmt INTERFACE ${MUREL_FMT_INCLUDE})
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)

find_path(MUREL_SPDLOG_INCLUDE spdlog/logger-inl.h REQUIRED)
add_library(spdlog::spdlog INTERFACE IMPORTED GLOBAL)
target_include_directories(spdlog::spdlog INTERFACE ${MUREL_SPDLOG_INCLUDE})
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_FMT_EXTERNAL)
target_link_libraries(spdlog::spdlog INTERFACE fmt::fmt Threads::Threads)

if(NOT MUREL_BUILD_TESTS)
  return()
endif()
set(MUREL_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's source folder, built for libc++ builds")
if(NOT EXISTS ${MUREL_GTEST_SOURCE}/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest's source is missing at ${MUREL_GTEST_SOURCE} (Debian package googletest)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
# It defines the GTest::gtest, GTest::gtest_main and GTest::gmock targets the tests link.
add_subdirectory(${MUREL_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
