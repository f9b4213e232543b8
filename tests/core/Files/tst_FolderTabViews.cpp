/*
 * Covers the saved view settings of folder tabs: the text names of sort keys, the checks on each
 * entry, the limits on the whole set, and writing it back. The view() helper builds one entry from
 * loosely typed values so that rows can hold wrong types. A faulty entry or key costs just that
 * entry, but too many entries or a value that is not an object refuses everything.
 */
#include "TestRegistry.h"
#include "core/Files/FileSortKey.h"
#include "core/Files/FolderTabViews.h"

#include <QTest>

using namespace brindlet;

Q_DECLARE_METATYPE(brindlet::JSONValue)

namespace {

// Parameters are JSONValue rather than their proper types, so a row can pass a number where a
// boolean belongs.
JSONValue view(JSONValue mode, JSONValue iconSize, JSONValue sortKey, JSONValue ascending) {
    JSONValue::Object object;
    for (auto [name, value] : {std::pair{"mode", mode}, std::pair{"iconSize", iconSize},
                               std::pair{"sortKey", sortKey}, std::pair{"ascending", ascending}}) {
        // A null argument leaves the member out entirely, which is how a row expresses a missing
        // one.
        if (!value.isNull())
            object.insert(QString::fromLatin1(name), value);
    }
    return object;
}

} // namespace

class TestFolderTabViews : public QObject {
    Q_OBJECT

private slots:
    void sortKeys() {
        // These strings are the stored form of the keys, so a change here would make saved
        // settings unreadable. The order is compared too.
        QCOMPARE(allRawValues<FileSortKey>(),
                 (QStringList{"name", "kind", "dateModified", "dateAdded", "size"}));
        QCOMPARE(title(FileSortKey::dateModified), QStringLiteral("Date Modified"));
        QVERIFY(!enumFromRawValue<FileSortKey>(u"Name"));
    }

    void entry_data() {
        QTest::addColumn<JSONValue>("entry");
        QTest::addColumn<bool>("kept");
        QTest::newRow("valid") << view("list", 64, "size", false) << true;
        // Icon sizes run from 32 to 128 inclusive, so 31 and 129 are rejected, not moved to the
        // nearest limit.
        QTest::newRow("icon size 31") << view("icons", 31, "name", true) << false;
        QTest::newRow("icon size 32") << view("icons", 32, "name", true) << true;
        QTest::newRow("icon size 128") << view("icons", 128, "name", true) << true;
        QTest::newRow("icon size 129") << view("icons", 129, "name", true) << false;
        // A number written with a fraction of zero is still whole and passes; 64.5 is not rounded.
        QTest::newRow("icon size 64.0") << view("icons", 64.0, "name", true) << true;
        QTest::newRow("icon size 64.5") << view("icons", 64.5, "name", true) << false;
        // Types are not converted: neither the text "64" nor, further down, 1 for true is
        // accepted.
        QTest::newRow("icon size as text") << view("icons", "64", "name", true) << false;
        QTest::newRow("unknown mode") << view("grid", 64, "name", true) << false;
        QTest::newRow("unknown sort key") << view("icons", 64, "colour", true) << false;
        QTest::newRow("missing ascending") << view("icons", 64, "name", JSONValue()) << false;
        QTest::newRow("ascending as number") << view("icons", 64, "name", 1) << false;
        QTest::newRow("not an object") << JSONValue("icons") << false;
    }

    void entry() {
        QFETCH(JSONValue, entry);
        QFETCH(bool, kept);
        // A valid second entry sits beside the tested one, which shows that a bad entry is dropped
        // without taking its neighbour along.
        const auto views = FolderTabViews::fromJson(
            JSONValue::Object{{"tab", entry}, {"other", view("list", 48, "kind", true)}});
        QVERIFY(views);
        QCOMPARE(views->views.contains(QStringLiteral("tab")), kept);
        QVERIFY(views->views.contains(QStringLiteral("other")));
    }

    void whole() {
        JSONValue::Object object;
        for (int i = 0; i < 64; ++i)
            object.insert(QStringLiteral("t%1").arg(i), view("icons", 64, "name", true));
        // Keys t0 to t63 fill the limit of 64. The 65th entry, t64, makes the whole object
        // unreadable, although each entry is valid by itself.
        QCOMPARE(FolderTabViews::fromJson(object)->views.size(), 64);
        object.insert(QStringLiteral("t64"), view("icons", 64, "name", true));
        QVERIFY(!FolderTabViews::fromJson(object));
        // An empty object is a valid set without views, unlike an array, which is refused.
        QCOMPARE(FolderTabViews::fromJson(JSONValue::Object{}), FolderTabViews{});
        QVERIFY(!FolderTabViews::fromJson(JSONValue::Array{}));
        const auto keys =
            FolderTabViews::fromJson(JSONValue::Object{{"", view("icons", 64, "name", true)},
                                                       {QString(65, u'k'), view("icons", 64, "name", true)},
                                                       {QString(64, u'k'), view("icons", 64, "name", true)}});
        QCOMPARE(keys->views.keys(), QStringList{QString(64, u'k')});
    }

    void roundTrip() {
        FolderTabViews views;
        // The sizes 32 and 128 are the two limits, so the round trip also shows that both ends
        // survive.
        views.views.insert(QStringLiteral("shelf"), {FilesViewMode::list, 32, FileSortKey::dateAdded, false});
        views.views.insert(QStringLiteral("tab-1"), {FilesViewMode::icons, 128, FileSortKey::size, true});
        QCOMPARE(FolderTabViews::fromJson(views.json()), views);
        // Comparing with hand-built JSON fixes the member names and types, which a round trip
        // alone would miss if reading and writing changed together.
        QCOMPARE(views.json()[QStringLiteral("shelf")], view("list", 32, "dateAdded", false));
    }
};

BRINDLET_TEST(TestFolderTabViews)
#include "tst_FolderTabViews.moc"
