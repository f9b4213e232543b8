/*
 * Checks how an item's location, link and notes map to the two text fields a user edits and back
 * again, how long notes are shortened for display, and how stored numbers and names become
 * priorities and repeat rules. The saving test first checks what the fields show for a stored
 * item, then saves edited texts on top of it and compares the three parts. The link has no field
 * of its own, so the expected results depend on which field showed it.
 */
#include "TestRegistry.h"
#include "core/Calendar/ItemText.h"
#include "core/Calendar/ReminderPriority.h"
#include "core/Calendar/RepeatRule.h"

#include <QTest>

using namespace brindlet;

// Whole ItemText values are columns in saving_data(), so the type has to be registered.
Q_DECLARE_METATYPE(brindlet::ItemText)

namespace {

// A null pointer means no value at all, while "" would give a text that is present but empty.
// ItemText distinguishes the two.
std::optional<QString> text(const char* value) {
    return value ? std::optional<QString>(QString::fromUtf8(value)) : std::nullopt;
}

std::optional<QUrl> url(const char* value) {
    return value ? std::optional<QUrl>(QUrl(QString::fromUtf8(value))) : std::nullopt;
}

// A meeting link is shown in the place field and an ordinary page in the notes, so the tests need
// one of each.
const char* const meet = "https://meet.google.com/abc-defg-hij";
const char* const page = "https://example.org/agenda";

} // namespace

class TestItemText : public QObject {
    Q_OBJECT

private slots:
    // A row runs from the stored item, through what the two fields show and what the user leaves
    // in them, to the item after saving.
    void saving_data() {
        QTest::addColumn<ItemText>("stored");
        QTest::addColumn<QString>("shownPlace");
        QTest::addColumn<QString>("shownNotes");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<ItemText>("saved");
        // There are no notes, so the notes field shows the page's address. Clearing the field
        // therefore removes the link.
        const ItemText withPage{text("Room 4"), url(page), std::nullopt};
        QTest::newRow("page shown in notes, cleared")
            << withPage << "Room 4" << page << "Room 4"
            << "" << ItemText{text("Room 4"), std::nullopt, std::nullopt};
        // With words added, the text is no longer just an address. It becomes ordinary notes and
        // the link is given up.
        QTest::newRow("words after the page")
            << withPage << "Room 4" << page << "Room 4" << QString::fromLatin1(page) + " for Monday"
            << ItemText{text("Room 4"), std::nullopt, text("https://example.org/agenda for Monday")};
        const ItemText withMeeting{std::nullopt, url(meet), std::nullopt};
        // The place field was showing the link, so typing over it removes the link. The new place
        // is stored without its outer spaces.
        QTest::newRow("room typed over the link")
            << withMeeting << meet << ""
            << "  Room 4 "
            << "" << ItemText{text("Room 4"), std::nullopt, std::nullopt};
        QTest::newRow("another meeting typed")
            << withMeeting << meet << ""
            << "https://meet.google.com/xyz-abcd-efg"
            << "" << ItemText{std::nullopt, url("https://meet.google.com/xyz-abcd-efg"), std::nullopt};
        const ItemText empty;
        // An address alone in the notes becomes the link, and a missing scheme is filled in as
        // https.
        QTest::newRow("lone www address")
            << empty << ""
            << ""
            << ""
            << "www.example.org" << ItemText{std::nullopt, url("https://www.example.org"), std::nullopt};
        QTest::newRow("other scheme stays notes")
            << empty << ""
            << ""
            << ""
            << "ftp://example.org" << ItemText{std::nullopt, std::nullopt, text("ftp://example.org")};
        // The place keeps its full text while the meeting address in it also becomes the link.
        // That takes the single link slot, so the address in the notes stays there as text.
        QTest::newRow("link and words in the place, address in notes")
            << empty << ""
            << "" << QString::fromLatin1("Call ") + meet << "www.example.org"
            << ItemText{text("Call https://meet.google.com/abc-defg-hij"), url(meet),
                        text("www.example.org")};
        // The page is not visible in either field because the item has notes of its own. Saving
        // without edits must still keep it, along with the outer spaces that a newly typed place
        // would lose.
        const ItemText untouched{text(" Room 4 "), url(page), text("Bring slides")};
        QTest::newRow("unchanged keeps everything") << untouched << " Room 4 "
                                                    << "Bring slides"
                                                    << " Room 4 "
                                                    << "Bring slides" << untouched;
    }

