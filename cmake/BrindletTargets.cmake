# Every library takes the sources of its folder tree, so adding a file needs no CMake edit.
function(brindlet_add_library name dir)
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
        ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
    add_library(${name} STATIC ${_sources})
    target_include_directories(${name} PUBLIC ${dir})
endfunction()

# One QtTest executable per folder of tests/: tests/core/Settings -> tst_core_settings.
# Each test source registers its test classes with BRINDLET_TEST, and one main runs them all.
function(brindlet_add_test_folder folder)
    cmake_parse_arguments(T "X11" "" "LIBS;LABELS" ${ARGN})
    file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    if(NOT _sources)
        return()
    endif()
    string(REPLACE "/" "_" _name "${folder}")
    string(TOLOWER "tst_${_name}" _name)
    add_executable(${_name} ${_sources} ${CMAKE_SOURCE_DIR}/tests/TestMain.cpp)
    target_include_directories(${_name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
    target_link_libraries(${_name} PRIVATE Qt6::Test Qt6::Widgets ${T_LIBS})
    target_compile_definitions(${_name} PRIVATE BRINDLET_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
        BRINDLET_ARTIFACTS_DIR="${CMAKE_BINARY_DIR}/artifacts")
    add_test(NAME ${_name} COMMAND ${_name})
    set(_env "QT_QPA_PLATFORM=offscreen")
    set(_labels ${T_LABELS})
    if(T_X11)
        set(_env "")
        list(APPEND _labels x11)
    endif()
    set_tests_properties(${_name} PROPERTIES ENVIRONMENT "${_env}" LABELS "${_labels}" TIMEOUT 300)
endfunction()
