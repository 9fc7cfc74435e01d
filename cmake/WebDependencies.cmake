# The libraries of the browser build, as the same imported targets the desktop build finds:
# - the compiled ones (SDL2, Bullet, FreeType, SQLite, libdeflate, PCRE2) from the prefixes that
#   scripts/web-deps fills with WebAssembly builds of Debian's sources (MUREL_WEB_PREFIXES);
# - the header-only ones from Debian's own packages (their headers, not /usr/include as a whole,
#   which holds the desktop's C library);
# - OpenAL and WebGL from emscripten itself.
set(MUREL_WEB_PREFIXES "" CACHE STRING "prefixes of the WebAssembly libraries (scripts/web-deps --print-prefixes)")
if(NOT MUREL_WEB_PREFIXES)
  message(FATAL_ERROR "MUREL_WEB_PREFIXES is empty: configure the browser build with make web")
endif()

# Debian's header-only libraries, linked one folder at a time into the build's own include folder.
set(web_include ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_include}/AL)
foreach(dir IN ITEMS fmt spdlog glm nlohmann utf8cpp CLI stb fast_float)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing: run scripts/bootstrap")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${web_include}/${dir} SYMBOLIC)
endforeach()
# OpenAL's headers from Debian, whose extension headers (types and constants only) build on them;
# emscripten's OpenAL has the same core calls, but no EFX and no loopback, which the audio device
# finds out at run time.
foreach(header IN ITEMS al.h alc.h alext.h efx.h)
  file(CREATE_LINK /usr/include/AL/${header} ${web_include}/AL/${header} SYMBOLIC)
endforeach()

function(web_header_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${web_include} ${web_include}/utf8cpp ${ARGN})
endfunction()
web_header_library(fmt::fmt)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
web_header_library(spdlog::spdlog)
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_FMT_EXTERNAL=1)
target_link_libraries(spdlog::spdlog INTERFACE fmt::fmt)
web_header_library(glm::glm)
web_header_library(FastFloat::fast_float)
web_header_library(utf8cpp)
web_header_library(nlohmann_json::nlohmann_json)
web_header_library(CLI11::CLI11)
web_header_library(PkgConfig::STB ${web_include}/stb)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# web_library(<target> <header below include/> <library>...): a WebAssembly build of
# scripts/web-deps; the header's folder is the target's include folder.
function(web_library target header)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(found_include "")
  foreach(prefix IN LISTS MUREL_WEB_PREFIXES)
    if(EXISTS ${prefix}/include/${header})
      get_filename_component(found_include ${prefix}/include/${header} DIRECTORY)
    endif()
  endforeach()
  if(NOT found_include)
    message(FATAL_ERROR "no prefix of MUREL_WEB_PREFIXES has include/${header}: run scripts/web-deps")
  endif()
  target_include_directories(${target} SYSTEM INTERFACE ${found_include})
  foreach(lib IN LISTS ARGN)
    unset(lib_file CACHE)
    find_library(lib_file NAMES ${lib} PATHS ${MUREL_WEB_PREFIXES} PATH_SUFFIXES lib
                 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
    if(NOT lib_file)
      message(FATAL_ERROR "lib${lib}.a is in no prefix of MUREL_WEB_PREFIXES: run scripts/web-deps")
    endif()
    target_link_libraries(${target} INTERFACE ${lib_file})
    unset(lib_file CACHE)
  endforeach()
endfunction()
web_library(PkgConfig::SDL2 SDL2/SDL.h SDL2)
web_library(PkgConfig::BULLET bullet/btBulletDynamicsCommon.h BulletSoftBody BulletDynamics BulletCollision LinearMath)
web_library(Freetype::Freetype freetype2/ft2build.h freetype)
web_library(SQLite::SQLite3 sqlite3.h sqlite3)
web_library(PkgConfig::DEFLATE libdeflate.h deflate)
web_library(PkgConfig::PCRE2 pcre2.h pcre2-8)
target_compile_definitions(PkgConfig::PCRE2 INTERFACE PCRE2_STATIC=1)

# emscripten's own OpenAL, on Web Audio.
add_library(OpenAL::OpenAL INTERFACE IMPORTED GLOBAL)
target_link_options(OpenAL::OpenAL INTERFACE -lopenal)
# WebGL2 through the OpenGL ES 3.0 path; the renderer's loader header is answered by emscripten's
# ES 3.0 headers (web/include/epoxy).
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
target_include_directories(PkgConfig::EPOXY SYSTEM INTERFACE ${PROJECT_SOURCE_DIR}/web/include)
target_link_options(PkgConfig::EPOXY INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# Exceptions are part of the porting layer's error handling: catch them in WebAssembly too.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
