/*
 * Checks how pages and page columns are read from JSON, written back and named, and how ids and
 * typed addresses are judged. Small helpers build the JSON or the structs, and each test hands
 * them straight to the code under test, so no state passes between tests. Reading is tried in
 * layers, since pages sit in a column and columns in a list: an unreadable element is dropped from
 * its list, while a bad id or a broken size limit makes the page or column itself unreadable.
 * Round trips through json() tie reading and writing together.
 */
#include "TestRegistry.h"
#include "core/Pages/PageColumn.h"
#include "core/Pages/PageEntry.h"
#include "core/Pages/PageRules.h"

#include <QRegularExpression>
#include <QTest>

using namespace brindlet;

// Lets a JSONValue travel inside a QVariant, which the "json" column and its QFETCH in pageRead
// depend on.
Q_DECLARE_METATYPE(brindlet::JSONValue)

namespace {

// Dereferences the decoded result without a check, so the text has to be valid JSON.
JSONValue parsed(const char* text) {
    return *JSONValue::decode(QByteArray(text));
}

// Sets only the two required members, so whatever a test sees in the other fields comes from the
// defaults.
JSONValue pageJson(const QString& id, const QString& address = QStringLiteral("example.com")) {
    return JSONValue::Object{{"id", JSONValue(id)}, {"address", JSONValue(address)}};
}

// Leaves out "selected", which makes the reader choose the selection itself; columnRead adds the
// member by hand where it matters.
JSONValue columnJson(const QString& id, JSONValue::Array pages) {
    return JSONValue::Object{{"id", JSONValue(id)}, {"pages", JSONValue(std::move(pages))}};
}

// The last two values, ownSignIn false and resizesWindow true, equal the defaults that
// pageDefaultsAndCuts expects from reading.
PageEntry page(const char* id, const char* address, const char* name = "") {
    return {QString::fromUtf8(id), QString::fromUtf8(address), QString::fromUtf8(name), false, true};
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data runs before the slot it is named
// after and fills its table, so the two names have to change together.
class TestPageModel : public QObject {
    Q_OBJECT

private slots:
    void identifiers() {
        QVERIFY(QRegularExpression(QStringLiteral("^p-[0-9a-f]{8}$")).match(PageEntry::newID()).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^c-[0-9a-f]{8}$")).match(PageColumn::newID()).hasMatch());
        // Ties the generator to the checker: an id made here must also pass the check applied to
        // ids that are read.
        QVERIFY(PageRules::isSafeID(PageEntry::newID()));
    }

    void safeID_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("safe");
        // 32 + 16 + 8 + 8 = 64 characters, the longest length accepted, made of letters, digits,
        // hyphens and underscores.
        QTest::newRow("64 characters")
            << QString(32, u'a') + QString(16, u'9') + QString(8, u'-') + QString(8, u'_') << true;
        QTest::newRow("65 characters") << QString(65, u'a') << false;
        QTest::newRow("empty") << "" << false;
        // The two bytes are the UTF-8 form of one accented letter, so being a letter is not enough
        // for an id.
        QTest::newRow("accented") << QString::fromUtf8("p-\xC3\xA9") << false;
        QTest::newRow("line break pair") << "p-a\r\n" << false;
        QTest::newRow("slash") << "../x" << false;
    }

    void safeID() {
        QFETCH(QString, id);
        QFETCH(bool, safe);
        QCOMPARE(PageRules::isSafeID(id), safe);
    }

    void pageRead_data() {
        QTest::addColumn<JSONValue>("json");
        QTest::addColumn<bool>("reads");
        QTest::newRow("minimal") << pageJson("p-a") << true;
        // The address limit includes 4096 itself. One character more makes the page unreadable,
        // whereas a name that is too long is merely cut.
        QTest::newRow("address of 4096") << pageJson("p-a", QString(4096, u'a')) << true;
        QTest::newRow("address of 4097") << pageJson("p-a", QString(4097, u'a')) << false;
        QTest::newRow("empty address") << pageJson("p-a", QString()) << false;
        QTest::newRow("unsafe id") << pageJson("p a") << false;
        // Written as raw JSON because pageJson can only produce string ids.
        QTest::newRow("number id") << parsed(R"({"id": 5, "address": "x.com"})") << false;
        QTest::newRow("not an object") << JSONValue("p-a") << false;
    }

    void pageRead() {
        QFETCH(JSONValue, json);
        QFETCH(bool, reads);
        QCOMPARE(PageEntry::fromJson(json).has_value(), reads);
    }

    void pageDefaultsAndCuts() {
        const JSONValue minimal = parsed(R"({"id": "p-a", "address": "example.com", "name": ""})");
        const auto entry = PageEntry::fromJson(minimal);
        QVERIFY(entry);
        QVERIFY(!entry->ownSignIn);
        QVERIFY(entry->resizesWindow);
        // The empty name is written out, but the two flags are not, because they hold their
        // defaults.
        QCOMPARE(entry->json(), minimal);

        // Optional members of the wrong type don't spoil the page. They read as if absent: the
        // name becomes empty, and the number 1 does not count as true.
        const auto numberName =
            PageEntry::fromJson(parsed(R"({"id": "p-a", "address": "x.com", "name": 5, "ownSignIn": 1})"));
        QCOMPARE(numberName->name, QString());
        QVERIFY(!numberName->ownSignIn);

        const auto longName = PageEntry::fromJson(JSONValue::Object{{"id", JSONValue("p-a")},
                                                                    {"address", JSONValue("x.com")},
                                                                    {"name", JSONValue(QString(100, u'n'))}});
        QCOMPARE(longName->name, QString(80, u'n'));

        // Both flags are the opposite of their defaults, so both must appear in the JSON and
        // survive the way back.
        const PageEntry flags{QStringLiteral("p-b"), QStringLiteral("x.com"), QStringLiteral("X"), true,
                              false};
        QCOMPARE(
            flags.json(),
            parsed(
                R"({"id": "p-b", "address": "x.com", "name": "X", "ownSignIn": true, "resizesWindow": false})"));
        QCOMPARE(PageEntry::fromJson(flags.json()), flags);
    }

    void displayName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("expected");
        // A name with visible text is returned as it stands, spaces included.
        QTest::newRow("own name") << " Mail "
                                  << "mail.example.com"
                                  << " Mail ";
        QTest::newRow("blank name gives the site") << "   "
                                                   << "https://www.example.co.uk/inbox"
                                                   << "Example";
        QTest::newRow("typed address") << ""
                                       << "app.todo.com"
                                       << "Todo";
        QTest::newRow("no URL gives the address") << ""
                                                  << "intranet"
                                                  << "intranet";
        // This address is a valid URL but has no host to take a site name from, so the text itself
        // is shown.
        QTest::newRow("no host gives the address") << ""
                                                   << "about:blank"
                                                   << "about:blank";
    }

    void displayName() {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, expected);
        // The extra parentheses keep the commas inside the braces from being taken as macro
        // argument separators.
        QCOMPARE((PageEntry{QStringLiteral("p-a"), address, name, false, true}.displayName()), expected);
    }

