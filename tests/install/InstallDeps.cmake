# Runs scripts/install-deps on a machine where it has run before, with apt-get and sudo replaced
# by stand-ins that only record their call: a second run asks for nothing. A name that dpkg never
# reports as installed (a virtual package) would send every build to apt-get. OUT: where each run
# makes a folder of its own.
include(${CMAKE_CURRENT_LIST_DIR}/RunFolder.cmake)
brindlet_run_folder(${OUT} _out)
file(MAKE_DIRECTORY "${_out}/bin")
foreach(_tool apt-get sudo)
    file(WRITE "${_out}/bin/${_tool}" "#!/bin/sh\necho \"${_tool} $*\" >> \"${_out}/calls\"\nexit 1\n")
    file(CHMOD "${_out}/bin/${_tool}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${_out}/bin:$ENV{PATH}" bash "${SOURCE_DIR}/scripts/install-deps"
    RESULT_VARIABLE _result)
if(EXISTS "${_out}/calls")
    file(READ "${_out}/calls" _calls)
    message(FATAL_ERROR "install-deps ran the package tools again: ${_calls}")
endif()
if(NOT _result EQUAL 0)
    message(FATAL_ERROR "install-deps failed: ${_result}")
endif()
file(REMOVE_RECURSE "${_out}")
