# A new, empty folder for this run under `parent`: two runs of one build at the same time (two
# suites sharing a build) never write into each other's files.
function(brindlet_run_folder parent out)
    foreach(_try RANGE 10)
        # Seeded from the system's random source, so runs started together still differ.
        string(RANDOM LENGTH 12 ALPHABET abcdefghijklmnopqrstuvwxyz0123456789 _name)
        if(NOT EXISTS ${parent}/run-${_name})
            file(MAKE_DIRECTORY ${parent}/run-${_name})
            set(${out} ${parent}/run-${_name} PARENT_SCOPE)
            return()
        endif()
    endforeach()
    message(FATAL_ERROR "no new folder under ${parent}")
endfunction()
