#pragma once

#include "app/Environment/AppContext.h"
#include "app/Environment/AppModule.h"

#include <memory>

namespace brindlet {

class ApplicationIndexWatcher;
class Clock;
class FileDownloader;
class FileWorker;
class FolderEvents;
class FilesController;
class ShelfServices;
class TemporaryFolder;

// The files shelf: what other applications hand to it and the files column.
class FilesModule : public AppModule {
    Q_OBJECT

public:
    explicit FilesModule(const AppContext& context);
    ~FilesModule() override;

    std::shared_ptr<ColumnContent> makeContent(const ColumnID& id) override;
    SettingsPaneView settingsPane(SettingsPaneHost& host) override;

    ShelfServices& services() const { return *m_services; }
    // The files column's worker: every change it makes to files.
    FileWorker& worker() const { return *m_worker; }
    // The one downloader of dropped links, made on first use.
    FileDownloader& downloader();
    // The files column while it is there.
    std::shared_ptr<FilesController> column() const { return m_column.lock(); }
    // Copy and Paste of files go through the clipboard history's monitor, made after this module.

private:
    ServiceTrace& m_trace;
    Clock& m_clock;
    const AppContext m_context;
    std::unique_ptr<FolderEvents> m_folderEvents;
    // Open With lists what is installed now.
    std::unique_ptr<ApplicationIndexWatcher> m_applicationsWatcher;
    std::unique_ptr<ShelfServices> m_services;
    std::shared_ptr<TemporaryFolder> m_temporary;
    std::unique_ptr<FileWorker> m_worker;
    std::weak_ptr<FilesController> m_column;
    std::unique_ptr<FileDownloader> m_downloader;
};

} // namespace brindlet