    void columnRead() {
        // One readable page and nineteen numbers: exactly 20 elements are still accepted, the
        // numbers are dropped, and the page that is left becomes the selection.
        JSONValue::Array twenty;
        for (int i = 0; i < 20; ++i)
            twenty.append(i == 0 ? pageJson(QStringLiteral("p-good")) : JSONValue(5));
        const auto one = PageColumn::fromJson(columnJson("c-1", twenty));
        QVERIFY(one);
        QCOMPARE(one->pages.size(), 1);
        QCOMPARE(one->selected, QStringLiteral("p-good"));

        // The 21st element makes the column unreadable although only two elements are pages, so
        // the limit counts raw elements and not the pages that survive.
        twenty.append(pageJson(QStringLiteral("p-more")));
        QVERIFY(!PageColumn::fromJson(columnJson("c-1", twenty)));
        QVERIFY(!PageColumn::fromJson(columnJson("c-1", {})));
        QVERIFY(!PageColumn::fromJson(columnJson("c 1", {pageJson("p-a")})));

        // Of two pages with the same id the first is kept, so three elements give two pages.
        const auto repeated = PageColumn::fromJson(columnJson(
            "c-1", {pageJson("p-a", "first.com"), pageJson("p-b"), pageJson("p-a", "second.com")}));
        QCOMPARE(repeated->pages.size(), 2);
        QCOMPARE(repeated->pages.first().address, QStringLiteral("first.com"));

        // A selection that matches no page is kept as written, also in json(), while
        // selectedPage() falls back to the first page. Code that needs a real page should
        // therefore go through selectedPage() and not look up selected.
        JSONValue::Object withSelected =
            columnJson("c-1", {pageJson("p-a"), pageJson("p-b")}).objectValue().value();
        withSelected.insert(QStringLiteral("selected"), JSONValue("p-gone"));
        const auto column = PageColumn::fromJson(withSelected);
        QCOMPARE(column->selected, QStringLiteral("p-gone"));
        QCOMPARE(column->selectedPage()->id, QStringLiteral("p-a"));
        QCOMPARE(column->json()[QStringLiteral("selected")], JSONValue("p-gone"));
        QCOMPARE(PageColumn::fromJson(column->json()), column);
    }

