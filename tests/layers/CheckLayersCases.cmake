cmake_minimum_required(VERSION 3.25)
# Runs the layer check over small trees made here, one include each, and fails when the check
# lets a crossing through or refuses a lawful include.
# Usage: cmake -DCHECK=<CheckLayers.cmake> -DWORK=<scratch folder> -P CheckLayersCases.cmake
set(cases
  # file                 include                     expected
  "src/viewer/A.cpp|browse/B.h|fail"
  "src/viewer/A.cpp|shell/frmViewer.h|fail"
  "src/viewer/A.cpp|../browse/B.h|fail"
  "src/browse/A.h|<browser/B.h>|fail"
  "src/platform/A.cpp|contracts/C.h|fail"
  "src/pictures/A.cpp|platform/P.h|fail"
  "src/pictures/A.cpp|<QWidget>|fail"
  "src/pictures/A.cpp|<QtWidgets/QLabel>|fail"
  "src/metafile/A.cpp|pictures/P.h|fail"
  "src/pictures/A.cpp|metafile/M.h|pass"
  "src/pictures/A.cpp|<QImage>|pass"
  "src/platform/A.cpp|pictures/P.h|pass"
  "src/viewer/A.cpp|pictures/P.h|pass"
  "src/viewer/A.cpp|<QWidget>|pass"
  "src/platform/A.cpp|viewer/V.h|fail"
  "src/metafile/A.cpp|platform/P.h|fail"
  "src/contracts/A.h|viewer/V.h|fail"
  "src/contracts/A.h|shell/S.h|fail"
  "app/main.cpp|browser/B.h|fail"
  "src/viewer/A.cpp|viewer/B.h|pass"
  "src/viewer/A.cpp|platform/P.h|pass"
  "src/viewer/A.cpp|contracts/C.h|pass"
  "src/viewer/A.cpp|metafile/M.h|pass"
  "src/viewer/A.cpp|<QtCore/QString>|pass"
  "src/viewer/A.cpp|Local.h|pass"
  "src/platform/A.cpp|metafile/M.h|pass"
  "src/contracts/A.h|platform/P.h|pass"
  "src/shell/A.cpp|browser/B.h|pass"
  "app/main.cpp|shell/S.h|pass"
  "app/main.cpp|platform/P.h|pass"
)

set(failures 0)
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 file)
  list(GET fields 1 include)
  list(GET fields 2 expected)
  math(EXPR index "${index} + 1")
  set(root ${WORK}/case${index})
  file(REMOVE_RECURSE ${root})
  foreach(folder IN ITEMS metafile pictures platform contracts viewer browse browser shell)
    file(MAKE_DIRECTORY ${root}/src/${folder})
  endforeach()
  file(MAKE_DIRECTORY ${root}/app)
  if(NOT include MATCHES "^<")
    set(include "\"${include}\"")
  endif()
  get_filename_component(dir ${root}/${file} DIRECTORY)
  file(MAKE_DIRECTORY ${dir})
  file(WRITE ${root}/${file} "#pragma once\n#include ${include}\n")
  # A stand-in for Qt's widget headers, so the cases do not depend on where Qt is installed.
  file(WRITE ${root}/widgets/QWidget "")
  file(WRITE ${root}/widgets/QLabel "")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DWIDGETS_DIR=${root}/widgets -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0)
    set(got pass)
  else()
    set(got fail)
  endif()
  if(NOT got STREQUAL expected)
    message("${file} including ${include}: expected ${expected}, got ${got}\n${out}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layer cases went the wrong way")
endif()
