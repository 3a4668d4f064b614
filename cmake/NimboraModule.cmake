include(GNUInstallDirs)
# The plugins are the program's private libraries: kept, as Debian keeps those, in a folder of
# the multiarch library folder (/usr/lib/x86_64-linux-gnu/nimbora), which the linker does not
# search, so the package needs no ldconfig. The same for every prefix, so the package built
# from any build tree has one layout.
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(NIMBORA_PLUGIN_INSTALL_DIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/nimbora)
else()
  set(NIMBORA_PLUGIN_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/nimbora)
endif()

# Where the program finds its plugins (nimbora_plugin): lib/<multiarch>/nimbora as seen from the
# program's folder, installed or built (the build tree keeps the same layout, the program in app/).
file(RELATIVE_PATH NIMBORA_PLUGIN_FROM_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}
     ${CMAKE_INSTALL_PREFIX}/${NIMBORA_PLUGIN_INSTALL_DIR})
get_filename_component(NIMBORA_PLUGIN_BUILD_DIR ${PROJECT_BINARY_DIR}/app/${NIMBORA_PLUGIN_FROM_PROGRAM} ABSOLUTE)

# A source folder is one static library: every .cpp/.h/.qrc under it, so adding a file
# needs no edit here. A subfolder named in PLUGINS is left out: it is a plugin of its own.
function(nimbora_module name)
  cmake_parse_arguments(M "" "" "DEPS;PLUGINS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(plugin IN LISTS M_PLUGINS)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${plugin}/")
  endforeach()
  add_library(nimbora_${name} STATIC ${sources})
  target_include_directories(nimbora_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(nimbora_${name} PUBLIC ${M_DEPS})
  if(NOT name MATCHES "^(metafile|pictures)$")
    nimbora_use_pch(nimbora_${name})
  endif()
endfunction()

# A feature's part that links a heavy library (the web engine, the media framework) is a plugin
# opened on first use, so the program does not load that library at start-up: <name>.so in
# lib/<multiarch>/nimbora. Its root is the folder's *Module.cpp; the rest is also the static
# library nimbora_<name>, which tests may link directly. The plugin links nothing of ours but headers.
function(nimbora_plugin name folder)
  cmake_parse_arguments(P "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
  set(roots ${sources})
  list(FILTER roots INCLUDE REGEX "Module\\.(cpp|h)$")
  list(FILTER sources EXCLUDE REGEX "Module\\.(cpp|h)$")
  add_library(nimbora_${name} STATIC ${sources})
  set_target_properties(nimbora_${name} PROPERTIES POSITION_INDEPENDENT_CODE ON
                                                   CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(nimbora_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(nimbora_${name} PUBLIC nimbora_contracts ${P_DEPS})

  add_library(${name} MODULE ${roots})
  target_link_libraries(${name} PRIVATE nimbora_${name})
  # Only the plugin's entry points are exported; anything of ours it needs beyond headers is a
  # link error here, not a failure when the module is opened (a sanitizer build leaves its
  # runtime to the program, so it cannot check this).
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${NIMBORA_PLUGIN_BUILD_DIR}
                                           CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(NOT NIMBORA_BUILD_FUZZ)
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
  install(TARGETS ${name} LIBRARY DESTINATION ${NIMBORA_PLUGIN_INSTALL_DIR})
  set_property(GLOBAL APPEND PROPERTY NIMBORA_PLUGINS ${name})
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
