#pragma once

#include <QString>
#include <QtPlugin>
#include <memory>

namespace brindlet {

class Clock;
class Displays;
class EditorPage;
class NoteEditor;
class TestPages;
class WebPages;
class WindowManager;

// Everything that needs QtWebEngine, made by the web module. The module is loaded on first use, so
// a copy that never shows a web view never maps the engine nor a GL driver. Main thread only.
class WebEngine {
public:
    virtual ~WebEngine() = default;

    // The note editor's page for `editor`, owned by the caller.
    virtual EditorPage* makeEditorPage(NoteEditor& editor) = 0;
    // Page views in website data stores kept under `dataFolder` (the caches under `cacheBase`, that
    // is $XDG_CACHE_HOME). With `testPages`, every profile serves the test scheme from it. Windows
    // that pages open are placed on `displays` (none: the real screens) and kept above their
    // opener's window through `windowManager`.
    virtual std::unique_ptr<WebPages> makePages(const QString& dataFolder, const QString& cacheBase,
                                                Clock& clock, const TestPages* testPages,
                                                const Displays* displays,
                                                std::shared_ptr<WindowManager> windowManager) = 0;
};

} // namespace brindlet

#define BRINDLET_WEB_ENGINE_IID "app.brindlet.WebEngine/1"
Q_DECLARE_INTERFACE(brindlet::WebEngine, BRINDLET_WEB_ENGINE_IID)
