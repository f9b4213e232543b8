#pragma once

#include "core/Settings/NotesWebApp.h"

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace brindlet {

class Dialogs;
class SettingsStore;

// What the Notes settings pane changes beyond single keys: the notes folder, the folder tabs and
// the notes web apps. Everything is read from the store when asked; the notes column follows the
// keys itself. Main thread only.
class NotesPaneModel : public QObject {
    Q_OBJECT

public:
    struct Services {
        SettingsStore* settings = nullptr;
        Dialogs* dialogs = nullptr;
        QString notesFolder; // the standard one
        QString home;        // written "~"
        std::function<void(const QString& event)> usage;
        std::function<QWidget*()> window;
        // Through the notes column, made when needed.
        std::function<void(const QString& id)> removeFolderTab;
        std::function<void()> showFolder;
    };

    explicit NotesPaneModel(Services services, QObject* parent = nullptr);

    bool folderIsCustom() const;
    QString folderDescription() const;
    QString folderToolTip() const;
    const QString& home() const { return m_services.home; }

    void chooseFolder();
    void useStandardFolder();
    void showFolderInFileManager();
    void addFolderTab();
    void moveFolderTab(int from, int to);
    void removeFolderTab(const QString& id);

    bool isWebAppOn(NotesWebApp app) const;
    // On puts the app last among the tabs.
    void setWebApp(NotesWebApp app, bool on);
    void moveWebApp(int from, int to);
    // The apps that are on, in their tabs' order.
    QList<NotesWebApp> webAppsOn() const;

private:
    Services m_services;
};

} // namespace brindlet
