/*
 * Making the object leaves one line in the application's trace.
 */
#include "app/Environment/ShelfServices.h"

#include "app/AppController.h"

namespace brindlet {

ShelfServices::ShelfServices(AppController& app) : m_app(app) {
    m_app.trace().note(QStringLiteral("services.make"));
}

} // namespace brindlet
