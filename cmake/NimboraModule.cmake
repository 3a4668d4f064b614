# A source folder is one static library: every .cpp/.h/.qrc under it, so adding a file
# needs no edit here.
function(nimbora_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(nimbora_${name} STATIC ${sources})
  target_include_directories(nimbora_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(nimbora_${name} PUBLIC ${M_DEPS})
endfunction()

# Each tst_*.cpp of a tests folder is one test program, linked with that folder's library.
function(nimbora_test_folder lib)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(src IN LISTS tests)
    get_filename_component(base ${src} NAME_WE)
    nimbora_add_test(${lib}_${base} SOURCES ${src} LIBS nimbora_${lib} ${F_LIBS})
  endforeach()
endfunction()
