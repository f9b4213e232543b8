#pragma once

#include <QObject>
#include <QSet>
#include <QString>

namespace brindlet {

// Where the settings window is: the pane shown, the scroll place kept across a rebuild of its
// content, and the panes whose Advanced area is open. Lives as long as the window; main thread.
class SettingsNavigation : public QObject {
    Q_OBJECT

public:
    explicit SettingsNavigation(QString selected, QObject* parent = nullptr);

    const QString& selected() const { return m_selected; }
    // Another pane clears the kept place: it never crosses to another pane.
    void setSelected(const QString& id);

    const QSet<QString>& advancedOpen() const { return m_advancedOpen; }
    void setAdvancedOpen(const QSet<QString>& ids);

    // Plain stores: writing them redraws nothing.
    double scrollOffset = 0;
    double scrollContentHeight = 0;

signals:
    void selectedChanged();
    void advancedOpenChanged();

private:
    QString m_selected;
    QSet<QString> m_advancedOpen;
};

} // namespace brindlet
