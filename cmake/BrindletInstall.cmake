# Where `cmake --install` puts Brindlet, in the XDG layout of a desktop application, and the .deb
# that CPack makes of it.
include(GNUInstallDirs)

install(TARGETS brindlet RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The modules: the web module, loaded when the executable first shows a web view, the PDF module,
# when it first shows a PDF, and the calendar store's, once the start is done.
install(TARGETS BrindletWeb BrindletPdf BrindletCalendarStore LIBRARY DESTINATION ${BRINDLET_MODULE_INSTALL_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/resources/${BRINDLET_RELEASE_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# Open With entries of file managers that hand files to the shelf of the running copy.
foreach(service CopyToShelf MoveToShelf MakeAliasInShelf)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/app.brindlet.Brindlet.${service}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications RENAME ${BRINDLET_RELEASE_ID}.${service}.desktop)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/${BRINDLET_RELEASE_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/brindlet.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${BRINDLET_RELEASE_ID}.svg)
# The one-colour mark, for desktops that show the application's symbolic icon. The tray itself
# draws the copy built into the executable, so a build-tree run needs no installed icon.
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/brindlet-tray.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/symbolic/apps RENAME ${BRINDLET_RELEASE_ID}-symbolic.svg)
# The translations are built into the executable (see src/app/CMakeLists.txt).
# The marker of a self-contained copy (the release tarball), which installs its own updates.
if(BRINDLET_SELF_CONTAINED)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/self-contained "This copy of Brindlet installs its own updates.\n")
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/self-contained DESTINATION ${CMAKE_INSTALL_DATADIR}/brindlet)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brindlet)
set(CPACK_PACKAGE_VENDOR Brindlet)
set(CPACK_PACKAGE_CONTACT "Brindlet <packages@brindlet.app>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Everyday tools in a panel at the top of the screen")
set(CPACK_PACKAGE_DESCRIPTION "Brindlet lives in the system tray and drops a panel down from the top of \
the screen on a global shortcut, a scroll at the top edge or a drag there. The panel holds columns: a \
clipboard history, Markdown notes, a files shelf, a calendar and web apps.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://brindlet.app)
# The libraries come from dpkg-shlibdeps; the icon theme owns the folders the icons go to.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcrypto is loaded at run time (core/Release/Ed25519), and the web module reads the engine's
# cookie database through Qt's SQLite driver, a plugin: the package names both itself.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "hicolor-icon-theme, libssl3, libqt6sql6-sqlite")
# Qt's own texts (standard buttons, file dialogs) in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
include(CPack)
