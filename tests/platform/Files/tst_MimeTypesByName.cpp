/*
 * Each row asks a fresh lookup for two names in turn and compares its answers with those of
 * QMimeDatabase. The first name puts something in the cache and the second has an ending chosen to
 * trip a cache that is keyed too coarsely. A last test pins a few database answers, as the
 * comparison proves little where the database has no matching globs.
 */
#include "TestRegistry.h"
#include "platform/Files/MimeTypesByName.h"

#include <QMimeDatabase>
#include <QTest>

using namespace brindlet;

namespace {

// The reference answer. Where several globs match, the first type in the database's list counts,
// and a name that matches nothing gives an empty string instead of a default type.
QString databaseTypeOf(const QString& name) {
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName(name);
    return types.isEmpty() ? QString() : types.first().name();
}

} // namespace

class TestMimeTypesByName : public QObject {
    Q_OBJECT

private slots:
    // The first name fills the cache for its ending; the second must still get the database's answer.
    void sameAsTheDatabase_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("name");
        QTest::newRow("same suffix") << "a.txt"
                                     << "Report 2.txt";
        QTest::newRow("literal glob with a suffix") << "notes.txt"
                                                    << "CMakeLists.txt";
        QTest::newRow("literal glob without one") << "notes"
                                                  << "Makefile";
        QTest::newRow("literal glob in another case") << "notes"
                                                      << "makefile";
        QTest::newRow("case-sensitive literal glob") << "Kore"
                                                     << "core";
        QTest::newRow("prefix glob") << "notes"
                                     << "README";
        QTest::newRow("suffix before a prefix glob") << "notes.md"
                                                     << "README.md";
        // Both names end in .gz, so a cache keyed on the last suffix alone would give a.tar.gz the
        // type kept for x.gz. The next row asks in the opposite order.
        QTest::newRow("double suffix") << "x.gz"
                                       << "a.tar.gz";
        QTest::newRow("single of a double suffix") << "a.tar.gz"
                                                   << "x.gz";
        QTest::newRow("upper-case suffix") << "a.txt"
                                           << "B.TXT";
        // The two endings differ only in case, so a cache that folded case would answer y.C with
        // what it kept for x.c.
        QTest::newRow("case-sensitive suffix") << "x.c"
                                               << "y.C";
        QTest::newRow("no suffix") << "notes"
                                   << "File 4";
        QTest::newRow("hidden, all suffix") << "a.txt"
                                            << ".txt";
        QTest::newRow("hidden with a suffix") << "a.txt"
                                              << ".notes.txt";
        QTest::newRow("long hidden name") << "a.gz"
                                          << ".a-rather-long-hidden-name.tar.gz";
        QTest::newRow("ending glob") << "backup"
                                     << "backup~";
        QTest::newRow("numbered library") << "libx.so"
                                          << "libx.so.1";
        QTest::newRow("digit ending") << "a.txt"
                                      << "page.1";
        QTest::newRow("dots inside") << "a.pdf"
                                     << "Scan 12.05.2024 at 10.30.pdf";
        QTest::newRow("trailing dot") << "a."
                                      << "b.";
    }
    void sameAsTheDatabase() {
        QFETCH(QString, first);
        QFETCH(QString, name);
        // Built anew for each row, so the cache holds nothing but what this row's first name put
        // there.
        MimeTypesByName types;
        QCOMPARE(types.typeOf(first), databaseTypeOf(first));
        QCOMPARE(types.typeOf(name), databaseTypeOf(name));
        // Asked again because the name itself has now been looked up: the repeated answer must not
        // differ from the first.
        QCOMPARE(types.typeOf(name), databaseTypeOf(name));
    }

    // The rows above mean something only where the database knows these globs.
    void databaseKnowsTheGlobs() {
        QCOMPARE(databaseTypeOf("CMakeLists.txt"), "text/x-cmake");
        QCOMPARE(databaseTypeOf("a.tar.gz"), "application/x-compressed-tar");
        QCOMPARE(databaseTypeOf("B.TXT"), "text/plain");
    }
};

BRINDLET_TEST(TestMimeTypesByName)
#include "tst_MimeTypesByName.moc"
