# Runs scripts/install-deps on a machine where it has run before, with apt-get and sudo replaced
# by stand-ins that only record their call: a second run asks for nothing. A name that dpkg never
# reports as installed (a virtual package) would send every build to apt-get.
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}/bin")
foreach(_tool apt-get sudo)
    file(WRITE "${OUT}/bin/${_tool}" "#!/bin/sh\necho \"${_tool} $*\" >> \"${OUT}/calls\"\nexit 1\n")
    file(CHMOD "${OUT}/bin/${_tool}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${OUT}/bin:$ENV{PATH}" bash "${SOURCE_DIR}/scripts/install-deps"
    RESULT_VARIABLE _result)
if(EXISTS "${OUT}/calls")
    file(READ "${OUT}/calls" _calls)
    message(FATAL_ERROR "install-deps ran the package tools again: ${_calls}")
endif()
if(NOT _result EQUAL 0)
    message(FATAL_ERROR "install-deps failed: ${_result}")
endif()
