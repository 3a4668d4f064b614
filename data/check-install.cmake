# Installs into a fresh staging prefix and checks that every desktop file lands where the
# desktop looks for it.
file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${STAGE}
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install into ${STAGE} failed: ${rc}")
endif()
foreach(f bin/nimbora ${PLUGIN_DIR}/browserengine.so ${PLUGIN_DIR}/mediaplayer.so
          share/applications/${APP_ID}.desktop share/metainfo/${APP_ID}.metainfo.xml
          share/icons/hicolor/scalable/apps/${APP_ID}.svg share/nimbora/inicio.html)
  if(NOT EXISTS ${STAGE}/${f})
    message(FATAL_ERROR "missing after install: ${f}")
  endif()
endforeach()
file(STRINGS ${STAGE}/share/applications/${APP_ID}.desktop exec REGEX "^Exec=")
if(NOT exec STREQUAL "Exec=nimbora %f")
  message(FATAL_ERROR "unexpected launcher command: ${exec}")
endif()
