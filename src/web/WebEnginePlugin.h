/*
 * Supplies the application with its note editor page and its web pages through the WebEngine
 * interface, packaged as a Qt plugin.
 */
#pragma once

#include "app/Web/WebEngine.h"

#include <QObject>

namespace brindlet {

// The web module's entry: what the application makes with QtWebEngine.
class WebEnginePlugin final : public QObject, public WebEngine {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BRINDLET_WEB_ENGINE_IID)
    Q_INTERFACES(brindlet::WebEngine)

public:
    WebEnginePlugin();

    // Makes a new page at each call and returns it as a raw pointer, unlike makePages, whose
    // result owns its object.
    EditorPage* makeEditorPage(NoteEditor& editor) override;
    std::unique_ptr<WebPages> makePages(const QString& dataFolder, const QString& cacheBase, Clock& clock,
                                        const TestPages* testPages, const Displays* displays,
                                        std::shared_ptr<WindowManager> windowManager) override;
};

} // namespace brindlet
