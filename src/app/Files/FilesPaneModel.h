#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QWidget;

namespace brindlet {

class Dialogs;
class SettingsStore;

// What the Files settings pane does beyond binding keys: choosing the shelf folder, adding,
// moving and removing folder tabs, and showing the shelf. It keeps nothing of its own: every
// answer is read from the store, so changes made elsewhere show at once. Main thread only.
class FilesPaneModel : public QObject {
    Q_OBJECT

public:
    struct Services {
        SettingsStore* settings = nullptr;
        Dialogs* dialogs = nullptr;
        QString filesFolder; // the standard shelf
        QString home;        // written "~"
        std::function<void(const QString& event)> usage;
        // The window the folder panels are sheets of; none runs them modally.
        std::function<QWidget*()> window;
        // The shelf as the Files column resolved it, when the column is made and the folder is there.
        std::function<std::optional<QString>()> resolvedShelf;
        // Removes a tab through the Files column (made when needed), which shows the shelf when the
        // tab was selected.
        std::function<void(const QString& id)> removeFolderTab;
        std::function<void(const QList<QUrl>&)> reveal;
    };

    explicit FilesPaneModel(Services services, QObject* parent = nullptr);

    bool shelfIsCustom() const;
    QString shelfDescription() const;
    // The custom folder's path with "~", else the standard folder's full path.
    QString shelfToolTip() const;
    QString abbreviated(const QString& path) const;
    const QString& home() const { return m_services.home; }

    void chooseShelf();
    void useStandardShelf();
    void showShelfInFileManager();
    void addFolderTab();
    void moveFolderTab(int from, int to);
    void removeFolderTab(const QString& id);

private:
    void chooseFolder(const QString& prompt, const QString& message,
                      std::function<void(const QString&)> then);

    Services m_services;
};

} // namespace brindlet
