/*
 * Checks the list of favorite notes and the JSON it is stored in. Reading filters the names and
 * keeps unknown top-level keys aside, and writing puts those keys back, so settings that belong to
 * something else survive a save. An older format is read by its own function under stricter
 * conditions. The list operations work on the names alone and keep their order, which is part of
 * the data.
 */
#include "TestRegistry.h"

#include "core/Notes/NoteFavorites.h"

#include <QTest>

using namespace brindlet;

class TestNoteFavorites : public QObject {
    Q_OBJECT

private slots:
    void reading_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("otherKeys");
        // Of six entries two remain: the second "a.md" is a duplicate, ".x.md" starts with a dot,
        // "c.rtf" has another extension and 7 is not a string.
        QTest::newRow("filtered")
            << QByteArray(R"({"favorites":["a.md","b.txt","a.md",".x.md","c.rtf",7],"theme":1})")
            << QStringList{"a.md", "b.txt"} << QStringList{"theme"};
        QTest::newRow("empty array") << QByteArray(R"({"favorites":[]})") << QStringList() << QStringList();
        QTest::newRow("empty object") << QByteArray("{}") << QStringList() << QStringList();
        // A value of the wrong type gives no names, and the key is not kept among the others
        // either.
        QTest::newRow("single string")
            << QByteArray(R"({"favorites":"a.md"})") << QStringList() << QStringList();
        QTest::newRow("not json") << QByteArray("favorites") << QStringList() << QStringList();
        // Valid JSON is not enough; the top level has to be an object.
        QTest::newRow("array at top") << QByteArray(R"(["a.md"])") << QStringList() << QStringList();
    }
    void reading() {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, names);
        QFETCH(QStringList, otherKeys);
        const NoteFavorites favorites = NoteFavorites::fromData(data);
        QCOMPARE(favorites.names, names);
        QCOMPARE(favorites.otherKeys.keys(), otherKeys);
    }

    void earlierFile_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("names");
        // Unlike fromData, this reader requires the format key and keeps no other keys, so both
        // "format" and "x" are gone afterwards.
        QTest::newRow("its format")
            << QByteArray(R"({"format":"app.brindlet.note-favorites","favorites":["a.md"],"x":1})")
            << QStringList{"a.md"};
        QTest::newRow("other format")
            << QByteArray(R"({"format":"other","favorites":["a.md"]})") << QStringList();
        QTest::newRow("no format") << QByteArray(R"({"favorites":["a.md"]})") << QStringList();
    }
    void earlierFile() {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, names);
        const NoteFavorites favorites = NoteFavorites::fromEarlierData(data);
        QCOMPARE(favorites.names, names);
        QVERIFY(favorites.otherKeys.isEmpty());
    }

    void writing_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("theme");
        QTest::addColumn<QByteArray>("data");
        // The layout is compared byte for byte: two spaces of indent, a space on both sides of the
        // colon and no line break at the end.
        QTest::newRow("names only") << QStringList{"a.md", "b.md"} << false
                                    << QByteArray(
                                           "{\n  \"favorites\" : [\n    \"a.md\",\n    \"b.md\"\n  ]\n}");
        QTest::newRow("kept key sorted after") << QStringList{"a.md"} << true
                                               << QByteArray("{\n  \"favorites\" : [\n    \"a.md\"\n  ],\n  "
                                                             "\"theme\" : \"dark\"\n}");
        // JSON also allows a slash to be written as "\/"; the expected output has it plain.
        QTest::newRow("slash unescaped")
            << QStringList{"a/b.md"} << false << QByteArray("{\n  \"favorites\" : [\n    \"a/b.md\"\n  ]\n}");
    }
    void writing() {
        QFETCH(QStringList, names);
        QFETCH(bool, theme);
        QFETCH(QByteArray, data);
        NoteFavorites favorites(names);
        if (theme)
            favorites.otherKeys.insert("theme", JSONValue("dark"));
        QCOMPARE(favorites.data(), data);
        // Reading the written bytes must give an equal value, which also means that the filter
        // lets these names through, the one with a slash included.
        QCOMPARE(NoteFavorites::fromData(favorites.data()), favorites);
    }

    void listOperations() {
        NoteFavorites favorites({"a.md", "b.md", "c.md"});
        // The first toggle removes the name and the second adds it at the end, so toggling twice
        // does not restore the old place.
        favorites.toggle("b.md");
        QCOMPARE(favorites.names, QStringList({"a.md", "c.md"}));
        favorites.toggle("b.md");
        QCOMPARE(favorites.names, QStringList({"a.md", "c.md", "b.md"}));
        // Renaming keeps the place in the list. A name that is not a favorite is ignored and not
        // added.
        favorites.rename("a.md", "z.md");
        favorites.rename("absent.md", "y.md");
        QCOMPARE(favorites.names, QStringList({"z.md", "c.md", "b.md"}));

        NoteFavorites ordered({"a.md", "b.md", "c.md"});
        // Favorites missing from the given order follow behind it, here "b.md", and "x.md" is not
        // added because it was no favorite.
        ordered.order({"c.md", "a.md", "x.md"});
        QCOMPARE(ordered.names, QStringList({"c.md", "a.md", "b.md"}));
    }

    void emptiness() {
        QVERIFY(NoteFavorites().isEmpty());
        NoteFavorites kept;
        // Kept keys count as content even without a single name, so a caller that goes by
        // isEmpty() does not take them for nothing.
        kept.otherKeys.insert("theme", JSONValue(1));
        QVERIFY(!kept.isEmpty());
    }
};

BRINDLET_TEST(TestNoteFavorites)
#include "tst_NoteFavorites.moc"
