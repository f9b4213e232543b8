#pragma once

#include "app/Notes/Editor/EditorPage.h"

#include <QHash>
#include <QPointer>
#include <QUrl>
#include <memory>

class QWebChannel;
class QWebEnginePage;
class QWebEngineProfile;

namespace brindlet {

class EditorBridge;
class EditorRequestGuard;
class MarkdownWebView;
class NoteEditor;

// The editor page in QtWebEngine: its own off-the-record profile that may load only the page's
// folder, the web channel with the "bridge", and the scripts the page finds at document creation.
class EngineEditorPage final : public EditorPage {
    Q_OBJECT
public:
    explicit EngineEditorPage(NoteEditor& editor);
    ~EngineEditorPage() override;

    static QUrl pageURL();

    void loadPage() override;
    void call(const QString& script, const QJsonObject& arguments, Answer answer) override;
    QWidget* widget() override;
    bool hasKeyboard() const override;
    void takeFocus() override;
    void setZoom(double factor) override;

    QWebEnginePage* webPage() const { return m_page.get(); }

private:
    void failPending();
    void answered(int id, bool ok, const QJsonValue& value);

    std::unique_ptr<QWebEngineProfile> m_profile;
    std::unique_ptr<EditorRequestGuard> m_guard;
    std::unique_ptr<QWebEnginePage> m_page;
    QWebChannel* m_channel = nullptr;
    EditorBridge* m_bridge = nullptr;
    QPointer<MarkdownWebView> m_view;
    QHash<int, Answer> m_pending;
    int m_nextID = 0;
    double m_zoom = 1;
};

} // namespace brindlet
