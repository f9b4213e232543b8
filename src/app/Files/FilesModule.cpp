#include "app/Files/FilesModule.h"

#include "app/Environment/AppEvents.h"
#include "app/Files/FilesController.h"
#include "app/Files/ShelfServices.h"

namespace brindlet {

FilesModule::FilesModule(const AppContext& context)
    : m_trace(context.trace), m_services(std::make_unique<ShelfServices>(context.trace)) {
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

std::shared_ptr<ColumnContent> FilesModule::makeContent(const ColumnID& id) {
    if (id != ColumnID::files)
        return {};
    auto files = std::make_shared<FilesController>(m_trace);
    m_column = files;
    return files;
}

} // namespace brindlet
