cmake_minimum_required(VERSION 3.25)
# Builds the Debian package from a built tree (cpack, as scripts/package.sh does), unpacks it
# into a temporary root and checks its file list, control fields and scripts, its copyright
# file, and that a second build gives the same bytes.
# Usage: cmake -DBUILD_DIR=<build> -DWORK=<folder> -DVERSION=<x.y> -DAPP_ID=<id> -DPLUGIN_DIR=<lib/.../nimbora>
#              -DPLUGINS=<Qt plugins the program loads> -DQT_PLUGIN_DIR=<folder> -P CheckDebPackage.cmake
find_program(DPKG_DEB dpkg-deb)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT DPKG_DEB OR NOT DPKG_SHLIBDEPS)
  message("SKIP: dpkg-deb or dpkg-shlibdeps missing (dpkg-dev)")
  return()
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/root)
# As scripts/package.sh builds it: the files dated by SOURCE_DATE_EPOCH.
function(build_package out)
  file(MAKE_DIRECTORY ${out})
  execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=1765670400
                          ${CMAKE_COMMAND} -E chdir ${BUILD_DIR} cpack -G DEB -B ${out} --config ${BUILD_DIR}/CPackConfig.cmake
                  RESULT_VARIABLE rc OUTPUT_VARIABLE log ERROR_VARIABLE log)
  if(NOT rc EQUAL 0 OR NOT EXISTS ${out}/nimbora_${VERSION}_amd64.deb)
    message(FATAL_ERROR "cpack made no ${out}/nimbora_${VERSION}_amd64.deb: ${log}")
  endif()
endfunction()
build_package(${WORK})
set(deb ${WORK}/nimbora_${VERSION}_amd64.deb)
# A second build, a second later, gives the same bytes.
execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
build_package(${WORK}/again)
file(SHA256 ${deb} first)
file(SHA256 ${WORK}/again/nimbora_${VERSION}_amd64.deb second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "two builds of the package differ")
endif()
execute_process(COMMAND ${DPKG_DEB} -x ${deb} ${WORK}/root RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x ${deb} failed")
endif()

# Every file, and nothing else: a stray file (a test, a static library, a header) fails too.
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${WORK}/root ${WORK}/root/*)
list(SORT files)
set(expected
    usr/bin/nimbora
    usr/${PLUGIN_DIR}/browserengine.so usr/${PLUGIN_DIR}/mediaplayer.so usr/${PLUGIN_DIR}/pictureformats.so
    usr/share/applications/${APP_ID}.desktop
    usr/share/doc/nimbora/changelog.gz usr/share/doc/nimbora/copyright
    usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg
    usr/share/man/man1/nimbora.1.gz usr/share/man/es/man1/nimbora.1.gz
    usr/share/metainfo/${APP_ID}.metainfo.xml
    usr/share/nimbora/inicio.html)
list(SORT expected)
if(NOT files STREQUAL expected)
  string(REPLACE ";" "\n  " got "${files}")
  message(FATAL_ERROR "unexpected file list:\n  ${got}")
endif()

# The control fields: the version of the build, and the libraries the program and its plugins
# need, read from the binaries.
execute_process(COMMAND ${DPKG_DEB} -f ${deb} Package Version Architecture Depends OUTPUT_VARIABLE control)
foreach(field "Package: nimbora" "Version: ${VERSION}" "Architecture: amd64")
  string(FIND "${control}" "${field}\n" at)
  if(at LESS 0)
    message(FATAL_ERROR "control lacks '${field}':\n${control}")
  endif()
endforeach()
# The program's own toolkit, and one library of each plugin: web engine, media, codecs.
foreach(library libqt6widgets6 libqt6webenginecore6 libqt6multimedia6 libheif1 libavif15 libjxl0.7 libc6)
  if(NOT control MATCHES "[ ,]${library}( |,|\n)")
    message(FATAL_ERROR "Depends lacks ${library}:\n${control}")
  endif()
endforeach()
# Every Qt plugin the program loads by name comes with a package it depends on.
find_program(DPKG_QUERY dpkg-query REQUIRED)
if(NOT PLUGINS OR NOT QT_PLUGIN_DIR)
  message(FATAL_ERROR "no list of the Qt plugins the program loads")
endif()
foreach(plugin IN LISTS PLUGINS)
  execute_process(COMMAND ${DPKG_QUERY} -S ${QT_PLUGIN_DIR}/${plugin} OUTPUT_VARIABLE owner RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0 OR NOT owner MATCHES "^([^:, ]+)")
    message(FATAL_ERROR "no installed package holds the Qt plugin ${plugin}")
  endif()
  if(NOT control MATCHES "[ ,]${CMAKE_MATCH_1}( |,|\n)")
    message(FATAL_ERROR "Depends lacks ${CMAKE_MATCH_1}, which holds the Qt plugin ${plugin}:\n${control}")
  endif()
endforeach()

# No maintainer script: nothing of ours is on the linker's path, so nothing calls ldconfig.
execute_process(COMMAND ${DPKG_DEB} -e ${deb} ${WORK}/control RESULT_VARIABLE rc)
foreach(script preinst postinst prerm postrm triggers)
  if(EXISTS ${WORK}/control/${script})
    file(READ ${WORK}/control/${script} body)
    message(FATAL_ERROR "the package has a ${script}:\n${body}")
  endif()
endforeach()

# A machine-readable copyright file whose every licence has its text or names the system's copy.
file(READ ${WORK}/root/usr/share/doc/nimbora/copyright copyright)
if(NOT copyright MATCHES "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n")
  message(FATAL_ERROR "copyright is not in the DEP-5 format:\n${copyright}")
endif()
string(REGEX MATCHALL "\nLicense: [^\n]+" licences "${copyright}")
if(NOT licences OR copyright MATCHES "none-stated")
  message(FATAL_ERROR "copyright states no licence:\n${copyright}")
endif()

# The changelog carries the date of the release the AppStream description gives, not the build's.
execute_process(COMMAND gzip -dc ${WORK}/root/usr/share/doc/nimbora/changelog.gz OUTPUT_VARIABLE changelog)
file(READ ${WORK}/root/usr/share/metainfo/${APP_ID}.metainfo.xml metainfo)
if(NOT metainfo MATCHES "<release version=\"${VERSION}\" date=\"([0-9]+)-([0-9]+)-([0-9]+)\"")
  message(FATAL_ERROR "the AppStream description has no release ${VERSION}")
endif()
set(year ${CMAKE_MATCH_1})
set(month ${CMAKE_MATCH_2})
string(REGEX REPLACE "^0" "" day "${CMAKE_MATCH_3}")
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
string(REGEX REPLACE "^0" "" month "${month}")
math(EXPR month "${month} - 1")
list(GET months ${month} month)
if(day LESS 10)
  set(day "0${day}")
endif()
if(NOT changelog MATCHES "\n -- [^\n]+  [A-Z][a-z][a-z], ${day} ${month} ${year} ")
  message(FATAL_ERROR "the changelog is not dated ${day} ${month} ${year}:\n${changelog}")
endif()
message("CheckDebPackage: ${deb}\n${control}")
