#pragma once

#include "app/Environment/AppContext.h"
#include "app/Environment/AppModule.h"

#include <memory>

namespace brindlet {

class FilesController;
class ShelfServices;

// The files shelf: what other applications hand to it and the files column.
class FilesModule : public AppModule {
    Q_OBJECT

public:
    explicit FilesModule(const AppContext& context);
    ~FilesModule() override;

    std::shared_ptr<ColumnContent> makeContent(const ColumnID& id) override;

    ShelfServices& services() const { return *m_services; }
    // The files column while it is there.
    std::shared_ptr<FilesController> column() const { return m_column.lock(); }

private:
    ServiceTrace& m_trace;
    std::unique_ptr<ShelfServices> m_services;
    std::weak_ptr<FilesController> m_column;
};

} // namespace brindlet
