#include "app/Environment/StandInContent.h"

#include "app/AppController.h"
#include "app/Columns/ColumnInfo.h"
#include "app/Columns/PlaceholderView.h"

namespace brindlet {

StandInContent::StandInContent(AppController& app, const ColumnID& column)
    : PlaceholderContent(app.columnTitle(column), new PlaceholderView(ColumnInfo::of(column).symbol,
                                                                      app.columnTitle(column), QString())),
      m_app(app) {}

} // namespace brindlet
