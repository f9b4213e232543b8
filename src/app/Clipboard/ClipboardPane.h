#pragma once

#include "app/Kit/Settings/SettingsForm.h"
#include "core/Settings/SettingsObservation.h"

#include <QPointer>

class QLabel;

namespace brindlet {

class ClipboardPaneModel;
class SettingsStore;

// The Clipboard pane: what the history keeps and for how long, pasting into other applications,
// and, in the Advanced area, repeats and colours, the history window, the never-keep list and
// the size limits.
class ClipboardPane : public SettingsForm {
    Q_OBJECT

public:
    ClipboardPane(ClipboardPaneModel& model, SettingsStore& settings, SettingsNavigation& navigation,
                  QWidget* parent = nullptr);

    static QString historyWindowTitle();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<SettingsSection> sections();
    QList<SettingsSection> advanced();
    QWidget* sensitiveRow(const QString& id, const QString& name, const QIcon& icon, bool found);
    void showPermissions();

    ClipboardPaneModel& m_model;
    SettingsStore& m_settings;
    QPointer<QLabel> m_pasteStatus;
    SettingsObservation m_observation;
};

} // namespace brindlet
