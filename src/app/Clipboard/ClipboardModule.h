#pragma once

#include "app/Environment/AppContext.h"
#include "app/Environment/AppModule.h"
#include "app/System/SaveError.h"

#include <QFuture>
#include <memory>

namespace brindlet {

class ClipboardController;
class ClipboardService;
class FrontApplication;
class HistoryWindowController;
class PasteDriver;
class Pasteboard;
struct AppPlatform;

// The clipboard history: the pasteboard it watches, the service that keeps the history, the
// history window and the clipboard column.
class ClipboardModule : public AppModule {
    Q_OBJECT

public:
    // `paste` posts the paste into other applications; none where there is no way to.
    ClipboardModule(const AppContext& context, const AppPlatform& platform, PasteDriver* paste);
    ~ClipboardModule() override;

    void start() override;
    std::shared_ptr<ColumnContent> makeContent(const ColumnID& id) override;
    SettingsPaneView settingsPane(SettingsPaneHost& host) override;

    ClipboardService& service() const { return *m_service; }
    Pasteboard& pasteboard() const { return *m_pasteboard; }
    // Made by start().
    HistoryWindowController* historyWindow() const { return m_historyWindow.get(); }
    // Discards the clips deleted in this run for good.
    void forgetDeleted();
    // Writes the history when it was read at start.
    QFuture<SaveResult> flush();

signals:
    // The column asks for the settings window on its pane.
    void settingsRequested(Qt::KeyboardModifiers modifiers);

private:
    AppContext m_context;
    const AppPlatform& m_platform;
    PasteDriver* m_paste;
    ServiceTrace& m_trace;
    std::unique_ptr<Pasteboard> m_pasteboard;
    std::unique_ptr<FrontApplication> m_front;
    std::unique_ptr<ClipboardService> m_service;
    std::unique_ptr<HistoryWindowController> m_historyWindow;
    std::weak_ptr<ClipboardController> m_column;
};

} // namespace brindlet
