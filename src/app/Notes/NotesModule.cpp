#include "app/Notes/NotesModule.h"

#include "app/Environment/AppEvents.h"
#include "app/Notes/NotesController.h"

namespace brindlet {

NotesModule::NotesModule(const AppContext& context) : m_trace(context.trace) {
    const auto withColumn = [this](void (NotesController::*action)()) {
        return [this, action] {
            if (const auto notes = column())
                (notes.get()->*action)();
        };
    };
    connect(&context.events, &AppEvents::panelClosing, this, withColumn(&NotesController::saveOpenNote));
    connect(&context.events, &AppEvents::textSizeChanged, this,
            withColumn(&NotesController::textSizeChanged));
    connect(&context.events, &AppEvents::lookChanged, this, withColumn(&NotesController::reloadList));
}

std::shared_ptr<ColumnContent> NotesModule::makeContent(const ColumnID& id) {
    if (id != ColumnID::notes)
        return {};
    auto notes = std::make_shared<NotesController>(m_trace);
    m_column = notes;
    return notes;
}

} // namespace brindlet
