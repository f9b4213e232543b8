#include "web/WebEnginePlugin.h"

#include "web/Notes/EngineEditorPage.h"
#include "web/Pages/EngineWebPages.h"
#include "web/Pages/TestPageScheme.h"

namespace brindlet {

WebEnginePlugin::WebEnginePlugin() {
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
