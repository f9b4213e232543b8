#pragma once

#include <QHash>
#include <QString>
#include <QUrl>

namespace brindlet {

// The pages of the test scheme, kept in memory for the test mode, where no page of the web is ever
// loaded. A page is looked up under host and path ("home/about"), then under the host alone.
class TestPages {
public:
    // The HTML answered for an address.
    QString html(const QUrl& url) const;

    QHash<QString, QString> pages;
};

} // namespace brindlet
