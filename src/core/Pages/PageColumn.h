#pragma once

#include "core/Columns/ColumnID.h"
#include "core/JSONValue.h"
#include "core/Pages/PageEntry.h"

#include <QList>
#include <QString>
#include <optional>

class QDebug;

namespace brindlet {

// A column showing one page, or a group of pages as tabs.
struct PageColumn {
    static constexpr qsizetype maximumPages = 20;

    QString id;
    QList<PageEntry> pages; // tab order
    QString selected;       // the shown page's id; may name no page (then the first is shown)

    PageColumn() = default;
    // With no selected id, the first page's id (empty without pages).
    PageColumn(QString id, QList<PageEntry> pages, std::optional<QString> selected = std::nullopt);

    // "c-" and the first eight characters of a new UUID, lower case.
    static QString newID();

    static inline const QString columnPrefix = QStringLiteral("page:");
    ColumnID columnID() const { return ColumnID(columnPrefix + id); }
    // The text after "page:", or nothing for another identity.
    static std::optional<QString> pageColumnID(const ColumnID& column);

    bool isGroup() const { return pages.size() > 1; }
    std::optional<PageEntry> selectedPage() const;
    QString title() const;

    // {"id", "pages", "selected"}.
    JSONValue json() const;
    // Bad pages are dropped, repeated page ids after the first too; nothing when none is left.
    static std::optional<PageColumn> fromJson(const JSONValue& value);

    // "pages.columns" read element by element: an unreadable column is skipped and logged, the
    // rest kept. Nothing for a value that is not an array of at most 10000 elements.
    static std::optional<QList<PageColumn>> listFromJson(const JSONValue& value);

    friend bool operator==(const PageColumn&, const PageColumn&) = default;
};

size_t qHash(const PageColumn& column, size_t seed = 0);

QDebug operator<<(QDebug debug, const PageColumn& column);

} // namespace brindlet
