# Installs the build as a package would (prefix /usr under a DESTDIR), checks that every file
# landed where the desktop looks for it, and validates the desktop entry and the AppStream
# metadata there. Run with -P; takes BUILD_DIR, STAGE (where each run makes a folder of its own), ID,
# VERSION, DESKTOP_FILE_VALIDATE, APPSTREAMCLI, WEB_MODULE, CALENDAR_MODULE and PDF_MODULE (the
# modules' paths under the prefix). A run that failed leaves its folder for a look.
foreach(_tool DESKTOP_FILE_VALIDATE APPSTREAMCLI)
    if(NOT EXISTS "${${_tool}}")
        message(FATAL_ERROR "${_tool} is missing (${${_tool}}): run scripts/install-deps")
    endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/RunFolder.cmake)
brindlet_run_folder(${STAGE} _stage)
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${_stage} ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
    RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
if(_result)
    message(FATAL_ERROR "cmake --install failed:\n${_output}")
endif()

set(_root ${_stage}/usr)
set(_desktop ${_root}/share/applications/${ID}.desktop)
set(_metainfo ${_root}/share/metainfo/${ID}.metainfo.xml)
foreach(_path bin/brindlet ${WEB_MODULE} ${CALENDAR_MODULE} ${PDF_MODULE} share/applications/${ID}.desktop share/metainfo/${ID}.metainfo.xml
        share/icons/hicolor/scalable/apps/${ID}.svg share/icons/hicolor/symbolic/apps/${ID}-symbolic.svg)
    if(NOT EXISTS ${_root}/${_path})
        message(FATAL_ERROR "not installed: /usr/${_path}")
    endif()
endforeach()

execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${_desktop}
    RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
if(_result)
    message(FATAL_ERROR "desktop-file-validate:\n${_output}")
endif()

execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${_metainfo}
    RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
if(_result)
    message(FATAL_ERROR "appstreamcli validate:\n${_output}")
endif()
# The whole tree: the metadata with the desktop entry and the icon it names.
execute_process(COMMAND ${APPSTREAMCLI} validate-tree --no-net ${_stage}
    RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
if(_result)
    message(FATAL_ERROR "appstreamcli validate-tree:\n${_output}")
endif()

# The newest release the metadata lists is the one being built.
file(READ ${_metainfo} _xml)
if(NOT _xml MATCHES "<release version=\"([^\"]+)\"" OR NOT CMAKE_MATCH_1 STREQUAL VERSION)
    message(FATAL_ERROR "the metadata's newest release is '${CMAKE_MATCH_1}', the build is ${VERSION}")
endif()
file(REMOVE_RECURSE ${_stage})
