# Writes the linker's dynamic list of what the modules find in the program: each symbol a module
# uses and does not define, unless it carries a version (those are the system libraries').
# cmake -DNM=<nm> -DOUTPUT=<list> -DMODULES=<module|...> -P ModuleImports.cmake
string(REPLACE "|" ";" MODULES "${MODULES}")
set(_symbols "")
foreach(_module IN LISTS MODULES)
    execute_process(COMMAND ${NM} --dynamic --undefined-only --format=just-symbols ${_module}
        OUTPUT_VARIABLE _output RESULT_VARIABLE _result)
    if(NOT _result EQUAL 0)
        message(FATAL_ERROR "Cannot read the symbols of ${_module}")
    endif()
    string(REPLACE "\n" ";" _lines "${_output}")
    foreach(_symbol IN LISTS _lines)
        if(_symbol AND NOT _symbol MATCHES "@")
            list(APPEND _symbols "${_symbol}")
        endif()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES _symbols)
list(SORT _symbols)
list(JOIN _symbols ";\n    " _body)
# Written only when it changes, so that the programs are linked again only then.
file(WRITE ${OUTPUT}.new "{\n    ${_body};\n};\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
