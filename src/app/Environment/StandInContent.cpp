#include "Environment/StandInContent.h"

#include "AppController.h"
#include "Columns/ColumnInfo.h"
#include "Columns/PlaceholderView.h"

namespace brindlet {

StandInContent::StandInContent(AppController& app, const ColumnID& column)
    : PlaceholderContent(app.columnTitle(column), new PlaceholderView(ColumnInfo::of(column).symbol,
                                                                      app.columnTitle(column), QString())),
      m_app(app) {}

} // namespace brindlet
