# Build speed: every library and test program is compiled in batches of its
# sources (unity build), so the Qt, standard and GoogleTest headers are read
# once per batch rather than once per file. -DTARVO_UNITY=OFF builds file by
# file, to check that a file includes what it uses.
#
# Precompiled headers of those headers (one per kind of target: logic
# libraries, window libraries, test programs) are there behind TARVO_PCH, off:
# on top of the batches they save little or nothing, since loading a header
# of 160-250 MB costs each batch about what reading the headers costs it.
option(TARVO_UNITY "Compile the sources of each target in batches" ON)
option(TARVO_PCH "Precompile the common Qt, standard and GoogleTest headers" OFF)
# Sources per batch: larger batches read the headers fewer times but take
# more memory per compiler process (a batch of 8 takes under 0.5 GiB).
set(TARVO_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")

set(TARVO_PCH_LOGICA
    <algorithm> <array> <cmath> <cstdint> <functional> <map> <memory>
    <optional> <string> <vector>
    <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QHash> <QList> <QString>
    <QStringList>)
set(TARVO_PCH_FINESTRE ${TARVO_PCH_LOGICA}
    <QAction> <QApplication> <QButtonGroup> <QCheckBox> <QComboBox> <QDialog>
    <QEvent> <QFont> <QGridLayout> <QHBoxLayout> <QKeyEvent> <QLabel>
    <QLineEdit> <QListWidget> <QPointer> <QPushButton> <QRadioButton> <QTimer>
    <QVBoxLayout> <QWidget>)
set(TARVO_PCH_TEST ${TARVO_PCH_FINESTRE} <gtest/gtest.h> <gmock/gmock.h>)

# The targets that build the shared precompiled headers. A target reuses the
# one of its kind, so it must be compiled with the same options: each kind's
# host links what the targets of that kind link that changes compile options.
if(TARVO_PCH)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-fpch-preprocess)  # so ccache caches the batches that load one
  endif()
  set(_pch_src ${CMAKE_BINARY_DIR}/tarvo_pch.cpp)
  file(CONFIGURE OUTPUT ${_pch_src} CONTENT "// Host of a shared precompiled header.\n")
  add_library(tarvo_pch_logica STATIC ${_pch_src})
  target_link_libraries(tarvo_pch_logica PRIVATE Qt6::Core)
  target_precompile_headers(tarvo_pch_logica PRIVATE ${TARVO_PCH_LOGICA})
  add_library(tarvo_pch_finestre STATIC ${_pch_src})
  target_link_libraries(tarvo_pch_finestre PRIVATE Qt6::Widgets)
  target_precompile_headers(tarvo_pch_finestre PRIVATE ${TARVO_PCH_FINESTRE})
  add_library(tarvo_pch_test STATIC ${_pch_src})
  target_link_libraries(tarvo_pch_test PRIVATE Qt6::Widgets GTest::gtest GTest::gmock)
  target_precompile_headers(tarvo_pch_test PRIVATE ${TARVO_PCH_TEST})
endif()

# tarvo_speed(TARGET KIND): unity batches and, when on, the shared
# precompiled header of KIND (logica, finestre or test) for TARGET.
function(tarvo_speed name kind)
  if(TARVO_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON
                          UNITY_BUILD_BATCH_SIZE ${TARVO_UNITY_BATCH})
  endif()
  if(TARVO_PCH)
    target_precompile_headers(${name} REUSE_FROM tarvo_pch_${kind})
    # moc's file is mostly empty: loading the header would cost more than it.
    set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
                                PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# tarvo_library(NAME [QT] DEPS ...): a static library of every .cpp/.h in the
# calling folder. Headers are included from src/ ("core/base/globali.h").
# Libraries that link Qt Widgets are window libraries, the others logic.
function(tarvo_library name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_DEPS})
  if("Qt6::Widgets" IN_LIST A_DEPS)
    tarvo_speed(${name} finestre)
  else()
    tarvo_speed(${name} logica)
  endif()
endfunction()

# tarvo_tests(NAME DEPS ...): one GoogleTest program of every .cpp in the
# calling folder, run by ctest test by test. The shared main starts a
# QApplication on the offscreen platform.
function(tarvo_tests name)
  cmake_parse_arguments(A "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_DEPS} tarvo_testsupport GTest::gtest GTest::gmock)
  tarvo_speed(${name} test)
  set_property(GLOBAL APPEND PROPERTY TARVO_PROGRAMMI_TEST ${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()
