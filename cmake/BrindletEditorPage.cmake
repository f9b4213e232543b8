# The note editor page, bundled from its sources and the npm packages that the committed lock file
# pins (the build's one download), into the Qt resource folder "MarkdownEditor".
# brindlet_add_editor_page(<target>) adds the compiled resource to the target; the code that reads
# it calls Q_INIT_RESOURCE(MarkdownEditor).
find_program(BRINDLET_NPM npm REQUIRED)
find_program(BRINDLET_NODE node REQUIRED)

function(brindlet_add_editor_page target)
    set(_src ${PROJECT_SOURCE_DIR}/resources/MarkdownEditor)
    set(_work ${CMAKE_CURRENT_BINARY_DIR}/MarkdownEditorBuild)
    set(_out ${_work}/out/MarkdownEditor)
    set(_stamp ${_work}/npm-ci.stamp)
    # Install scripts stay off: nothing from the registry runs at install time.
    add_custom_command(OUTPUT ${_stamp}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_work}
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_src}/package.json ${_src}/package-lock.json ${_work}
        COMMAND ${BRINDLET_NPM} ci --ignore-scripts --no-audit --no-fund --loglevel=error
        COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
        WORKING_DIRECTORY ${_work}
        DEPENDS ${_src}/package.json ${_src}/package-lock.json
        COMMENT "Installing the note editor page's packages"
        VERBATIM)
    # QtWebEngine 6.4 runs Chromium 102.
    add_custom_command(OUTPUT ${_out}/editor.js ${_out}/editor.css ${_out}/index.html
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_out}
        COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${_work}/node_modules
            ${BRINDLET_NODE} ${_work}/node_modules/esbuild/bin/esbuild ${_src}/src/editor.js
            --bundle --minify --format=iife --target=chrome102 --log-level=warning
            --outfile=${_out}/editor.js
        COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_src}/src/editor.css ${_src}/src/index.html ${_out}
        WORKING_DIRECTORY ${_work}
        DEPENDS ${_stamp} ${_src}/src/editor.js ${_src}/src/editor.css ${_src}/src/index.html
        COMMENT "Bundling the note editor page"
        VERBATIM)
    set(_qrc ${_work}/out/MarkdownEditor.qrc)
    file(WRITE ${_qrc}.in [=[<RCC>
  <qresource prefix="/">
    <file>MarkdownEditor/index.html</file>
    <file>MarkdownEditor/editor.js</file>
    <file>MarkdownEditor/editor.css</file>
  </qresource>
</RCC>
]=])
    configure_file(${_qrc}.in ${_qrc} COPYONLY)
    set(_cpp ${_work}/qrc_MarkdownEditor.cpp)
    add_custom_command(OUTPUT ${_cpp}
        COMMAND Qt6::rcc -name MarkdownEditor -o ${_cpp} ${_qrc}
        DEPENDS ${_qrc} ${_out}/editor.js ${_out}/editor.css ${_out}/index.html
        COMMENT "Compiling the note editor page into a resource"
        VERBATIM)
    set_source_files_properties(${_cpp} PROPERTIES GENERATED TRUE SKIP_AUTOGEN TRUE SKIP_PRECOMPILE_HEADERS TRUE)
    target_sources(${target} PRIVATE ${_cpp})
endfunction()
