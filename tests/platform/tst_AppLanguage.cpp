/*
 * Checks which languages the application offers, how a choice is stored and read back, and how
 * codes are named, matched and turned into translators. Each fixture has its own preferences and
 * translations folders, and the AppLanguage objects made from it share state only through those
 * folders. A second object therefore stands for the next start of the application. Once install
 * has run, an object keeps its current language even when another is chosen.
 */
#include "TestRegistry.h"
#include "core/JSONValue.h"
#include "platform/Language/AppLanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

using namespace brindlet;

namespace {

// The smallest translation file Qt loads: its magic number and no messages.
void writeTranslation(const QString& folder, const QString& code) {
    static const unsigned char magic[] = {0x3c, 0xb8, 0x64, 0x18, 0xca, 0xef, 0x9c, 0x95,
                                          0xcd, 0x21, 0x1c, 0xbf, 0x60, 0xa1, 0xbd, 0xdd};
    // The code goes into the file name as given, so pt_BR makes brindlet_pt_BR.qm.
    QFile file(QDir(folder).filePath(QStringLiteral("brindlet_%1.qm").arg(code)));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(magic), sizeof magic);
}

// The temporary folders are deleted with the fixture, so it must outlive the AppLanguage objects
// that read from it.
struct Fixture {
    QTemporaryDir preferences;
    QTemporaryDir translations;
    Fixture() {
        // English gets no file, yet the tests expect it among the languages.
        for (const char* code : {"de", "fr", "pt_BR"})
            writeTranslation(translations.path(), QString::fromLatin1(code));
    }
    // Returns a new object on each call, so a value seen through a second call must have come from
    // the folders.
    AppLanguage language() const { return AppLanguage(preferences.path(), translations.path()); }
};

} // namespace

class TestAppLanguage : public QObject {
    Q_OBJECT

private slots:
    void localizations() {
        const Fixture f;
        // English comes first although it has no file, and the file code pt_BR is reported with a
        // hyphen as pt-BR.
        QCOMPARE(f.language().localizations(), (QStringList{"en", "de", "fr", "pt-BR"}));
        QCOMPARE(f.language().byName(),
                 (QStringList{"de", "en", "fr", "pt-BR"})); // Deutsch, English, Français, Português
    }

    void choice() {
        const Fixture f;
        AppLanguage language = f.language();
        QCOMPARE(language.chosen(), std::nullopt);
        QVERIFY(language.setChosen(QStringLiteral("de")));
        QCOMPARE(language.chosen(), std::optional(QStringLiteral("de")));
        // This is a new object on which install was never called, so it finds the stored choice
        // and takes it as its current language.
        QCOMPARE(f.language().current(), QStringLiteral("de"));

        const auto stored = JSONValue::decode([&] {
            QFile file(QDir(f.preferences.path()).filePath(QStringLiteral("language.json")));
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }());
        QVERIFY(stored);
        // Even a single choice is stored as an array, here {"languages": ["de"]}.
        QCOMPARE((*stored)[QStringLiteral("languages")], std::optional(JSONValue(JSONValue::Array{"de"})));

        QVERIFY(language.setChosen(std::nullopt));
        QCOMPARE(language.chosen(), std::nullopt);
        QVERIFY(language.setChosen(QStringLiteral("ja"))); // stored, but the application has no Japanese
        QCOMPARE(language.chosen(), std::nullopt);
        // The underscore form is accepted too, but comes back in the hyphenated form that
        // localizations uses.
        QVERIFY(language.setChosen(QStringLiteral("pt_BR")));
        QCOMPARE(language.chosen(), std::optional(QStringLiteral("pt-BR")));
    }

    void damagedChoiceIsSetAside() {
        const Fixture f;
        const QString path = QDir(f.preferences.path()).filePath(QStringLiteral("language.json"));
        {
            // The inner scope closes the file, so its text is on disk before AppLanguage reads it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The array and the object are left unclosed, so this does not parse as JSON.
            file.write("{\"languages\": [\"de\"");
        }
        // Asking for the choice is enough to move the file away: it counts as no choice, and the
        // text survives under a new name.
        QCOMPARE(f.language().chosen(), std::nullopt);
        QVERIFY(!QFile::exists(path));
        const QStringList setAside =
            QDir(f.preferences.path()).entryList({QStringLiteral("language.json.damaged-*")});
        QCOMPARE(setAside.size(), 1);
        QVERIFY(f.language().setChosen(QStringLiteral("fr")));
        QCOMPARE(f.language().chosen(), std::optional(QStringLiteral("fr")));
    }

    void names_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("fr") << QStringLiteral("fr") << QStringLiteral("Français");
        QTest::newRow("de") << QStringLiteral("de") << QStringLiteral("Deutsch");
        QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("English");
        QTest::newRow("region ignored") << QStringLiteral("pt-BR") << QStringLiteral("Português");
        // The second word gets its capital as well, not just the first.
        QTest::newRow("every word") << QStringLiteral("nb") << QStringLiteral("Norsk Bokmål");
        // A code with no known name is returned unchanged, so there is still something to show.
        QTest::newRow("unknown") << QStringLiteral("zz") << QStringLiteral("zz");
        QTest::newRow("not a code") << QStringLiteral("!!") << QStringLiteral("!!");
    }
    void names() {
        QFETCH(QString, code);
        QFETCH(QString, name);
        QCOMPARE(AppLanguage::name(code), name);
    }

    void preferred_data() {
        QTest::addColumn<QStringList>("preferences");
        QTest::addColumn<QString>("expected"); // empty: none
        QTest::newRow("exact") << QStringList{"fr"} << "fr";
        QTest::newRow("region to language") << QStringList{"de-AT"} << "de";
        QTest::newRow("underscore form") << QStringList{"de_CH"} << "de";
        QTest::newRow("language to region") << QStringList{"pt"} << "pt-BR";
        // The user's order wins over the order of the offered languages: ja has no match, and fr
        // is taken although de stands before it in the offered list.
        QTest::newRow("order decides") << QStringList{"ja", "fr", "de"} << "fr";
        QTest::newRow("none") << QStringList{"ja", "ko"} << "";
        QTest::newRow("case") << QStringList{"PT-br"} << "pt-BR";
    }
    void preferred() {
        QFETCH(QStringList, preferences);
        QFETCH(QString, expected);
        const auto match = AppLanguage::preferred({"en", "de", "fr", "pt-BR"}, preferences);
        // No match becomes an empty string, which is what the "none" row expects.
        QCOMPARE(match.value_or(QString()), expected);
    }

    void translators() {
        Fixture f;
        QVERIFY(f.language().translator(QStringLiteral("de")));
        // English has a translator even though the fixture holds no file for it.
        QVERIFY(f.language().translator(QStringLiteral("en")));
        QVERIFY(!f.language().translator(QStringLiteral("ja")));
        // Unlike preferred, which maps de-AT to de, this lookup does not fall back from region to
        // language.
        QVERIFY(!f.language().translator(QStringLiteral("de-AT"))); // only the application's own codes

        AppLanguage language = f.language();
        QVERIFY(language.setChosen(QStringLiteral("fr")));
        language.install();
        QCOMPARE(language.current(), QStringLiteral("fr"));
        QVERIFY(language.setChosen(QStringLiteral("de")));
        QCOMPARE(language.current(), QStringLiteral("fr")); // a new choice waits for the next start
        // The system language depends on the machine running the test, so only its being one of
        // the offered languages can be checked.
        QVERIFY(f.language().localizations().contains(f.language().systemDefault()));
    }
};

BRINDLET_TEST(TestAppLanguage)
#include "tst_AppLanguage.moc"
