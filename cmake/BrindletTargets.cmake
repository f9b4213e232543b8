# Precompiled headers: the Qt and standard headers that most files include, compiled once per
# library (and once per kind of test) instead of once per file. A file still includes what it
# uses; building with BRINDLET_PCH=OFF checks that it does.
option(BRINDLET_PCH "Precompile the headers that most files include" ON)
set(BRINDLET_PCH_CORE
    <QByteArray> <QCoreApplication> <QDateTime> <QFuture> <QHash> <QList> <QMap> <QObject> <QPointer>
    <QSet> <QString> <QStringList> <QVariant>
    <algorithm> <cmath> <expected> <functional> <memory> <optional> <utility> <vector>)
set(BRINDLET_PCH_WIDGETS
    <QAction> <QApplication> <QEvent> <QKeyEvent> <QMenu> <QMouseEvent> <QPainter> <QWidget>)
set(BRINDLET_PCH_TESTS <QSignalSpy> <QTemporaryDir> <QTest>)

# A library of src/; SOURCES are relative to its folder.
# WIDGETS: the library draws with QtWidgets, so its precompiled header holds their headers too.
function(brindlet_add_library name)
    cmake_parse_arguments(L "WIDGETS" "" "SOURCES" ${ARGN})
    add_library(${name} STATIC ${L_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    # What lupdate reads for the translations.
    list(TRANSFORM L_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    set_property(GLOBAL APPEND PROPERTY BRINDLET_TRANSLATABLE ${L_SOURCES})
    if(BRINDLET_PCH)
        if(L_WIDGETS)
            target_precompile_headers(${name} PRIVATE ${BRINDLET_PCH_CORE} ${BRINDLET_PCH_WIDGETS})
        else()
            target_precompile_headers(${name} PRIVATE ${BRINDLET_PCH_CORE})
        endif()
    endif()
endfunction()

# A program that loads our modules at run time (app/Web/WebEngineLoader, app/Files/PdfPages,
# app/Calendar/LoadedCalendarSource): a module links none of our libraries and finds what it uses of them in the
# program, so the program exports those symbols and holds every object of the application and
# platform libraries, used by itself or not. (Not of the core library: brindlet-test replaces its
# build configuration with its own.) Only what the modules use is exported: the whole symbol table
# would take over a megabyte of every running program, and the loader would bind the libraries'
# own template copies to the program's.
function(brindlet_export_to_modules target)
    set(_imports ${CMAKE_BINARY_DIR}/module-imports.list)
    if(NOT TARGET BrindletModuleImports)
        add_custom_command(OUTPUT ${_imports}
            COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DOUTPUT=${_imports}
                "-DMODULES=$<TARGET_FILE:BrindletWeb>|$<TARGET_FILE:BrindletPdf>|$<TARGET_FILE:BrindletCalendarStore>"
                -P ${PROJECT_SOURCE_DIR}/cmake/ModuleImports.cmake
            DEPENDS BrindletWeb BrindletPdf BrindletCalendarStore ${PROJECT_SOURCE_DIR}/cmake/ModuleImports.cmake
            COMMENT "Listing what the modules take from the program" VERBATIM)
        add_custom_target(BrindletModuleImports DEPENDS ${_imports})
    endif()
    target_link_options(${target} PRIVATE LINKER:--whole-archive $<TARGET_FILE:BrindletApp>
        $<TARGET_FILE:BrindletPlatform> LINKER:--no-whole-archive LINKER:--dynamic-list=${_imports})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${_imports})
    add_dependencies(${target} BrindletModuleImports)
endfunction()

# One QtTest executable per folder of tests/: tests/core/Settings -> tst_core_settings; SOURCES are
# relative to the folder.
# LAUNCHER runs the test through another command (a private session bus, say). X11 tests need the
# X server of the suite; OWN_X11 ones get one of their own from their launcher.
# Each test source registers its test classes with BRINDLET_TEST, and one main runs them all.
function(brindlet_add_test_folder folder)
    cmake_parse_arguments(T "X11;OWN_X11" "" "SOURCES;LIBS;LABELS;LAUNCHER" ${ARGN})
    list(TRANSFORM T_SOURCES PREPEND ${folder}/ OUTPUT_VARIABLE _sources)
    string(REPLACE "/" "_" _name "${folder}")
    string(TOLOWER "tst_${_name}" _name)
    if(NOT TARGET BrindletTestMain)
        add_library(BrindletTestMain OBJECT ${CMAKE_SOURCE_DIR}/tests/TestMain.cpp)
        target_link_libraries(BrindletTestMain PRIVATE Qt6::Test Qt6::Widgets)
        target_compile_definitions(BrindletTestMain PRIVATE
            BRINDLET_ARTIFACTS_DIR="${CMAKE_BINARY_DIR}/artifacts")
    endif()
    add_executable(${_name} ${_sources} $<TARGET_OBJECTS:BrindletTestMain>)
    target_include_directories(${_name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${_name} PRIVATE Qt6::Test Qt6::Widgets ${T_LIBS})
    target_compile_definitions(${_name} PRIVATE BRINDLET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    # Tests that link the same libraries compile with the same flags, so they share one precompiled
    # header: the first of them makes it.
    if(BRINDLET_PCH)
        string(MAKE_C_IDENTIFIER "BRINDLET_TEST_PCH_${T_LIBS}" _owner)
        get_property(_ownerTarget GLOBAL PROPERTY ${_owner})
        if(_ownerTarget)
            target_precompile_headers(${_name} REUSE_FROM ${_ownerTarget})
        else()
            target_precompile_headers(${_name} PRIVATE
                ${BRINDLET_PCH_CORE} ${BRINDLET_PCH_WIDGETS} ${BRINDLET_PCH_TESTS})
            set_property(GLOBAL PROPERTY ${_owner} ${_name})
        endif()
    endif()
    add_test(NAME ${_name} COMMAND ${T_LAUNCHER} $<TARGET_FILE:${_name}>)
    # Qt Test's own limit for one test function (five minutes unless told) grows with the build too.
    math(EXPR _functionTimeout "300000 * ${BRINDLET_SLOWDOWN}")
    set(_env "QTEST_FUNCTION_TIMEOUT=${_functionTimeout}" "QT_QPA_PLATFORM=offscreen")
    set(_labels ${T_LABELS})
    set(_serial OFF)
    if(T_X11 OR T_OWN_X11)
        list(REMOVE_ITEM _env "QT_QPA_PLATFORM=offscreen")
        list(APPEND _labels x11)
    endif()
    if(T_X11)
        # They share one X server and move its pointer and focus: one at a time. Tests whose launcher
        # gives them an X server of their own (OWN_X11) run beside the others.
        set(_serial ON)
    endif()
    math(EXPR _timeout "300 * ${BRINDLET_SLOWDOWN}")
    set_tests_properties(${_name} PROPERTIES ENVIRONMENT "${_env}" LABELS "${_labels}" TIMEOUT ${_timeout}
        RUN_SERIAL ${_serial})
endfunction()
