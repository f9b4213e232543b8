/*
 * Holds a group of pages with the id of the one shown, and reads and writes it as JSON. Reading
 * validates the column first, then each page, and hands the surviving pages to the constructor,
 * which picks a selection when none was stored. The selection is not checked against the pages
 * there; selectedPage() settles that when asked.
 */
#include "core/Pages/PageColumn.h"
#include "core/Pages/PageRules.h"
#include "core/Values/SettingValue.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHashFunctions>
#include <QSet>
#include <QUuid>

namespace brindlet {

PageColumn::PageColumn(QString id, QList<PageEntry> pages, std::optional<QString> selected)
    : id(std::move(id)), pages(std::move(pages)) {
    // The members are read through `this` because the parameter `pages` has already been moved
    // from.
    if (selected)
        this->selected = *selected;
    else if (!this->pages.isEmpty())
        this->selected = this->pages.first().id;
}

QString PageColumn::newID() {
    return QStringLiteral("c-") + QUuid::createUuid().toString(QUuid::WithoutBraces).left(8).toLower();
}

std::optional<QString> PageColumn::pageColumnID(const ColumnID& column) {
    if (!column.rawValue.startsWith(columnPrefix))
        return std::nullopt;
    return column.rawValue.sliced(columnPrefix.size());
}

std::optional<PageEntry> PageColumn::selectedPage() const {
    for (const PageEntry& page : pages) {
        if (page.id == selected)
            return page;
    }
    // Reached when `selected` names no page here, for instance because that page was dropped while
    // reading.
    if (pages.isEmpty())
        return std::nullopt;
    return pages.first();
}

QString PageColumn::title() const {
    if (pages.isEmpty()) {
        //: Title of a page column without pages
        return QCoreApplication::translate("PageColumn", "Page");
    }
    QStringList names;
    for (const PageEntry& page : pages)
        names.append(page.displayName());
    if (names.size() == 1)
        return names.first();
    // The last name is taken off before joining, so three pages A, B and C give "A, B & C" and two
    // give "A & B".
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" & ") + last;
}

JSONValue PageColumn::json() const {
    JSONValue::Array array;
    for (const PageEntry& page : pages)
        array.append(page.json());
    return JSONValue::Object{
        {QStringLiteral("id"), JSONValue(id)},
        {QStringLiteral("pages"), JSONValue(std::move(array))},
        {QStringLiteral("selected"), JSONValue(selected)},
    };
}

std::optional<PageColumn> PageColumn::fromJson(const JSONValue& value) {
    if (!value.objectValue())
        return std::nullopt;
    auto member = [&](const char* name) { return value[QString::fromLatin1(name)].value_or(JSONValue()); };
    const auto id = member("id").stringValue();
    if (!id || !PageRules::isSafeID(*id))
        return std::nullopt;
    const auto array = member("pages").arrayValue();
    // Counts the stored elements before bad or repeated ones are dropped, so 21 elements refuse
    // the column even if fewer would be readable.
    if (!array || array->size() > maximumPages)
        return std::nullopt;
    QList<PageEntry> pages;
    QSet<QString> seen;
    for (const JSONValue& element : *array) {
        auto page = PageEntry::fromJson(element);
        // Page ids have to be unique within a column, since the selection finds its page by id.
        if (!page || seen.contains(page->id))
            continue;
        seen.insert(page->id);
        pages.append(std::move(*page));
    }
    if (pages.isEmpty())
        return std::nullopt;
    // A missing selection arrives as nothing, and the constructor then selects the first page. A
    // stored id is kept even if its page was dropped above.
    return PageColumn(*id, std::move(pages), member("selected").stringValue());
}

std::optional<QList<PageColumn>> PageColumn::listFromJson(const JSONValue& value) {
    return readableElements<PageColumn>(value, "page column");
}

size_t qHash(const PageColumn& column, size_t seed) {
    // Must cover no field that equality ignores; it takes the three that the defaulted comparison
    // uses.
    return qHashMulti(seed, column.id, column.pages, column.selected);
}

QDebug operator<<(QDebug debug, const PageColumn& column) {
    return debugJSON(debug, "PageColumn", column.json());
}

} // namespace brindlet
