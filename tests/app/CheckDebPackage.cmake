cmake_minimum_required(VERSION 3.25)
# Builds the Debian package from a built tree (cpack, as scripts/package.sh does), unpacks it
# into a temporary root and checks its file list and control fields.
# Usage: cmake -DBUILD_DIR=<build> -DWORK=<folder> -DVERSION=<x.y> -DAPP_ID=<id> -P CheckDebPackage.cmake
find_program(DPKG_DEB dpkg-deb)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(NOT DPKG_DEB OR NOT DPKG_SHLIBDEPS)
  message("SKIP: dpkg-deb or dpkg-shlibdeps missing (dpkg-dev)")
  return()
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/root)
execute_process(COMMAND ${CMAKE_COMMAND} -E chdir ${BUILD_DIR}
                        cpack -G DEB -B ${WORK} --config ${BUILD_DIR}/CPackConfig.cmake
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
set(deb ${WORK}/nimbora_${VERSION}_amd64.deb)
if(NOT rc EQUAL 0 OR NOT EXISTS ${deb})
  message(FATAL_ERROR "cpack made no ${deb}: ${out}")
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
    usr/lib/nimbora/browserengine.so usr/lib/nimbora/mediaplayer.so usr/lib/nimbora/pictureformats.so
    usr/share/applications/${APP_ID}.desktop
    usr/share/doc/nimbora/changelog.gz usr/share/doc/nimbora/copyright
    usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg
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
message("CheckDebPackage: ${deb}\n${control}")
