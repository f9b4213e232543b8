#include "app/Files/FilesModule.h"

#include "app/Environment/AppEvents.h"
#include "app/Files/FileDownloader.h"
#include "app/Files/FileWorker.h"
#include "app/Files/FilesController.h"
#include "app/Files/ShelfServices.h"
#include "platform/Files/LocalFileSystem.h"
#include "platform/Files/SystemTrash.h"
#include "platform/Files/TemporaryFolder.h"

#include <QDateTime>

namespace brindlet {

FilesModule::FilesModule(const AppContext& context)
    : m_trace(context.trace), m_clock(context.clock),
      m_services(std::make_unique<ShelfServices>(context.trace)),
      m_temporary(std::make_shared<TemporaryFolder>(TemporaryFolder::standardPath())),
      m_worker(std::make_unique<FileWorker>(std::make_shared<LocalFileSystem>(),
                                            std::make_shared<SystemTrash>(), m_temporary)) {
    m_worker->removeTemporaryLeftovers(QDateTime::currentDateTimeUtc());
    connect(&context.events, &AppEvents::memoryLow, this, [this] {
        if (const auto files = column())
            files->emptyThumbnails();
    });
    connect(&context.events, &AppEvents::textSizeChanged, this, [this] {
        if (const auto files = column())
            files->textSizeChanged();
    });
}

FilesModule::~FilesModule() = default;

FileDownloader& FilesModule::downloader() {
    if (!m_downloader) {
        m_temporary->prepare();
        m_downloader = std::make_unique<FileDownloader>(m_clock, m_temporary->path());
    }
    return *m_downloader;
}

std::shared_ptr<ColumnContent> FilesModule::makeContent(const ColumnID& id) {
    if (id != ColumnID::files)
        return {};
    auto files = std::make_shared<FilesController>(m_trace);
    m_column = files;
    return files;
}

} // namespace brindlet