    void saving() {
        QFETCH(ItemText, stored);
        QFETCH(QString, shownPlace);
        QFETCH(QString, shownNotes);
        QFETCH(QString, place);
        QFETCH(QString, notes);
        QFETCH(ItemText, saved);
        QCOMPARE(stored.fields(true), (ItemText::Fields{shownPlace, shownNotes}));
        // Only the edited texts are passed in, so saving() has to work out by itself which of them
        // changed. The parts are compared one by one to show which one is wrong.
        const ItemText result = stored.saving(place, notes);
        QCOMPARE(result.location, saved.location);
        QCOMPARE(result.url, saved.url);
        QCOMPARE(result.notes, saved.notes);
    }

    // What a notes field shows of long notes, with lines of at most 10 and 25 in all: their
    // start, ended at a line's end or a space near the cut, never inside a character.
    void shownNotes_data() {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("whole");
        QTest::newRow("short lines") << "one\ntwo three"
                                     << "one\ntwo three" << true;
        // Ten characters are still allowed; the limit itself does not cut.
        QTest::newRow("a line of the limit") << "abcdefghij\nx"
                                             << "abcdefghij\nx" << true;
        // The second line has 14 characters. The cut at 10 falls right after a space, so the text
        // ends before that space and the word stays complete.
        QTest::newRow("a long line: to a space near the cut") << "ab\nabcdefghi jklm"
                                                              << "ab\nabcdefghi" << false;
        // With no space to go back to, the line is cut at exactly ten characters.
        QTest::newRow("a long line without spaces") << "abcdefghijklmn"
                                                    << "abcdefghij" << false;
        // The emoji takes two UTF-16 units, the tenth and eleventh. A cut at ten would leave half
        // of it, so the text ends after nine.
        QTest::newRow("a character of two units at the cut")
            << QString("abcdefghi") + QString::fromUcs4(U"😀") + "xyz"
            << "abcdefghi" << false;
        // No line is too long, but three of them with their line breaks make 26, one over the
        // limit of 25. The third line is dropped whole, not cut by one character.
        QTest::newRow("too long in all: whole lines") << "abcdefgh\nabcdefgh\nabcdefgh\nabcd"
                                                      << "abcdefgh\nabcdefgh" << false;
    }

    void shownNotes() {
        QFETCH(QString, notes);
        QFETCH(QString, shown);
        QFETCH(bool, whole);
        const ItemText::NotesShown made = ItemText::shownNotes(notes, 10, 25);
        QCOMPARE(made.text, shown);
        QCOMPARE(made.whole, whole);
    }

    void priorities() {
        QCOMPARE(ReminderPriorities::fromStoreNumber(0), ReminderPriority::none);
        // Numbers outside the store's range count as no priority instead of failing, so an odd
        // stored value still gives a usable reminder.
        QCOMPARE(ReminderPriorities::fromStoreNumber(10), ReminderPriority::none);
        QCOMPARE(ReminderPriorities::fromStoreNumber(-1), ReminderPriority::none);
        QCOMPARE(ReminderPriorities::fromStoreNumber(3), ReminderPriority::high);
        QCOMPARE(ReminderPriorities::fromStoreNumber(7), ReminderPriority::low);
        // The raw value is a different scale from the store number: 3 is high in the store but no
        // valid raw value. Raw values are refused when unknown, and rule names must match in case.
        QVERIFY(!ReminderPriorities::fromRaw(3));
        QVERIFY(!RepeatRules::fromRaw(QStringLiteral("Weekly")));
        QCOMPARE(RepeatRules::fromRaw(QStringLiteral("biweekly")), std::optional(RepeatRule::biweekly));
    }
};

BRINDLET_TEST(TestItemText)
#include "tst_ItemText.moc"
