/*
 * Tests how saved folder references and locations are read from JSON and written back, together
 * with the character counting in UserCharacters. The helpers build JSON by hand so that single
 * members can be made invalid. Reading is strict about a reference as a whole, giving nothing if
 * one member breaks a rule, while a list drops its bad elements and keeps the rest. Writing makes
 * no such checks, so a reference can be written that will not be read again.
 */
#include "TestRegistry.h"
#include "core/Files/FolderLocation.h"
#include "core/Files/FolderReference.h"
#include "core/Text/UserCharacters.h"

#include <QRegularExpression>
#include <QTest>

using namespace brindlet;

Q_DECLARE_METATYPE(brindlet::JSONValue)

namespace {

// The text must be valid JSON, since the decoded result is used without a check.
JSONValue parsed(const char* text) {
    return *JSONValue::decode(QByteArray(text));
}

JSONValue referenceJson(const QString& id, const QString& name, const QString& bookmark,
                        const QString& path) {
    return JSONValue::Object{{"id", JSONValue(id)},
                             {"name", JSONValue(name)},
                             {"bookmark", JSONValue(bookmark)},
                             {"path", JSONValue(path)}};
}

// In JSON the bookmark is Base64 text; FolderReference itself holds the raw bytes.
const QString goodBookmark = QStringLiteral("L2hvbWUvdXNlci9Eb2N1bWVudHM="); // "/home/user/Documents"

} // namespace

class TestFolderReference : public QObject {
    Q_OBJECT

private slots:
    void userCharacters() {
        const QString family =
            QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");
        // The 18 UTF-8 bytes of family count as one character, because what a reader sees as one
        // sign is counted, not code units.
        QCOMPARE(UserCharacters::count(family), 1);
        // The accent U+0301 combines with the e before it, so three code points give two
        // characters.
        QCOMPARE(UserCharacters::count(QStringLiteral("e\u0301a")), 2);
        QVERIFY(UserCharacters::fits(family.repeated(3), 3));
        QVERIFY(!UserCharacters::fits(family.repeated(4), 3));
        // A prefix cuts between whole characters, so the joined sequence is kept entire and uses
        // up one of the two.
        QCOMPARE(UserCharacters::prefix(family + QStringLiteral("ab"), 2), family + QStringLiteral("a"));
        QCOMPARE(UserCharacters::prefix(QStringLiteral("abc"), 0), QString());
        QCOMPARE(UserCharacters::count(QString()), 0);
    }

