# cmake -DBUILD=DIR -DWORK=DIR -DAPP_ID=ID -DVERSION=X.Y.Z -P CheckInstalled.cmake
# Installs the build into WORK/first, moves the prefix to WORK/moved and checks the install from
# there, run from WORK/elsewhere with none of the build's environment.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${WORK}/first
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}): ${err}")
endif()
file(RENAME ${WORK}/first ${WORK}/moved)
set(P ${WORK}/moved)

foreach(f IN ITEMS bin/murel bin/murel-tool share/murel/assets/Scenes/BuildList.json
                   share/murel/assets/Resources/CompressionAssetDB.asset share/murel/fonts/wqy-microhei.ttc
                   share/murel/fonts/wqy-microhei.LICENSE share/applications/${APP_ID}.desktop
                   share/metainfo/${APP_ID}.metainfo.xml share/icons/hicolor/48x48/apps/${APP_ID}.png
                   share/icons/hicolor/256x256/apps/${APP_ID}.png share/man/man6/murel.6.gz share/man/man1/murel-tool.1.gz
                   share/doc/murel/LICENSE share/doc/murel/CHANGELOG.md)
  if(NOT EXISTS ${P}/${f})
    message(FATAL_ERROR "the install lacks ${f}")
  endif()
endforeach()
if(EXISTS ${P}/share/murel/assets/Tests)
  message(FATAL_ERROR "the install holds the test fixtures (share/murel/assets/Tests)")
endif()

# Runs PROGRAM ARGS... from WORK/elsewhere without the build's variables; fails unless it exits 0
# and its output matches EXPECT.
function(run_installed expect)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=MUREL_ASSETS --unset=MUREL_HOST_CLASSPATH --unset=MUREL_FONT
                          MUREL_PREFS=${WORK}/prefs.db MUREL_AUDIO=loopback ${ARGN}
                  WORKING_DIRECTORY ${WORK}/elsewhere RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "${expect}")
    message(FATAL_ERROR "${ARGN} exited ${rc}, expected output matching '${expect}'\n${out}\n${err}")
  endif()
  message(STATUS "${ARGN}: ok")
endfunction()
run_installed("^murel ${VERSION}\n$" ${P}/bin/murel --version)
run_installed("^murel-tool ${VERSION}\n$" ${P}/bin/murel-tool --version)
run_installed("Usage: murel-tool .*Subcommands:.*store.*save.*asset.*Exit codes: 0 done" ${P}/bin/murel-tool --help)
run_installed("the story was finished to the disrupt ending" ${P}/bin/murel autoplay)
run_installed("finishedTheGame = true" ${P}/bin/murel-tool save --prefs ${WORK}/prefs.db show)

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(NOT DESKTOP_FILE_VALIDATE)
  message(FATAL_ERROR "desktop-file-validate is missing (Debian package desktop-file-utils; scripts/bootstrap installs it)")
endif()
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${P}/share/applications/${APP_ID}.desktop
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "the desktop entry does not validate:\n${out}${err}")
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${P}/share/metainfo/${APP_ID}.metainfo.xml
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the AppStream file does not validate:\n${out}${err}")
  endif()
else()
  message(STATUS "appstreamcli is not installed: the AppStream file is not validated")
endif()
find_program(MAN man)
if(NOT MAN)
  message(FATAL_ERROR "man is missing (Debian package man-db; scripts/bootstrap installs it)")
endif()
foreach(page IN ITEMS man6/murel.6 man1/murel-tool.1)
  # Installed compressed only, and really gzip (its magic bytes), not a page merely named .gz.
  if(EXISTS ${P}/share/man/${page})
    message(FATAL_ERROR "the manual page ${page} is installed uncompressed")
  endif()
  set(page ${page}.gz)
  file(READ ${P}/share/man/${page} magic LIMIT 2 HEX)
  if(NOT magic STREQUAL "1f8b")
    message(FATAL_ERROR "the manual page ${page} is not gzipped")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=100 ${MAN} --warnings -l ${P}/share/man/${page}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT out MATCHES "EXIT STATUS")
    message(FATAL_ERROR "the manual page ${page} does not format cleanly (${rc}):\n${err}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
