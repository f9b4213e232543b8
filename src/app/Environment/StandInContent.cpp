#include "Environment/StandInContent.h"

#include "AppController.h"
#include "Columns/ColumnInfo.h"
#include "Columns/PlaceholderView.h"

#include <QMenu>

namespace brindlet {

StandInContent::StandInContent(AppController& app, const ColumnID& column)
    : m_app(app), m_title(app.columnTitle(column)) {
    const ColumnInfo info = ColumnInfo::of(column);
    m_view = new PlaceholderView(info.symbol, m_title, QString());
}

StandInContent::~StandInContent() {
    delete m_view.data();
}

std::unique_ptr<QMenu> StandInContent::menu(const QString&) {
    return nullptr;
}

} // namespace brindlet
