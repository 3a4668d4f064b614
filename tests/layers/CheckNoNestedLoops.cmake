cmake_minimum_required(VERSION 3.25)
# Fails when code under src/ runs window events from inside a command: the window's thread
# answers by returning to its event loop, and work that takes long runs on the picture pool.
# Modal windows (their own exec loop, as a dialog's) are the one nested loop left.
# Usage: cmake -DROOT=<source tree> -P CheckNoNestedLoops.cmake
if(NOT ROOT)
  message(FATAL_ERROR "CheckNoNestedLoops: pass -DROOT=<source tree>")
endif()
file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/src/*.h ${ROOT}/src/*.cpp)
set(broken 0)
foreach(file IN LISTS files)
  file(STRINGS ${ROOT}/${file} hits REGEX "processEvents|sendPostedEvents")
  foreach(line IN LISTS hits)
    message("${file}: ${line}")
    set(broken 1)
  endforeach()
endforeach()
if(broken)
  message(FATAL_ERROR "CheckNoNestedLoops: window events run from inside a command")
endif()
message("CheckNoNestedLoops: no nested event loops under src/")
