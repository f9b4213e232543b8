/*
 * Drives the clipboard history through its operations and checks which clips remain, in what
 * order, and which ones it hands back. Clips stand newest use first, those with the same hash are
 * copies of one another, and kept clips are spared by the limit, the text budget and clearing.
 * Favourites have an order of their own, by the date they were kept, which is why moving and
 * keeping rewrite dates. Operations such as adding, trimming and editing answer the clips that
 * left, so the tests check both that answer and the remaining list. Concealed clips live in the
 * history but stay out of its document.
 */
#include "TestRegistry.h"
#include "core/Clipboard/ClipHistory.h"
#include "core/Text/SearchQuery.h"

#include <QTest>
#include <QTimeZone>

using namespace brindlet;
using namespace Qt::StringLiterals;

namespace {

// A fixed moment instead of the clock, so orders and dates written as plain seconds give the same
// result on each run.
const QDateTime noon(QDate(2026, 3, 2), QTime(12, 0), QTimeZone::utc());

QDateTime at(int seconds) {
    return noon.addSecs(seconds);
}

// A plain text clip whose hash is its text; `used` seconds after noon.
Clip clip(const QString& id, int used, const QString& text = {}) {
    Clip c;
    c.id = id;
    c.created = at(used);
    c.used = at(used);
    c.text = text.isEmpty() ? id : text;
    // Equal texts thus give equal hashes, and two clips made with the same text are copies to the
    // history. Without a text the id stands in, which keeps clips with different ids apart.
    c.contentHash = c.text;
    c.byteCount = c.text.size();
    return c;
}

// The first date says when the clip was used, this one when it was kept. The two order different
// views, so tests often let them disagree.
Clip kept(Clip c, int favorited, const std::optional<QString>& list = {}) {
    c.favorited = at(favorited);
    c.list = list;
    return c;
}

QStringList ids(const QList<Clip>& clips) {
    QStringList result;
    for (const Clip& c : clips)
        result.append(c.id);
    return result;
}

} // namespace

class TestClipHistory : public QObject {
    Q_OBJECT

private slots:
    void constructorCleansListsAndSorts() {
        Clip listless = kept(clip(u"a"_s, 5), 1, u"gone"_s);
        Clip notKept = clip(u"b"_s, 5);
        notKept.list = u"A"_s;
        Clip inFavorites = kept(clip(u"c"_s, 9), 1, u"favorites"_s);
        Clip inA = kept(clip(u"d"_s, 1), 1, u"A"_s);
        // The negative limit must become 0. The plain clip b still survives, because constructing
        // cleans and sorts but doesn't apply the limit; that waits for a trim.
        const ClipHistory history({listless, notKept, inFavorites, inA}, -3, false,
                                  {{u"A"_s, u"one"_s}, {u"B"_s, u"two"_s}, {u"A"_s, u"again"_s}});
        // The favourites are put in front when the lists lack them, and the second list with id A
        // is dropped, so the first name wins.
        QCOMPARE(history.lists(),
                 (QList<ClipList>{ClipList::favorites, {u"A"_s, u"one"_s}, {u"B"_s, u"two"_s}}));
        // a and b were both used at 5 and keep the order they were given in.
        QCOMPARE(ids(history.clips()), (QStringList{u"c"_s, u"a"_s, u"b"_s, u"d"_s}));
        // An unknown list, a list on a clip that isn't kept and the favourites' own id all end as
        // no list. Clip a is still kept and falls to the favourites.
        QCOMPARE(history.clip(u"a"_s)->list, std::nullopt);
        QCOMPARE(history.clip(u"b"_s)->list, std::nullopt);
        QCOMPARE(history.clip(u"c"_s)->list, std::nullopt);
        QCOMPARE(history.clip(u"d"_s)->list, u"A"_s);
        QCOMPARE(history.limit(), 0);

        const ClipHistory ordered({}, 5, false, {{u"B"_s, u"b"_s}, ClipList::favorites, {u"A"_s, u"a"_s}});
        // Favourites that are given keep their place and aren't moved to the front.
        QCOMPARE(ordered.lists().at(1), ClipList::favorites);
    }

