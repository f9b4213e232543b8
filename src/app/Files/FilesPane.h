#pragma once

#include "app/Kit/Settings/FolderRows.h"
#include "app/Kit/Settings/FolderTabList.h"
#include "app/Kit/Settings/SettingsForm.h"
#include "core/Settings/SettingsObservation.h"

#include <QPointer>

namespace brindlet {

class FilesPaneModel;
class SettingsStore;

// The Files pane: the shelf folder, the folder tabs in their order and, in the Advanced area, where
// folders open and how they sort. It follows "files.shelf" and "files.tabs" wherever they change.
class FilesPane : public SettingsForm {
    Q_OBJECT

public:
    FilesPane(FilesPaneModel& model, SettingsStore& settings, SettingsNavigation& navigation,
              QWidget* parent = nullptr);

    FolderTabList* tabList() const { return m_tabs; }

private:
    QList<SettingsSection> sections();
    void showShelf();
    void showTabs();

    FilesPaneModel& m_model;
    SettingsStore& m_settings;
    FolderRows m_shelf;
    QPointer<FolderTabList> m_tabs;
    SettingsObservation m_observation;
};

} // namespace brindlet
