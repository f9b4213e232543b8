#pragma once

#include "app/Columns/PlaceholderContent.h"
#include "core/Columns/ColumnID.h"

namespace brindlet {

class AppController;

// The base of the column contents whose tools are still to come: the column's placeholder, with
// the controller the real content will use.
class StandInContent : public PlaceholderContent {
public:
    StandInContent(AppController& app, const ColumnID& column);

protected:
    AppController& app() const { return m_app; }

private:
    AppController& m_app;
};

} // namespace brindlet