    void addMergesCopies_data() {
        QTest::addColumn<bool>("keepsRepeats");
        QTest::addColumn<QString>("copyOf");
        QTest::addColumn<int>("msecsAfterNewest");
        QTest::addColumn<bool>("merged");
        // Without repeats, a copy is found at any depth. With them, only the newest clip is
        // compared, and only while less than a second has passed, so 500 ms merges and 1000 ms
        // makes a new clip.
        QTest::newRow("fifth clip") << false << u"e"_s << 5000 << true;
        QTest::newRow("repeats: newest within a second") << true << u"a"_s << 500 << true;
        QTest::newRow("repeats: newest after a second") << true << u"a"_s << 1000 << false;
        QTest::newRow("repeats: second clip") << true << u"b"_s << 500 << false;
    }
    void addMergesCopies() {
        QFETCH(bool, keepsRepeats);
        QFETCH(QString, copyOf);
        QFETCH(int, msecsAfterNewest);
        QFETCH(bool, merged);
        Clip fifth = clip(u"e"_s, 0);
        fifth.favorited = at(-50);
        fifth.name = u"named"_s;
        ClipHistory history({clip(u"a"_s, 40), clip(u"b"_s, 30), clip(u"c"_s, 20), clip(u"d"_s, 10), fifth},
                            10, keepsRepeats);
        Clip copy = clip(u"new"_s, 0, copyOf);
        copy.used = at(40).addMSecs(msecsAfterNewest);
        copy.sourceName = u"Editor"_s;
        const QList<Clip> left = history.add(copy);
        QVERIFY(left.isEmpty());
        QCOMPARE(history.clips().size(), merged ? 5 : 6);
        const Clip front = history.clips().first();
        // A merge keeps the old clip's id, so whatever refers to it still holds. The date and
        // source come from the new copy; the name and the favourite date stay.
        QCOMPARE(front.id, merged ? copyOf : u"new"_s);
        QCOMPARE(front.used, copy.used);
        QCOMPARE(front.sourceName, u"Editor"_s);
        if (merged && copyOf == u"e"_s) {
            QCOMPARE(front.favorited, at(-50));
            QCOMPARE(front.name, u"named"_s);
        }
    }

    void addAtLimitZero() {
        ClipHistory history({clip(u"a"_s, 1)}, 0, false);
        // A plain clip that has no room is handed straight back and never stored. No trim runs for
        // it, so a stays for now.
        QCOMPARE(ids(history.add(clip(u"b"_s, 2))), QStringList{u"b"_s});
        QCOMPARE(ids(history.clips()), QStringList{u"a"_s});
        QCOMPARE(ids(history.add(kept(clip(u"k"_s, 3), 3))), QStringList{u"a"_s}); // the trim's
        QCOMPARE(ids(history.clips()), QStringList{u"k"_s});
    }

    void handmadeGoesByDate() {
        ClipHistory history({clip(u"a"_s, 30), clip(u"b"_s, 20), clip(u"c"_s, 10)}, 10, false);
        Clip made = kept(clip(u"m"_s, 15), 15);
        // A clip made by hand is placed by its date, 15, between 20 and 10. A copied one would go
        // to the front.
        made.isHandmade = true;
        history.add(made);
        QCOMPARE(ids(history.clips()), (QStringList{u"a"_s, u"b"_s, u"m"_s, u"c"_s}));
    }

    void trimByLimit() {
        // The limit counts plain clips alone. p1, p2 and p3 use up the 3, the kept clips between
        // them take no place, and p4 goes.
        ClipHistory history({kept(clip(u"k1"_s, 60), 1), clip(u"p1"_s, 50), kept(clip(u"k2"_s, 40), 2),
                             clip(u"p2"_s, 30), clip(u"p3"_s, 20), clip(u"p4"_s, 10)},
                            3, false);
        QCOMPARE(ids(history.trim()), QStringList{u"p4"_s});
        QCOMPARE(ids(history.clips()), (QStringList{u"k1"_s, u"p1"_s, u"k2"_s, u"p2"_s, u"p3"_s}));
    }

