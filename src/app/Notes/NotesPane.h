#pragma once

#include "app/Kit/Settings/FolderRows.h"
#include "app/Kit/Settings/FolderTabList.h"
#include "app/Kit/Settings/SettingsForm.h"
#include "core/Settings/NotesWebApp.h"
#include "core/Settings/SettingsObservation.h"

#include <QPointer>

namespace brindlet {

class NotesPaneModel;
class SettingsStore;

// The Notes pane: the notes folder, the folder tabs, the notes web apps shown as tabs and, in the
// Advanced area, how the editor and the list behave.
class NotesPane : public SettingsForm {
    Q_OBJECT

public:
    NotesPane(NotesPaneModel& model, SettingsStore& settings, SettingsNavigation& navigation,
              QWidget* parent = nullptr);

    FolderTabList* tabList() const { return m_tabs; }
    bool showsWebApps() const { return m_showsWebApps; }
    void setShowsWebApps(bool shown);

private:
    QList<SettingsSection> sections();
    QList<SettingsSection> advanced();
    QWidget* webAppSwitch(NotesWebApp app);
    QString webAppsSummary() const;
    void showFolder();
    void showTabs();

    NotesPaneModel& m_model;
    SettingsStore& m_settings;
    FolderRows m_folder;
    QPointer<FolderTabList> m_tabs;
    bool m_showsWebApps = false;
    SettingsObservation m_observation;
};

} // namespace brindlet
