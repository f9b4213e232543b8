#include "web/WebEnginePlugin.h"

#include "web/Notes/EngineEditorPage.h"
#include "web/Pages/EngineWebPages.h"
#include "web/Pages/TestPageScheme.h"

#include <QQuickWindow>

namespace brindlet {

WebEnginePlugin::WebEnginePlugin() {
    // A web view drawn through OpenGL turns the window it joins to OpenGL composition for good:
    // Qt then draws and flushes that whole window at every update, a caret's blink included. Drawn by
    // Qt Quick's software renderer, the views leave the panel's raster drawing as it was, and the
    // engine composes its pages in software. This has to come before the first view exists.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // Custom schemes are known to the engine only when registered before its first profile.
    TestPageScheme::registerScheme();
}

EditorPage* WebEnginePlugin::makeEditorPage(NoteEditor& editor) {
    return new EngineEditorPage(editor);
}

std::unique_ptr<WebPages> WebEnginePlugin::makePages(const QString& dataFolder, const QString& cacheBase,
                                                     Clock& clock, const TestPages* testPages,
                                                     const Displays* displays,
                                                     std::shared_ptr<WindowManager> windowManager) {
    return std::make_unique<EngineWebPages>(dataFolder, cacheBase, clock, testPages, displays,
                                            std::move(windowManager));
}

} // namespace brindlet
