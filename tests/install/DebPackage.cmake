# Makes the .deb with CPack and checks its control fields: the package declares the Debian
# packages it needs and carries the executable, its web module and the desktop entry. Run with -P; takes
# BUILD_DIR, OUT (where each run makes a folder of its own), ID, CPACK, DPKG_DEB and WEB_MODULE,
# CALENDAR_MODULE and PDF_MODULE (the modules' paths under the prefix). A run that failed leaves its
# folder for a look.
if(NOT EXISTS "${DPKG_DEB}")
    message(FATAL_ERROR "dpkg-deb is missing (${DPKG_DEB}): run scripts/install-deps")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/RunFolder.cmake)
brindlet_run_folder(${OUT} _out)
execute_process(COMMAND ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake -G DEB -B ${_out}
    RESULT_VARIABLE _result OUTPUT_VARIABLE _output ERROR_VARIABLE _output)
file(GLOB _debs ${_out}/*.deb)
if(_result OR NOT _debs)
    message(FATAL_ERROR "cpack made no .deb:\n${_output}")
endif()
list(GET _debs 0 _deb)

function(field name out)
    execute_process(COMMAND ${DPKG_DEB} --field ${_deb} ${name}
        OUTPUT_VARIABLE _value OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${_value}" PARENT_SCOPE)
endfunction()

# The libraries come from dpkg-shlibdeps, the icon theme is named by hand.
field(Depends _depends)
foreach(_package libqt6core6 libqt6gui6 libqt6widgets6 libqt6dbus6 libx11-6 libxtst6 libstdc\\+\\+6
        hicolor-icon-theme)
    if(NOT _depends MATCHES "(^|, )${_package}( |,|$)")
        message(FATAL_ERROR "Depends lacks ${_package}: ${_depends}")
    endif()
endforeach()
field(Section _section)
field(Maintainer _maintainer)
field(Description _description)
if(NOT _section STREQUAL "utils" OR _maintainer STREQUAL "" OR _description STREQUAL "")
    message(FATAL_ERROR "control: Section '${_section}', Maintainer '${_maintainer}', Description '${_description}'")
endif()

execute_process(COMMAND ${DPKG_DEB} --contents ${_deb} OUTPUT_VARIABLE _contents COMMAND_ERROR_IS_FATAL ANY)
foreach(_path ./usr/bin/brindlet ./usr/${WEB_MODULE} ./usr/${CALENDAR_MODULE} ./usr/${PDF_MODULE} ./usr/share/applications/${ID}.desktop ./usr/share/metainfo/${ID}.metainfo.xml)
    string(FIND "${_contents}" " ${_path}\n" _at)
    if(_at EQUAL -1)
        message(FATAL_ERROR "the package lacks ${_path}:\n${_contents}")
    endif()
endforeach()
file(REMOVE_RECURSE ${_out})