    void trimByBudget() {
        // Kept text counts toward the budget; the euro sign is three bytes of UTF-8.
        const qint64 keptChars = (ClipHistory::textBudget - 100) / 3;
        const Clip heavy = kept(clip(u"heavy"_s, 60, QString(keptChars, QChar(0x20AC))), 1);
        ClipHistory over({heavy, clip(u"newest"_s, 50, QString(200, u'n'))}, 10, false);
        QVERIFY(over.trim().isEmpty()); // the newest plain clip stays whatever its size

        const QString tenMB(10 * 1024 * 1024, u'y');
        ClipHistory history({heavy, clip(u"newest"_s, 50, QString(20, u'n')), clip(u"ten"_s, 40, tenMB),
                             clip(u"small"_s, 30, u"ten bytes!"_s)},
                            10, false);
        // After the 20 bytes of the newest clip about 80 are left. The 10 MB don't fit and go, but
        // the 10 bytes of the older clip do, so trimming passes over what is too big and goes on.
        QCOMPARE(ids(history.trim()), QStringList{u"ten"_s});
        QCOMPARE(ids(history.clips()), (QStringList{u"heavy"_s, u"newest"_s, u"small"_s}));
    }

    // A kept clip never turns concealed, whichever way the secret copy meets it.
    void keptClipNeverTurnsConcealed() {
        ClipHistory history({clip(u"a"_s, 20), kept(clip(u"k"_s, 10, u"pw"_s), 5)}, 10, false);
        Clip secret = clip(u"s"_s, 30, u"pw"_s);
        secret.isConcealed = true;
        QVERIFY(history.add(secret).isEmpty());
        // The secret merges into k, which moves to the front under its own id and is still written
        // to the document.
        QCOMPARE(history.clips().first().id, u"k"_s);
        QVERIFY(!history.clips().first().isConcealed);
        QVERIFY(history.json().encoded()->contains("\"pw\""));

        // Merging: a concealed clip and a kept clip with the same text.
        Clip concealed = clip(u"c"_s, 40, u"pin"_s);
        concealed.isConcealed = true;
        Clip named = kept(clip(u"n"_s, 10, u"pin"_s), 3);
        named.name = u"PIN"_s;
        // Constructing merges copies too when repeats are off. The kept clip survives with its
        // name and takes the later date of use, 40, from the concealed one.
        const ClipHistory merged({concealed, named}, 10, false);
        QCOMPARE(ids(merged.clips()), QStringList{u"n"_s});
        QVERIFY(!merged.clips().first().isConcealed);
        QCOMPARE(merged.clips().first().used, at(40));
        QCOMPARE(merged.clips().first().name, u"PIN"_s);

        // A favourite made by hand after a concealed copy of the same text is stored.
        ClipHistory afterSecret({concealed}, 10, false);
        Clip made = kept(clip(u"m"_s, 50, u"pin"_s), 50);
        made.isHandmade = true;
        // The concealed clip leaves and is answered. Merging the new clip into it would conceal
        // the favourite and so lose it from the document.
        QCOMPARE(ids(afterSecret.add(made)), QStringList{u"c"_s});
        QCOMPARE(ids(afterSecret.clips()), QStringList{u"m"_s});
        QVERIFY(afterSecret.json().encoded()->contains("\"pin\""));
    }

    void concealedRepeatOfPlainClipWins() {
        Clip concealed = clip(u"c"_s, 10, u"pw"_s);
        concealed.isConcealed = true;
        const ClipHistory history({clip(u"p"_s, 20, u"pw"_s), concealed}, 10, false);
        // Between two plain copies the concealed one wins, even if older, so that the secret text
        // isn't stored through its open copy. It takes the later date, 20.
        QCOMPARE(ids(history.clips()), QStringList{u"c"_s});
        QCOMPARE(history.clips().first().used, at(20));
    }

