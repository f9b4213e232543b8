/*
 * Keeps the application reference and traces the making of the dragger.
 */
#include "Environment/ColumnDragger.h"

#include "AppController.h"

namespace brindlet {

ColumnDragger::ColumnDragger(AppController& app) : m_app(app) {
    m_app.trace().note(QStringLiteral("dragger.make"));
}

} // namespace brindlet