    void columnDerived() {
        QCOMPARE(PageColumn::pageColumnID(ColumnID(QStringLiteral("page:c-1"))), QStringLiteral("c-1"));
        QCOMPARE(PageColumn::pageColumnID(ColumnID::notes), std::nullopt);
        // A bare prefix gives an empty id, which differs from the nullopt for a column that is no
        // page column at all.
        QCOMPARE(PageColumn::pageColumnID(ColumnID(QStringLiteral("page:"))), QString());
        const PageColumn column(QStringLiteral("c-1"), {page("p-a", "a.com", "A"), page("p-b", "b.com", "B"),
                                                        page("p-c", "c.com", "C")});
        QCOMPARE(column.columnID(), ColumnID(QStringLiteral("page:c-1")));
        QCOMPARE(column.selected, QStringLiteral("p-a"));
        QVERIFY(column.isGroup());
        QCOMPARE(column.title(), QStringLiteral("A, B & C"));
        QCOMPARE(
            PageColumn(QStringLiteral("c"), {page("p-a", "a.com", "A"), page("p-b", "b.com", "B")}).title(),
            QStringLiteral("A & B"));
        // A column without pages can be constructed directly, though fromJson refuses one, so
        // title and selection need values here too.
        QCOMPARE(PageColumn(QStringLiteral("c"), {}).title(), QStringLiteral("Page"));
        QCOMPARE(PageColumn(QStringLiteral("c"), {}).selected, QString());
    }

    void columnListReadElementByElement() {
        const JSONValue list = JSONValue::Array{columnJson("c-1", {pageJson("p-a")}), columnJson("c-2", {}),
                                                columnJson("c-3", {pageJson("p-c")})};
        // Must come before the read, and the test fails if the warning doesn't arrive. Index 1 is
        // the place in the input, where c-2 has no pages; in the result c-3 moves up to that
        // place.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("unreadable page column at index 1")));
        const auto columns = PageColumn::listFromJson(list);
        QVERIFY(columns);
        QCOMPARE(columns->size(), 2);
        QCOMPARE(columns->at(1).id, QStringLiteral("c-3"));
        QVERIFY(!PageColumn::listFromJson(JSONValue("x")));
    }

    void normalizedURL_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected"); // null: nothing
        // The text before the colon could pass for a scheme, yet it is taken as a host and gets
        // https.
        QTest::newRow("localhost with port") << "localhost:8080"
                                             << "https://localhost:8080";
        // A null expected string stands for no URL, which the test tells apart with isNull().
        QTest::newRow("single word") << "intranet" << QString();
        QTest::newRow("space inside") << " exa mple.com " << QString();
        QTest::newRow("about") << "about:blank"
                               << "about:blank";
        QTest::newRow("data") << "data:text/plain,hi"
                              << "data:text/plain,hi";
        QTest::newRow("file") << "file:///etc/passwd" << QString();
        QTest::newRow("ftp") << "ftp://example.com" << QString();
        QTest::newRow("capital scheme") << "HTTPS://example.com/a"
                                        << "https://example.com/a";
        QTest::newRow("test scheme") << "brindlet-test://page"
                                     << "brindlet-test://page";
        QTest::newRow("empty") << "  " << QString();
    }

    void normalizedURL() {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        const auto url = PageRules::normalizedURL(typed);
        QCOMPARE(url.has_value(), !expected.isNull());
        if (url)
            QCOMPARE(url->toString(), expected);
    }

    void sites() {
        QCOMPARE(PageRules::registrableDomain(QStringLiteral("www.shop.co.uk")),
                 QStringLiteral("shop.co.uk"));
        // The ending co.uk counts as one unit, so shop.co.uk keeps three labels, but co before com
        // is an ordinary label and the result has two.
        QCOMPARE(PageRules::registrableDomain(QStringLiteral("www.shop.co.com")), QStringLiteral("co.com"));
        QCOMPARE(PageRules::registrableDomain(QStringLiteral("...")), QString());
        QCOMPARE(PageRules::siteName(QStringLiteral("mail.google.com")), QStringLiteral("Google"));
        QCOMPARE(PageRules::siteName(QString()), QString());
    }
};

// The class is declared in a source file, so the moc output has to be included after it.
BRINDLET_TEST(TestPageModel)
#include "tst_PageModel.moc"