    void favoriteOffTrims() {
        ClipHistory history({clip(u"a"_s, 30), clip(u"b"_s, 20), kept(clip(u"k"_s, 10), 1)}, 2, false);
        // Once it is no longer kept, k counts toward the limit. It is the oldest of three plain
        // clips where 2 are allowed, so it goes at once and is answered.
        QCOMPARE(ids(history.setFavorite(u"k"_s, false, at(40))), QStringList{u"k"_s});
        QCOMPARE(ids(history.clips()), (QStringList{u"a"_s, u"b"_s}));
    }

    void keepDating_data() {
        QTest::addColumn<int>("keptAt");
        QTest::addColumn<int>("favorited");
        // A newly kept clip must come last among the favourites. Kept at 0 while the newest
        // favourite has 30, it is dated 31; kept at 60 it is already later and keeps that date.
        QTest::newRow("before the newest favourite") << 0 << 31;
        QTest::newRow("after it") << 60 << 60;
    }
    void keepDating() {
        QFETCH(int, keptAt);
        QFETCH(int, favorited);
        ClipHistory history({clip(u"a"_s, 1), kept(clip(u"f"_s, 2), 30)}, 10, false);
        history.keep(u"a"_s, ClipList::favoritesID, at(keptAt));
        QCOMPARE(history.clip(u"a"_s)->favorited, at(favorited));
    }

