#pragma once

#include "app/Environment/StandInContent.h"

namespace brindlet {

// The content of one page column.
class PageColumnController : public StandInContent {
public:
    PageColumnController(ServiceTrace& trace, const QString& pageColumnID, const QString& title);
    const QString& pageColumnID() const { return m_pageColumnID; }
    void refresh();

private:
    QString m_pageColumnID;
};

} // namespace brindlet
