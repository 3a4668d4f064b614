# Two things that keep the build from compiling the same thing twice.
#
# The compiler cache, when installed (scripts/install-deps.sh installs it): a clean build of
# sources compiled once before, in this clone or another, compiles nothing again. Paths are
# made relative to the source folder and the working folder is left out of the key, so two
# clones share their entries (a cached object's debug info then names the first clone's
# build folder). The precompiled header needs the sloppiness.
find_program(NIMBORA_CCACHE ccache)
if(NIMBORA_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=true
               CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${NIMBORA_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
endif()

# One precompiled header of the Qt headers nearly every file above pictures/ includes (all of
# QtCore, which every test includes through QtTest, and the common widgets), built once and
# reused by the libraries and tests compiled with the same flags. Without it a test file spends
# most of its time reading Qt again. metafile/ and pictures/ keep to QtCore and QtGui, so they
# are compiled without it; so are the plugins (other flags) and the fuzz build.
option(NIMBORA_PCH "Compile with one shared precompiled header of the Qt headers" ON)
if(NIMBORA_PCH AND NOT NIMBORA_BUILD_FUZZ)
  add_library(nimbora_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/PrecompiledQt.cpp)
  # The same Qt modules as the libraries that reuse it, so their definitions match.
  target_link_libraries(nimbora_pch PRIVATE Qt6::Widgets Qt6::PrintSupport Qt6::Svg)
  target_precompile_headers(nimbora_pch PRIVATE
    <QtCore/QtCore>
    <QtGui/QAction> <QtGui/QImage> <QtGui/QPainter>
    <QtWidgets/QApplication> <QtWidgets/QFrame> <QtWidgets/QLabel> <QtWidgets/QLineEdit>
    <QtWidgets/QMenu> <QtWidgets/QPushButton> <QtWidgets/QScrollBar> <QtWidgets/QWidget>)
endif()

# Compiles `target` with the shared precompiled header, when there is one. A header the
# compiler refuses is a warning, so the test build (-Werror) stops rather than quietly
# compiling without it.
function(nimbora_use_pch target)
  if(TARGET nimbora_pch)
    target_precompile_headers(${target} REUSE_FROM nimbora_pch)
    target_compile_options(${target} PRIVATE -Winvalid-pch)
  endif()
endfunction()