    void moveRedatesList_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<QStringList>("order");
        // Positions outside the list are clamped to its ends, not refused.
        QTest::newRow("past the end") << 10 << QStringList{u"a"_s, u"b"_s, u"d"_s, u"e"_s, u"c"_s};
        QTest::newRow("before the start") << -1 << QStringList{u"c"_s, u"a"_s, u"b"_s, u"d"_s, u"e"_s};
        QTest::newRow("same place") << 2 << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s};
    }
    void moveRedatesList() {
        QFETCH(int, position);
        QFETCH(QStringList, order);
        QList<Clip> clips;
        for (int i = 0; i < 5; ++i)
            clips.append(kept(clip(QString(QChar(u'a' + i)), i), 100 + 10 * i));
        ClipHistory history(clips, 10, false);
        history.move(u"c"_s, position, at(1000));
        const QList<Clip> favorites = history.favorites();
        QCOMPARE(ids(favorites), order);
        // The dates were 100, 110 and so on to 140. After a move the earliest stays and the others
        // follow one second apart, in the new order. This holds even for a move to the same place,
        // and the moment passed in, 1000, doesn't show.
        for (int k = 0; k < 5; ++k)
            QCOMPARE(*favorites[k].favorited, at(100 + k));
    }

    void rename_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<std::optional<QString>>("result");
        QTest::newRow("spaces") << u"   "_s << std::optional<QString>();
        // The name is cut to 80 characters, not refused. The break inside the last row's name
        // stays, unlike in the name of a list.
        QTest::newRow("81") << QString(81, u'n') << std::optional(QString(80, u'n'));
        QTest::newRow("trimmed, inner break kept") << u" a\nb \n"_s << std::optional(u"a\nb"_s);
    }
    void rename() {
        QFETCH(QString, name);
        QFETCH(std::optional<QString>, result);
        ClipHistory history({clip(u"a"_s, 1)}, 10, false);
        // An old name has to be there first: only then does the row of spaces show that a blank
        // name clears it and doesn't just leave it alone.
        history.rename(u"a"_s, u"old"_s);
        history.rename(u"a"_s, name);
        QCOMPARE(history.clip(u"a"_s)->name, result);
    }

    void editAnswersRemovedCopies() {
        Clip rich = clip(u"r"_s, 40, u"old"_s);
        rich.kind = ClipKind::richText;
        rich.attachments = {{u"html"_s, u"r.html"_s}};
        ClipHistory history({rich, clip(u"p"_s, 30, u"new"_s), kept(clip(u"k"_s, 20, u"new"_s), 1)}, 10,
                            true);
        // Built with repeats on, so that the two clips with the same text both survive. Switching
        // repeats off must not merge them yet, or the edit would have no p left to answer.
        history.setKeepsRepeats(false);
        // The edit makes r a copy of both others. The plain one leaves, the kept one stays.
        QCOMPARE(ids(history.edit(u"r"_s, u"new"_s, u"new"_s)), QStringList{u"p"_s});
        const Clip edited = *history.clip(u"r"_s);
        // New plain text no longer matches the old formatting, so the clip becomes text, loses its
        // attachments and has its size counted anew: 3 bytes.
        QCOMPARE(edited.kind, ClipKind::text);
        QVERIFY(edited.attachments.isEmpty());
        QCOMPARE(edited.byteCount, 3);
        QCOMPARE(ids(history.clips()), (QStringList{u"r"_s, u"k"_s}));
    }

    void restore() {
        ClipHistory history({clip(u"a"_s, 30), clip(u"b"_s, 10)}, 10, false);
        // The id is still present, so nothing happens: a is neither doubled nor moved back to its
        // older date, as the order below shows.
        QVERIFY(history.restore(clip(u"a"_s, 5)).isEmpty());
        QCOMPARE(history.clips().size(), 2);
        QVERIFY(history.restore(clip(u"m"_s, 20)).isEmpty());
        // A restored clip returns to its place by date, 20 between 30 and 10, not to the front.
        QCOMPARE(ids(history.clips()), (QStringList{u"a"_s, u"m"_s, u"b"_s}));
    }

    void restoreAfterItsListWasRemoved() {
        ClipHistory history({}, 10, false);
        const ClipList list = *history.addList(u"Work"_s);
        history.add(clip(u"a"_s, 1));
        history.keep(u"a"_s, list.id, at(2));
        // This copy still names the list that is removed next. Restoring has to check that name
        // again, or the clip would be kept in a list that no longer exists.
        const Clip removed = *history.remove(u"a"_s);
        history.removeList(list.id, at(3));
        history.restore(removed);
        QCOMPARE(history.clip(u"a"_s)->keptIn(), ClipList::favoritesID);
        QCOMPARE(ids(history.favorites()), QStringList{u"a"_s});
    }

    void clearKeepsKept() {
        ClipHistory history({clip(u"a"_s, 3), kept(clip(u"k"_s, 2), 1), clip(u"b"_s, 1)}, 10, false);
        // The clips that left are answered in the history's order, newest first.
        QCOMPARE(ids(history.clear()), (QStringList{u"a"_s, u"b"_s}));
        QCOMPARE(ids(history.clips()), QStringList{u"k"_s});
    }

    void search() {
        Clip secret = clip(u"s"_s, 50, u"apple secret"_s);
        secret.isConcealed = true;
        Clip named = kept(clip(u"n"_s, 40, u"body"_s), 2);
        named.name = u"Äpfel"_s;
        // The word begins right after the searched part and isn't found. In the next clip it ends
        // exactly with that part and is.
        Clip deep = clip(u"d"_s, 30, QString(ClipHistory::searchedPrefix, u'x') + u"apple"_s);
        Clip near = clip(u"e"_s, 20, QString(ClipHistory::searchedPrefix - 5, u'x') + u"apple"_s);
        ClipHistory history({secret, named, deep, near, kept(clip(u"f"_s, 10, u"Apple pie"_s), 1)}, 10,
                            false);
        // The concealed clip holds the word as well but must not show up for it, since a hit would
        // give its text away.
        QCOMPARE(ids(history.search(SearchQuery(u"apple"_s), std::nullopt)), (QStringList{u"e"_s, u"f"_s}));
        QCOMPARE(ids(history.search(SearchQuery(u"APFEL"_s), std::nullopt)), QStringList{u"n"_s});
        // Within the favourites the order is by the date kept, so f at 1 precedes n at 2, although
        // n was used later.
        QCOMPARE(ids(history.search(SearchQuery(), ClipList::favoritesID)), (QStringList{u"f"_s, u"n"_s}));
        // An empty query lists all clips, the concealed one included.
        QCOMPARE(ids(history.search(SearchQuery(), std::nullopt)).size(), 5);
        // A callback that answers true stops the search, which then gives no clips instead of a
        // part of them.
        QVERIFY(history.search(SearchQuery(u"apple"_s), std::nullopt, [] { return true; }).isEmpty());
    }

    // Texts are matched as they stand where ASCII allows and folded only where they must be: the
    // answers are those of the folded name and text start.
    void searchMatchesFoldedText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("found");
        // Leaves room for exactly three more characters in the searched start.
        const QString before = QString(ClipHistory::searchedPrefix - 3, u'x');
        const QString longWord = QString(300, u'q') + u"z"_s;
        QTest::newRow("ASCII, other case") << u"The Quick Fox"_s << QString() << u"quick FOX"_s << true;
        QTest::newRow("ASCII, absent") << u"The Quick Fox"_s << QString() << u"quack"_s << false;
        // All words of a query must be found, in whatever order; fox alone isn't enough.
        QTest::newRow("ASCII, one word absent") << u"The Quick Fox"_s << QString() << u"fox dog"_s << false;
        QTest::newRow("sharp s by ss") << u"Stra\u00dfe"_s << QString() << u"STRASSE"_s << true;
        QTest::newRow("ss by sharp s") << u"Strasse"_s << QString() << u"stra\u00dfe"_s << true;
        QTest::newRow("accent dropped") << u"Caf\u00e9 au lait"_s << QString() << u"cafe"_s << true;
        QTest::newRow("combining mark dropped") << u"Cafe\u0301s"_s << QString() << u"cafes"_s << true;
        // The text folds to nasse. The match begins in the plain a and runs on into the two
        // letters from the sharp s, so the stretches can't be searched apart from each other.
        QTest::newRow("beside a stretch that folds to other letters")
            << u"\u00f1a\u00dfe"_s << QString() << u"asse"_s << true;
        // The folded omega stands between o and x. Dropping the stretch instead of folding it
        // would join the two into a false match.
        QTest::newRow("broken by a stretch that folds to other letters")
            << u"Fo\u03a9x"_s << QString() << u"fox"_s << false;
        QTest::newRow("non-ASCII word around a mark")
            << u"Cafe\u0301"_s << QString() << u"caf\u00e9"_s << true;
        QTest::newRow("full width") << u"\uff21\uff22\uff23"_s << QString() << u"abc"_s << true;
        QTest::newRow("non-ASCII word in ASCII text") << u"cafe"_s << QString() << u"caf\u00e9"_s << true;
        QTest::newRow("non-ASCII word absent") << u"cafe"_s << QString() << u"na\u00efve"_s << false;
        // The capital sigma and the final small one must fold to the same letter for this to
        // match.
        QTest::newRow("Greek") << u"\u039b\u038c\u0393\u039f\u03a3"_s << QString()
                               << u"\u03bb\u03cc\u03b3\u03bf\u03c2"_s << true;
        QTest::newRow("Greek word in ASCII text")
            << u"logos"_s << QString() << u"\u03bb\u03cc\u03b3\u03bf\u03c2"_s << false;
        QTest::newRow("dotted capital I") << u"\u0130stanbul"_s << QString() << u"istanbul"_s << true;
        QTest::newRow("beside an emoji") << u"\U0001F600Fox\U0001F600"_s << QString() << u"fox"_s << true;
        QTest::newRow("in the name") << u"body"_s << u"Gro\u00dfe Liste"_s << u"grosse"_s << true;
        // Each word may be found in either place, but a single word must lie within one of them:
        // the name and the text are not joined.
        QTest::newRow("one in the name, one in the text") << u"body"_s << u"Name"_s << u"name body"_s << true;
        QTest::newRow("not across name and text") << u"body"_s << u"Name"_s << u"namebody"_s << false;
        QTest::newRow("ends at the searched start") << before + u"Fox"_s << QString() << u"fox"_s << true;
        QTest::newRow("runs past the searched start")
            << before + u"Foxy"_s << QString() << u"foxy"_s << false;
        // With x, F and the accented e the three places are used up, so the last e is outside and
        // fee stays incomplete.
        QTest::newRow("past the start, not ASCII")
            << before + u"xF\u00e9e"_s << QString() << u"fee"_s << false;
        QTest::newRow("longer than the text") << u"fox"_s << QString() << u"foxes"_s << false;
        QTest::newRow("long word") << u"a "_s + longWord + u" b"_s << QString() << longWord.toUpper() << true;
        // The query has 301 times q before the z and the text only 300, so a comparison that stops
        // early on long words would find it wrongly.
        QTest::newRow("long word, one unit off")
            << u"a "_s + longWord + u" b"_s << QString() << u"q"_s + longWord << false;
    }
    void searchMatchesFoldedText() {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, query);
        QFETCH(bool, found);
        Clip c = clip(u"c"_s, 1, text);
        if (!name.isEmpty()) {
            c = kept(c, 1);
            c.name = name;
        }
        const ClipHistory history({c}, 10, false);
        QCOMPARE(history.search(SearchQuery(query), std::nullopt).size(), found ? 1 : 0);
    }

    void searchSize() {
        Clip big = clip(u"b"_s, 2, QString(300'000, u'x'));
        big.name = u"ab"_s;
        Clip secret = clip(u"s"_s, 1, u"secret"_s);
        secret.isConcealed = true;
        // Of the 300,000 characters the searched 200,000 count, and the name adds 2. The concealed
        // clip adds nothing, as its text isn't searched.
        QCOMPARE(ClipHistory({big, secret}, 10, false).searchSize(std::nullopt), 200'002);
    }

    void listOperations() {
        ClipHistory history({}, 10, false);
        // A name that is blank after trimming makes no list.
        QCOMPARE(history.addList(u" \n "_s), std::nullopt);
        const ClipList a = *history.addList(u"Same"_s);
        const ClipList b = *history.addList(u"Same"_s);
        // Two lists may share a name; their ids tell them apart.
        QVERIFY(a.id != b.id);
        QCOMPARE(a.id.size(), 36);
        history.renameList(ClipList::favoritesID, u"Mine"_s);
        history.removeList(ClipList::favoritesID, at(0));
        // Renaming and removing leave the favourites as they are. Their place isn't fixed, though:
        // the move below puts another list before them, with positions clamped at both ends.
        QCOMPARE(history.lists().first(), ClipList::favorites);
        history.moveList(b.id, -5);
        QCOMPARE(history.lists().first().id, b.id);
        history.moveList(b.id, 99);
        QCOMPARE(history.lists().last().id, b.id);
        history.renameList(a.id, u"First\nline"_s);
        QCOMPARE(history.list(a.id)->name, u"First line"_s);
    }

    void removeListMovesClipsToFavorites() {
        QList<Clip> clips{kept(clip(u"f1"_s, 1), 10), kept(clip(u"f2"_s, 2), 20)};
        for (int i = 0; i < 3; ++i)
            clips.append(kept(clip(u"L"_s + QString::number(i), 3 + i), 5 + i, u"L"_s));
        ClipHistory history(clips, 10, false, {{u"L"_s, u"List"_s}});
        history.removeList(u"L"_s, at(0));
        const QList<Clip> favorites = history.favorites();
        // The moved clips were kept earlier, at 5 to 7, than the favourites at 10 and 20. They
        // still go behind them, in their old order, and are dated 21, 22 and 23 for that.
        QCOMPARE(ids(favorites), (QStringList{u"f1"_s, u"f2"_s, u"L0"_s, u"L1"_s, u"L2"_s}));
        QCOMPARE(*favorites[2].favorited, at(21));
        QCOMPARE(*favorites[4].favorited, at(23));
        QCOMPARE(history.lists(), QList<ClipList>{ClipList::favorites});
    }

    void listNames_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::newRow("blank") << u" \n \t"_s << std::optional<QString>();
        QTest::newRow("inner line feed") << u"a\nb"_s << std::optional(u"a b"_s);
        // List names are cut at 40 characters, half of what a clip's name may have.
        QTest::newRow("50") << QString(50, u'l') << std::optional(QString(40, u'l'));
    }
    void listNames() {
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, name);
        QCOMPARE(ClipList::nameFrom(text), name);
    }

    void listObjects_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<std::optional<ClipList>>("list");
        // The favourites are known by their id alone. A name in the document is ignored and none
        // is written, so it can't be changed from there.
        QTest::newRow("favorites ignores name")
            << QByteArray(R"({"id":"favorites","name":"x"})") << std::optional(ClipList::favorites);
        QTest::newRow("own") << QByteArray(R"({"id":"L","name":" Work "})")
                             << std::optional(ClipList{u"L"_s, u"Work"_s});
        QTest::newRow("id 65") << (R"({"id":")" + QByteArray(65, 'i') + R"(","name":"n"})")
                               << std::optional<ClipList>();
        QTest::newRow("empty id") << QByteArray(R"({"id":"","name":"n"})") << std::optional<ClipList>();
        QTest::newRow("blank name") << QByteArray(R"({"id":"L","name":"   "})") << std::optional<ClipList>();
        QTest::newRow("no name") << QByteArray(R"({"id":"L"})") << std::optional<ClipList>();
    }
    void listObjects() {
        QFETCH(QByteArray, json);
        QFETCH(std::optional<ClipList>, list);
        QCOMPARE(ClipList::fromJson(*JSONValue::decode(json)), list);
        QCOMPARE(*ClipList::favorites.json().encoded(), QByteArray(R"({"id":"favorites"})"));
    }

    void document_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("clips"); // -1: no history
        const QByteArray good = R"({"id":"a","kind":"text","created":1,"text":"a","hash":"a"})";
        const QByteArray other = R"({"id":"b","kind":"text","created":2,"text":"b","hash":"b"})";
        const QByteArray bad = R"({"id":"c","kind":"rtf","created":3,"text":"c","hash":"c"})";
        QTest::newRow("other format") << QByteArray(R"({"format":"x","clips":[]})") << -1;
        QTest::newRow("clips object")
            << QByteArray(R"({"format":"app.brindlet.clipboard-history","clips":{}})") << -1;
        QTest::newRow("not an object") << QByteArray("[]") << -1;
        // A higher version is read all the same, and the next row does without one; what counts is
        // the format and an array of clips.
        QTest::newRow("version 7") << R"({"format":"app.brindlet.clipboard-history","version":7,"clips":[)" +
                                          good + "]}"
                                   << 1;
        // One unreadable clip costs only itself: two of the three are read.
        QTest::newRow("bad clip skipped") << R"({"format":"app.brindlet.clipboard-history","clips":[)" +
                                                 good + ',' + bad + ',' + other + "]}"
                                          << 2;
    }
    void document() {
        QFETCH(QByteArray, json);
        QFETCH(int, clips);
        const auto history = ClipHistory::fromJson(*JSONValue::decode(json), 10, false);
        QCOMPARE(history.has_value(), clips >= 0);
        if (history) {
            QCOMPARE(history->clips().size(), clips);
            // The favourites exist even when the document has no lists.
            QCOMPARE(history->lists(), QList<ClipList>{ClipList::favorites});
        }
    }

    void documentLeavesOutConcealed() {
        Clip secret = clip(u"s"_s, 3, u"secret"_s);
        secret.isConcealed = true;
        ClipHistory history({secret, clip(u"a"_s, 2), kept(clip(u"k"_s, 1), 1, u"L"_s)}, 10, false,
                            {{u"L"_s, u"List"_s}});
        const JSONValue document = history.json();
        QVERIFY(!document.encoded()->contains("secret"));
        QCOMPARE(*document[u"format"_s], JSONValue(u"app.brindlet.clipboard-history"_s));
        QCOMPARE(*document[u"version"_s], JSONValue(1));
        // The document was written without the secret, so the history must lose it too before the
        // two can be equal. The limit and the repeats setting aren't read from the document but
        // passed in again.
        history.remove(u"s"_s);
        QCOMPARE(ClipHistory::fromJson(document, 10, false), history);
    }
};

BRINDLET_TEST(TestClipHistory)
#include "tst_ClipHistory.moc"
