#include "Environment/ShelfServices.h"

#include "AppController.h"

namespace brindlet {

ShelfServices::ShelfServices(AppController& app) : m_app(app) {
    m_app.trace().note(QStringLiteral("services.make"));
}

} // namespace brindlet
