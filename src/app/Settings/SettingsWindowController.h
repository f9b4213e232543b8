#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QWidget;

namespace brindlet {

class ServiceTrace;
class SettingsStore;

// The settings window. Until its panes arrive it shows the product's name and version; the first
// time it closes, the welcome counts as shown.
class SettingsWindowController : public QObject {
    Q_OBJECT

public:
    SettingsWindowController(SettingsStore& settings, ServiceTrace& trace, const QString& credits);
    ~SettingsWindowController() override;

    QWidget* window() const { return m_window.get(); }
    // Lays the window out without showing it.
    void layoutIfNeeded();
    // False when no pane has the identifier.
    bool select(const QString& pane);
    void show(bool activate);
    // The General pane's choice to get test versions first.
    bool revealsTestVersions() const { return m_revealsTestVersions; }
    void setRevealsTestVersions(bool reveals) { m_revealsTestVersions = reveals; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SettingsStore& m_settings;
    ServiceTrace& m_trace;
    std::unique_ptr<QWidget> m_window;
    bool m_revealsTestVersions = false;
};

} // namespace brindlet