    void roundTrip_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("plain") << "Documents"
                               << "/home/user/Documents";
        // Name and path may be empty, unlike the id and the bookmark in read_data.
        QTest::newRow("empty name and path") << ""
                                             << "";
        QTest::newRow("unicode") << QString::fromUtf8("Dokumente \xC3\xA4")
                                 << QString::fromUtf8("/home/\xC3\xA4");
    }

    void roundTrip() {
        QFETCH(QString, name);
        QFETCH(QString, path);
        const FolderReference reference{QStringLiteral("tab-1"), name, QByteArray("/home/user/Documents"),
                                        path};
        QCOMPARE(FolderReference::fromJson(reference.json()), reference);
        // A custom location wraps the reference and reports the id of that reference as its own.
        const FolderLocation custom = FolderLocation::custom(reference);
        QCOMPARE(FolderLocation::fromJson(custom.json()), custom);
        QCOMPARE(custom.referenceID(), QStringLiteral("tab-1"));
    }

    void read_data() {
        QTest::addColumn<JSONValue>("json");
        QTest::addColumn<bool>("reads");
        const QString path = QStringLiteral("/p");
        QTest::newRow("valid") << referenceJson("a", "n", goodBookmark, path) << true;
        // An id has 1 to 64 characters: 64 is read, while 65 and the empty id are not.
        QTest::newRow("id of 64") << referenceJson(QString(64, u'i'), "n", goodBookmark, path) << true;
        QTest::newRow("id of 65") << referenceJson(QString(65, u'i'), "n", goodBookmark, path) << false;
        QTest::newRow("empty id") << referenceJson("", "n", goodBookmark, path) << false;
        QTest::newRow("name of 256") << referenceJson("a", QString(256, u'n'), goodBookmark, path) << true;
        QTest::newRow("name of 257") << referenceJson("a", QString(257, u'n'), goodBookmark, path) << false;
        // Base64 decoders often skip stray characters. Here a line break, missing padding or a
        // character outside the alphabet makes the reference unreadable.
        QTest::newRow("bookmark with a line break")
            << referenceJson("a", "n", goodBookmark.left(8) + u'\n' + goodBookmark.mid(8), path) << false;
        QTest::newRow("empty bookmark") << referenceJson("a", "n", "", path) << false;
        QTest::newRow("bookmark without padding")
            << referenceJson("a", "n", goodBookmark.chopped(1), path) << false;
        // The underscore belongs to the URL variant of Base64, not to the standard alphabet.
        QTest::newRow("bookmark outside the alphabet")
            << referenceJson("a", "n", QStringLiteral("ab_d"), path) << false;
        QTest::newRow("path of 4096 bytes")
            << referenceJson("a", "n", goodBookmark, QString(4096, u'p')) << true;
        QTest::newRow("path of 4097 bytes")
            << referenceJson("a", "n", goodBookmark, QString(4097, u'p')) << false;
        // The path limit is 4096 bytes of UTF-8: 2049 characters of two bytes each make 4098,
        // though the character count is well below it.
        QTest::newRow("path of 2049 two-byte characters")
            << referenceJson("a", "n", goodBookmark, QString(2049, QChar(0xe4))) << false;
        QTest::newRow("no path") << parsed(R"({"id": "a", "name": "n", "bookmark": "YQ=="})") << false;
        // Unknown members do not prevent reading, and an empty path is fine as long as the member
        // is present.
        QTest::newRow("extra member")
            << parsed(R"({"id": "a", "name": "n", "bookmark": "YQ==", "path": "", "x": 1})") << true;
        QTest::newRow("number id") << parsed(R"({"id": 5, "name": "n", "bookmark": "YQ==", "path": ""})")
                                   << false;
        QTest::newRow("array") << parsed("[]") << false;
    }

    void read() {
        QFETCH(JSONValue, json);
        QFETCH(bool, reads);
        const auto reference = FolderReference::fromJson(json);
        QCOMPARE(reference.has_value(), reads);
        // A member that was not understood is dropped, so writing the reference again must not
        // bring back x.
        if (reads)
            QCOMPARE(reference->json()[QStringLiteral("x")], std::nullopt);
    }

    void emptyBookmarkNotReadBack() {
        const FolderReference reference{QStringLiteral("a"), QStringLiteral("n"), QByteArray(),
                                        QStringLiteral("/p")};
        QVERIFY(!FolderReference::fromJson(reference.json()));
    }

    void location_data() {
        QTest::addColumn<JSONValue>("json");
        QTest::addColumn<int>("expected"); // 0 nothing, 1 standard, 2 custom
        QTest::newRow("standard") << JSONValue("standard") << 1;
        // The word is matched with its case; near misses give no location instead of falling back
        // to the standard one.
        QTest::newRow("capital S") << JSONValue("Standard") << 0;
        QTest::newRow("number") << JSONValue(5) << 0;
        QTest::newRow("array") << parsed("[]") << 0;
        QTest::newRow("reference") << referenceJson("a", "n", goodBookmark, "/p") << 2;
    }

    void location() {
        QFETCH(JSONValue, json);
        QFETCH(int, expected);
        const auto location = FolderLocation::fromJson(json);
        QCOMPARE(location.has_value(), expected != 0);
        if (location)
            QCOMPARE(location->isStandard(), expected == 1);
        // These two checks do not depend on the row; they fix the written form of the standard
        // location and its lack of an id.
        QCOMPARE(FolderLocation::standard().json(), JSONValue("standard"));
        QCOMPARE(FolderLocation::standard().referenceID(), std::nullopt);
    }

    void tabListReadElementByElement() {
        // Index 1 is not an object and index 2 has an empty id, so a and c should remain, in that
        // order.
        JSONValue::Array list{referenceJson("a", "A", goodBookmark, "/a"), JSONValue(5),
                              referenceJson("", "bad", goodBookmark, "/b"),
                              referenceJson("c", "C", goodBookmark, "/c")};
        // Expected messages must be announced before the call that logs them, and Qt Test fails
        // the slot if one does not appear. The index in the text is the position in the original
        // list.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("unreadable folder reference at index 1")));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("unreadable folder reference at index 2")));
        const auto references = FolderReference::listFromJson(list);
        QVERIFY(references);
        QCOMPARE(references->size(), 2);
        QCOMPARE(references->at(0).id, QStringLiteral("a"));
        QCOMPARE(references->at(1).id, QStringLiteral("c"));
        QVERIFY(!FolderReference::listFromJson(JSONValue::Object{}));
        const JSONValue good = referenceJson("a", "A", goodBookmark, "/a");
        // 10000 entries is the largest list accepted. One more refuses the list as a whole instead
        // of cutting it short.
        QCOMPARE(FolderReference::listFromJson(JSONValue::Array(10000, good))->size(), 10000);
        QVERIFY(!FolderReference::listFromJson(JSONValue::Array(10001, good)));
    }
};

BRINDLET_TEST(TestFolderReference)
#include "tst_FolderReference.moc"
