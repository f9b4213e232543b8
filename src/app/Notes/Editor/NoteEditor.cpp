/*
 * Keeps a copy of the note's text, selection and undo state in step with an editor that runs in a
 * web page, so other code can read them at once. Calls go out as scripts, queued until the page
 * reports ready; messages come back through received(), and those about a note count only with the
 * current document's number. When a change does not fit the copy, the page's text is fetched
 * whole. When the page ends, a new one is loaded from the copy. Keys passed on but not yet
 * reported are remembered, so a rescued text can include them.
 */
#include "app/Notes/Editor/NoteEditor.h"

#include "app/Look/Theme.h"
#include "app/Notes/Editor/LinkPopover.h"
#include "core/Log.h"
#include "core/Text/TextDiff.h"
#include "core/Timers/Clock.h"

#include <QApplication>
#include <QColor>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeySequence>
#include <QLocale>
#include <QPalette>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace brindlet {

namespace {

const QString loadScript = QStringLiteral("return brin.load(text, options)");
const QString snapshotScript = QStringLiteral("return brin.snapshot()");

// An integer field from the page: any number, its fraction cut off; anything else is absent.
std::optional<qint64> intOf(const QJsonValue& value) {
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    // Casting a number that is not finite or does not fit is undefined in C++. Up to 1e15 a double
    // still holds every integer exactly. 3.7 gives 3 and -3.7 gives -3.
    if (!std::isfinite(number) || std::abs(number) > 1e15)
        return std::nullopt;
    return qint64(std::trunc(number));
}

// Strict: a number or a string is absent, not false, and the caller picks the default.
std::optional<bool> boolOf(const QJsonValue& value) {
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

// The text as the page and the mirror hold it, and the line break to put back when it leaves the
// editor. Offsets into the text count a break as one character.
struct Broken {
    QString text;
    QString lineBreak;
};

// The note's own line break and its text with "\n" breaks only.
Broken withNewlines(const QString& text) {
    QString lineBreak = QStringLiteral("\n");
    if (text.contains(QLatin1String("\r\n")))
        lineBreak = QStringLiteral("\r\n");
    else if (text.contains(QLatin1Char('\r')))
        lineBreak = QStringLiteral("\r");
    if (lineBreak == QLatin1String("\n"))
        return {text, lineBreak};
    QString plain = text;
    // The pairs go first; the other way round, "\r\n" would turn into two line breaks.
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return {plain, lineBreak};
}

// Fits a selection into a text of the given length, keeping its start where possible: at length 8,
// start 5 with length 10 becomes 5 with 3, and start 12 becomes an empty selection at 8.
TextRange clampedStart(TextRange selection, qsizetype length) {
    const qsizetype start = std::min(std::max<qsizetype>(selection.location, 0), length);
    return {start, std::clamp<qsizetype>(selection.length, 0, length - start)};
}

// The page takes start and end, not start and length: location 5 with length 3 is sent as [5, 8].
QJsonArray rangeJson(TextRange range) {
    return QJsonArray{double(range.location), double(range.end())};
}

} // namespace

// beep, accent and dark are plain function members with working defaults, so an owner can put
// others in their place. The page is not made here but by makePage(), and the application object
// must already exist for the event filter.
NoteEditor::NoteEditor(Clock& clock, PageMaker makePage, QObject* parent)
    : QObject(parent), m_clock(clock), m_makePage(std::move(makePage)) {
    beep = [] { QApplication::beep(); };
    accent = [] {
        // toRgb() comes first because the palette may hold the colour in another model. Each part
        // is scaled to 255 and cut off, so 0.5 becomes 127, written 7f.
        const QColor colour = QGuiApplication::palette().color(QPalette::Highlight).toRgb();
        return QString::asprintf("#%02x%02x%02x", int(colour.redF() * 255), int(colour.greenF() * 255),
                                 int(colour.blueF() * 255));
    };
    dark = [] { return Theme::appearance(nullptr).dark; };
    qApp->installEventFilter(this);
}

NoteEditor::~NoteEditor() = default;

bool NoteEditor::eventFilter(QObject* watched, QEvent* event) {
    // The filter sits on the application object, so events of other objects pass here too. Before
    // the page is ready there is nothing to tell: ready() sends the colours itself.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && m_isReady)
        accentChanged();
    return QObject::eventFilter(watched, event);
}

// Makes the page once; later calls do nothing, and when the maker returns none, a later call tries
// again. The signals are connected before the page loads, so its first "ready" cannot be missed.
void NoteEditor::makePage() {
    if (m_page || !m_makePage)
        return;
    m_page = m_makePage(*this);
    if (!m_page)
        return;
    m_page->setParent(this);
    connect(m_page, &EditorPage::received, this, &NoteEditor::received);
    connect(m_page, &EditorPage::ended, this, &NoteEditor::pageEnded);
    m_page->setZoom(m_pageZoom);
    loadPage();
}

void NoteEditor::setPageZoom(double factor) {
    // Kept for a page that is made later; makePage() applies it.
    m_pageZoom = factor;
    if (m_page)
        m_page->setZoom(factor);
}

// ---- the words ----

QJsonObject NoteEditor::pageWords() {
    // The keys are fixed names on the page's side and must not be translated or changed; only the
    // values are. A $ in a value has to survive translation, as it marks the place of a number.
    QJsonObject phrases;
    //: Tooltip of an invisible character shown as a dot in the note editor
    phrases[QStringLiteral("Control character")] = tr("Control character");
    //: Spoken after the selected text of a note was deleted
    phrases[QStringLiteral("Selection deleted")] = tr("Selection deleted");
    //: Spoken before the text of the match found in a note
    phrases[QStringLiteral("current match")] = tr("current match");
    //: Spoken before the line number of the match found
    phrases[QStringLiteral("on line")] = tr("on line");
    //: Spoken after replacing every match; $ is the number
    phrases[QStringLiteral("replaced $ matches")] = tr("replaced $ matches");
    //: Spoken after replacing one match; $ is the line number
    phrases[QStringLiteral("replaced match on line $")] = tr("replaced match on line $");
    // The find bar's own texts, by the editor's names for them.
    phrases[QStringLiteral("Find")] = tr("Find");
    phrases[QStringLiteral("Replace")] = tr("Replace");
    //: Find bar button: goes to the next match
    phrases[QStringLiteral("next")] = tr("Next");
    //: Find bar button: goes to the previous match
    phrases[QStringLiteral("previous")] = tr("Previous");
    //: Find bar button: selects every match
    phrases[QStringLiteral("all")] = tr("Select All");
    phrases[QStringLiteral("match case")] = tr("Match Case");
    //: Find bar option: the text searched for is a regular expression
    phrases[QStringLiteral("regexp")] = tr("Regular Expression");
    phrases[QStringLiteral("by word")] = tr("Whole Words");
    //: Find bar button: replaces the selected match
    phrases[QStringLiteral("replace")] = tr("Replace");
    //: Find bar button: replaces every match
    phrases[QStringLiteral("replace all")] = tr("Replace All");
    //: Accessibility: the button that closes the find bar
    phrases[QStringLiteral("close")] = tr("Done");
    //: The field that moves the caret to a line number
    phrases[QStringLiteral("Go to line")] = tr("Go to line");
    //: Button: moves the caret to the line number typed
    phrases[QStringLiteral("go")] = tr("Go");

    const QStringList languages = QLocale().uiLanguages();
    // {current} and {total} go through tr() as its arguments, so a translation can move them but
    // not misspell them. They stay in the text as marks.
    QJsonObject words;
    words[QStringLiteral("language")] = languages.isEmpty() ? QStringLiteral("en") : languages.first();
    //: Screen reader: the note being edited
    words[QStringLiteral("note")] = tr("Note");
    words[QStringLiteral("find")] = tr("Find");
    words[QStringLiteral("findOptions")] = tr("Find options");
    words[QStringLiteral("matchCase")] = tr("Match Case");
    words[QStringLiteral("wholeWords")] = tr("Whole Words");
    words[QStringLiteral("showReplace")] = tr("Show Replace");
    words[QStringLiteral("hideReplace")] = tr("Hide Replace");
    words[QStringLiteral("previousMatch")] = tr("Previous match (Shift+Return)");
    words[QStringLiteral("nextMatch")] = tr("Next match (Return)");
    words[QStringLiteral("done")] = tr("Done");
    words[QStringLiteral("doneTooltip")] = tr("Done (Esc)");
    words[QStringLiteral("replace")] = tr("Replace");
    words[QStringLiteral("replaceOne")] = tr("Replace this match");
    words[QStringLiteral("replaceAll")] = tr("All");
    words[QStringLiteral("replaceAllTooltip")] = tr("Replace every match");
    words[QStringLiteral("noResults")] = tr("No results");
    //: The selected match and the number of matches in a note, "2 of 7"
    words[QStringLiteral("matchOf")] =
        tr("%1 of %2").arg(QStringLiteral("{current}"), QStringLiteral("{total}"));
    //: The number of matches while none is selected, "7 found"
    words[QStringLiteral("found")] = tr("%1 found").arg(QStringLiteral("{total}"));
    words[QStringLiteral("copyCode")] = tr("Copy the code");
    words[QStringLiteral("copied")] = tr("Copied");
    words[QStringLiteral("dragItem")] = tr("Drag to move this item");
    words[QStringLiteral("columnOptions")] = tr("Click for column options · drag to move");
    words[QStringLiteral("rowOptions")] = tr("Click for row options · drag to move");
    words[QStringLiteral("tableOptions")] = tr("Table options");
    words[QStringLiteral("phrases")] = phrases;
    return words;
}

QString NoteEditor::wordsScript() {
    // QJsonObject keeps its keys sorted; the two separators would end a script line.
    QString json = QString::fromUtf8(QJsonDocument(pageWords()).toJson(QJsonDocument::Compact));
    if (json.isEmpty())
        json = QStringLiteral("{}");
    // Both characters can stand only inside a JSON string, where the escape means the same
    // character.
    json.replace(QChar(0x2028), QLatin1String("\\u2028"));
    json.replace(QChar(0x2029), QLatin1String("\\u2029"));
    return QStringLiteral("window.brinWords = ") + json + QLatin1Char(';');
}

// ---- calls and messages ----

void NoteEditor::call(const QString& script, const QJsonObject& arguments, EditorPage::Answer then) {
    // The step looks the page up when it runs, not when it is queued, so a call made before the
    // page exists still reaches the one that reports ready later. If the editor or its page is
    // gone by then, the call is dropped without an answer.
    QPointer<NoteEditor> self(this);
    auto step = [self, script, arguments, then = std::move(then)] {
        if (!self || !self->m_page)
            return;
        EditorPage::Answer answer;
        if (then) {
            // An answer may come after the editor was destroyed; `then` is not run in that case,
            // so callers may capture `this`.
            answer = [self, then](const QJsonValue& value) {
                if (self)
                    then(value);
            };
        }
        self->m_page->call(script, arguments, std::move(answer));
    };
    // The queue keeps the order of the calls, and ready() runs it in that order.
    if (m_isReady)
        step();
    else
        m_waiting.append(std::move(step));
}

void NoteEditor::loadPage() {
    // Cleared before the page starts loading, so calls made from here on wait for its next "ready"
    // message.
    m_isReady = false;
    if (m_page)
        m_page->loadPage();
}

// Runs work once after a delay. The timer is held in m_timers under its own key until it fires,
// and does nothing if the editor is gone.
void NoteEditor::after(double seconds, std::function<void()> work) {
    const quint64 key = m_nextTimer++;
    QPointer<NoteEditor> self(this);
    m_timers.emplace(key, m_clock.schedule(seconds, false, 0, [self, key, work = std::move(work)] {
        if (!self)
            return;
        // Copied out first: erasing the timer may destroy the very closure that is running, and
        // work with it.
        const auto run = work;
        self->m_timers.erase(key);
        run();
    }));
}

void NoteEditor::received(const QJsonValue& value) {
    if (!value.isObject())
        return;
    const QJsonObject body = value.toObject();
    const QJsonValue typeValue = body.value(QLatin1String("type"));
    if (!typeValue.isString())
        return;
    const QString type = typeValue.toString();
    if (type == QLatin1String("ready")) {
        ready();
        return;
    }
    if (type == QLatin1String("focus")) {
        // A missing or malformed value counts as not focused.
        m_isFocused = boolOf(body.value(QLatin1String("focused"))).value_or(false);
        return;
    }
    if (type == QLatin1String("caret")) {
        const QJsonObject caret = body.value(QLatin1String("caret")).toObject();
        const QJsonValue x = caret.value(QLatin1String("x"));
        const QJsonValue y = caret.value(QLatin1String("y"));
        const QJsonValue h = caret.value(QLatin1String("h"));
        // Without all three numbers there is no caret to report, and listeners get an empty
        // optional rather than a rectangle at zero. The width is always 0.
        emit caretMoved(x.isDouble() && y.isDouble() && h.isDouble()
                            ? std::optional(QRectF(x.toDouble(), y.toDouble(), 0, h.toDouble()))
                            : std::nullopt);
        return;
    }
    if (type == QLatin1String("composing")) {
        m_isComposing = boolOf(body.value(QLatin1String("on"))).value_or(false);
        return;
    }
    if (type == QLatin1String("copyCode")) {
        emit copyTextRequested(body.value(QLatin1String("text")).toString());
        return;
    }
    if (type == QLatin1String("openURL")) {
        // Only the host's link rules open anything; the page never does.
        const QJsonValue url = body.value(QLatin1String("url"));
        if (url.isString() && !url.toString().isEmpty())
            emit openLinkRequested(url.toString());
        return;
    }
    static const QStringList ofDocument{QStringLiteral("changed"),   QStringLiteral("selection"),
                                        QStringLiteral("toggled"),   QStringLiteral("tableAddRow"),
                                        QStringLiteral("tableMenu"), QStringLiteral("context")};
    // The messages above concern the page and are taken at any time. The ones below speak of
    // positions in a note and must pass the document test first.
    if (!ofDocument.contains(type))
        return;
    // Drops messages still on their way from a note that was replaced: once load() has gone from
    // document 3 to 4, a change marked 3 must not touch the new text. Number 0 means that no note
    // was loaded yet.
    if (intOf(body.value(QLatin1String("doc"))) != std::optional<qint64>(m_docID) || m_docID == 0)
        return;
    // Done before the message itself, because its text already contains these keys. A listener of
    // textChanged() that asks for textWithUnreportedKeys() would otherwise get them twice.
    keysSeen(body.value(QLatin1String("keys")));
    if (type == QLatin1String("changed")) {
        changed(body);
    } else if (type == QLatin1String("selection")) {
        setSelection(body.value(QLatin1String("selection")));
        m_selectionMovedByTyping = false;
        selectionMoved();
    } else if (type == QLatin1String("toggled")) {
        // Only ticking an item moves it; unticking or a missing "checked" does nothing.
        const auto lineFrom = intOf(body.value(QLatin1String("lineFrom")));
        if (lineFrom && boolOf(body.value(QLatin1String("checked"))) == true && moveTickedDown)
            sortTickedSoon(*lineFrom);
    } else if (type == QLatin1String("tableAddRow")) {
        const auto pos = intOf(body.value(QLatin1String("pos")));
        if (pos)
            addTableRow(*pos, int(intOf(body.value(QLatin1String("column"))).value_or(0)));
    } else if (type == QLatin1String("tableMenu")) {
        const auto pos = intOf(body.value(QLatin1String("pos")));
        if (!pos)
            return;
        // Any other word is treated as no part at all.
        QString part = body.value(QLatin1String("part")).toString();
        if (part != QLatin1String("row") && part != QLatin1String("column"))
            part.clear();
        const QJsonValue x = body.value(QLatin1String("x"));
        const QJsonValue y = body.value(QLatin1String("y"));
        showTableMenu(*pos, part, QPointF(x.isDouble() ? x.toDouble() : 0, y.isDouble() ? y.toDouble() : 0));
    } else if (type == QLatin1String("context")) {
        ContextTarget target;
        // -1 stands for a click with no place in the text.
        target.location = intOf(body.value(QLatin1String("pos"))).value_or(-1);
        const QJsonValue url = body.value(QLatin1String("url"));
        if (url.isString())
            target.url = url.toString();
        target.time = m_clock.now();
        m_contextTarget = target;
    }
}

void NoteEditor::ready() {
    // A page that reports ready again by itself has lost the note and is shown it once more. With
    // calls in the queue this is left out, as load() may be among them. It must be read here,
    // before the queue is emptied below.
    const bool showAgain = m_docID >= 1 && m_waiting.isEmpty();
    m_isReady = true;
    // Key numbers start over with the new page, so keys kept under the old count could not be
    // compared with its reports. Forgetting what was told makes reportKeyboard() speak even if the
    // state is the same.
    m_keysForwarded = 0;
    m_unreportedKeys.clear();
    m_toldKeyboard.reset();
    // The flag is cleared whether or not the keyboard can be taken, so the attempt is made once
    // per ended page. The page is told with brin.focus() further down, after its settings.
    const bool keyboardBack = std::exchange(m_keyboardAtEnd, false) && takeKeyboardBack();
    accentChanged();
    call(QStringLiteral("brin.setCopyMarkdown(on)"), {{QStringLiteral("on"), m_copyMarkdown}});
    reportKeyboard();
    if (keyboardBack)
        call(QStringLiteral("brin.focus()"));
    // Moved out before it is run. m_isReady is already true, so a step that makes another call
    // reaches the page directly and does not grow the list being walked.
    const QList<std::function<void()>> waiting = std::exchange(m_waiting, {});
    for (const auto& step : waiting)
        step();
    if (showAgain)
        reshow();
}

// ---- the mirror ----
void NoteEditor::keyForwarded(const QString& text, int key, Qt::KeyboardModifiers modifiers) {
    // Counted before any test, even for keys that are not kept, because the page reports a running
    // count and the numbers have to match it.
    const qint64 number = ++m_keysForwarded;
    if (!m_isReady || !m_isFocused || m_isComposing || m_docID == 0)
        return;
    static const QSet<int> editingKeys{Qt::Key_Return, Qt::Key_Enter,   Qt::Key_Backspace, Qt::Key_Delete,
                                       Qt::Key_Left,   Qt::Key_Right,   Qt::Key_Up,        Qt::Key_Down,
                                       Qt::Key_Home,   Qt::Key_End,     Qt::Key_PageUp,    Qt::Key_PageDown,
                                       Qt::Key_Tab,    Qt::Key_Backtab, Qt::Key_Insert};
    // Return, Backspace and the like can carry a control character as their text; it is not
    // printable, so they are judged and kept by their key code.
    const bool printable = !text.isEmpty() && std::ranges::all_of(text, [](QChar c) { return c.isPrint(); });
    const bool shortcut = modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    static const QSet<int> modifierKeys{Qt::Key_Shift,   Qt::Key_Control,  Qt::Key_Alt,     Qt::Key_Meta,
                                        Qt::Key_AltGr,   Qt::Key_CapsLock, Qt::Key_NumLock, Qt::Key_Super_L,
                                        Qt::Key_Super_R, Qt::Key_Hyper_L,  Qt::Key_Hyper_R};
    // Keys that change neither text nor caret (modifiers alone, Escape, function keys) are not kept.
    if (!printable && !editingKeys.contains(key) && !(shortcut && !modifierKeys.contains(key)))
        return;
    const double now = m_clock.now();
    // Keys are stored in the order of their time, so the search can stop at the first one young
    // enough.
    while (!m_unreportedKeys.isEmpty() && m_unreportedKeys.first().at < now - longestUnreported)
        m_unreportedKeys.removeFirst();
    m_unreportedKeys.append({number, printable ? text : QString(), key, modifiers, now});
    emit keyTyped();
}

// The count covers everything up to it: with keys 4, 5 and 7 kept, a count of 5 leaves only 7.
// Without a valid count nothing is dropped.
void NoteEditor::keysSeen(const QJsonValue& count) {
    const std::optional<qint64> seen = intOf(count);
    if (!seen)
        return;
    while (!m_unreportedKeys.isEmpty() && m_unreportedKeys.first().number <= *seen)
        m_unreportedKeys.removeFirst();
}

QString NoteEditor::textWithUnreportedKeys() const {
    // Key numbers start at 1, so 0 includes every key still kept.
    return withKeysAfter(m_text, m_selection, 0);
}

const QString NoteEditor::keysApartMark = QStringLiteral("<!-- brindlet: keys apart -->");

namespace {

// The length of the character before or after a place, a surrogate pair counting as one.
qsizetype charBefore(const QString& text, qsizetype at) {
    // At place 1 there is no room for a pair. The caller makes sure that the place is not 0.
    return at >= 2 && text.at(at - 1).isLowSurrogate() && text.at(at - 2).isHighSurrogate() ? 2 : 1;
}
// Gives 1 even at the end of the text, so a caller that removes characters has to limit it to what
// is left.
qsizetype charAfter(const QString& text, qsizetype at) {
    return at + 1 < text.size() && text.at(at).isHighSurrogate() && text.at(at + 1).isLowSurrogate() ? 2 : 1;
}

// Return in a list item, a quote, a table or an indented line carries its marks onto the new line
// in the page; only on a plain line does it make just a line break.
bool plainLine(const QString& text, qsizetype caret) {
    const qsizetype start = text.lastIndexOf(QLatin1Char('\n'), caret - 1) + 1;
    if (start >= text.size() || text.at(start) == QLatin1Char('\n'))
        return true;
    // "- item", "> quote", "12. step" and an indented line match; "2024 was" does not, as no dot
    // or bracket follows the digits.
    static const QRegularExpression marked(QStringLiteral("^(\\s|[-*+>|]|\\d+[.)]|```|~~~)"));
    return !marked.match(QStringView(text).mid(start, 8)).hasMatch();
}

} // namespace

// Applies one key to the text as the page would, with caret at the start of the selection and
// selected as its length. With "abcd", caret 1 and 2 selected, typing x gives "axd" and caret 2.
// It returns false, with all three arguments untouched, for a key whose effect cannot be told from
// the text alone, such as Up, a shortcut or Return in a list.
bool NoteEditor::replay(const ForwardedKey& key, QString& text, qsizetype& caret, qsizetype& selected) {
    const bool shifted = key.modifiers & Qt::ShiftModifier;
    if (key.modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (!key.text.isEmpty()) {
        text.replace(caret, selected, key.text);
        caret += key.text.size();
    } else if (key.key == Qt::Key_Backspace && !shifted) {
        if (selected == 0 && caret > 0) {
            const qsizetype length = charBefore(text, caret);
            // A whole character goes, so half a surrogate pair is never left behind. Nothing is
            // selected in this case, and the removal below then does nothing.
            text.remove(caret -= length, length);
        }
        text.remove(caret, selected);
    } else if (key.key == Qt::Key_Delete && !shifted) {
        // At the end of the text the limit is 0 and nothing is removed.
        text.remove(caret, selected > 0 ? selected : std::min(charAfter(text, caret), text.size() - caret));
    } else if (key.key == Qt::Key_Left && !shifted) {
        // With a selection, Left only collapses it to its start, where caret already is; Right
        // below goes to its end.
        if (selected == 0 && caret > 0)
            caret -= charBefore(text, caret);
    } else if (key.key == Qt::Key_Right && !shifted) {
        if (selected > 0)
            caret += selected;
        else if (caret < text.size())
            caret += charAfter(text, caret);
    } else if ((key.key == Qt::Key_Return || key.key == Qt::Key_Enter) && !shifted &&
               plainLine(text, caret)) {
        text.replace(caret, selected, QStringLiteral("\n"));
        ++caret;
    } else {
        return false;
    }
    selected = 0;
    return true;
}

// Adds the keys numbered above `seen` to a text that does not have them yet. Keys are replayed in
// order until one cannot be; from there on the caret is unknown, so that key and all later ones
// are listed below the text instead. The keys a, Up, b, c put a into the text and list Up and
// “bc”.
QString NoteEditor::withKeysAfter(QString text, TextRange selection, qint64 seen) const {
    qsizetype caret = std::clamp<qsizetype>(selection.location, 0, text.size());
    qsizetype selected = std::clamp<qsizetype>(selection.length, 0, text.size() - caret);
    QStringList apart;
    bool lastTyped = false;
    for (const ForwardedKey& key : m_unreportedKeys) {
        if (key.number <= seen)
            continue;
        // The test of `apart` comes first, so replay() is not tried again after its first refusal.
        if (apart.isEmpty() && replay(key, text, caret, selected))
            continue;
        const bool typed = !key.text.isEmpty() &&
                           !(key.modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        // Typed text stays together, between quotes; other keys go by their names.
        if (typed && lastTyped)
            apart.last().insert(apart.last().size() - 1, key.text);
        else if (typed)
            apart.append(QChar(0x201C) + key.text + QChar(0x201D));
        else
            apart.append(QKeySequence(QKeyCombination(key.modifiers, Qt::Key(key.key)))
                             .toString(QKeySequence::NativeText));
        // A named key between two letters closes the quotes: b, Left, c is listed as “b”, Left,
        // “c”.
        lastTyped = typed;
    }
    if (apart.isEmpty())
        return text;
    //: Notes: above the keys typed while the note's page did not answer, in a rescued note's text
    return text + QStringLiteral("\n\n") + keysApartMark + QLatin1Char('\n') +
           tr("Typed while the page did not answer, and not in the text above, as where they went is not "
              "known:") +
           QLatin1Char(' ') + apart.join(QLatin1Char(' ')) + QLatin1Char('\n');
}

// Makes a text the current note at once, whether or not the page is ready: the mirror is set here
// and the script waits in the queue if it must. From this moment messages about the former note
// are ignored. The page's answer is only logged and changes nothing.
void NoteEditor::load(const QString& text, bool plain, std::optional<TextRange> selection) {
    const Broken broken = withNewlines(text);
    // Numbers come from a counter that only rises, and replaceFromDisk() uses it too, so a refused
    // attempt uses up a number but none is given twice.
    const int doc = ++m_lastDocID;
    m_lineBreak = broken.lineBreak;
    m_text = broken.text;
    m_unreportedKeys.clear();
    m_selection = selection ? clampedStart(*selection, m_text.size()) : TextRange{};
    m_docID = doc;
    m_version = 0;
    m_isPlain = plain;
    m_canUndo = m_canRedo = false;
    m_cachedDocument.reset();
    m_editedTable.reset();
    m_selectionMovedByTyping = false;
    // Sent after all the fields are set, so a listener sees the new note and not a mix of both.
    emit selectionChanged();
    const QJsonObject options{{QStringLiteral("doc"), doc},
                              {QStringLiteral("styled"), !plain},
                              {QStringLiteral("selection"), rangeJson(m_selection)}};
    call(loadScript, {{QStringLiteral("text"), m_text}, {QStringLiteral("options"), options}},
         [doc](const QJsonValue& answer) {
             if (intOf(answer) != std::optional<qint64>(doc))
                 qCWarning(Log::app()) << "Note editor page did not take the note";
             else
                 qCDebug(Log::app()) << "Note editor page shows note" << doc;
         });
}

// Swaps the text of the note on show, but only if the page still has the version this editor
// knows. The mirror stays as it was until the page agrees, so typing that crosses with the request
// is not lost. done gets false when the page refuses or another note was loaded meanwhile, and the
// caller then still has the old text here.
void NoteEditor::replaceFromDisk(const QString& text, std::function<void(bool)> done) {
    if (!m_isReady) {
        // Before the page is ready nobody can type into it, so no version has to be compared and
        // the new text simply replaces the old.
        load(text, m_isPlain, m_selection);
        done(true);
        return;
    }
    const Broken broken = withNewlines(text);
    const int doc = ++m_lastDocID;
    const int oldDoc = m_docID;
    const bool plain = m_isPlain;
    // The caret stays beside the characters it was beside, wherever the other program's change put them.
    const TextDiff diff(m_text, broken.text);
    // Both ends are mapped on their own, and the length is kept from going below zero in case the
    // end lands before the start.
    const qsizetype start = diff.map(m_selection.location);
    const TextRange selection = clampedStart(
        {start, std::max<qsizetype>(0, diff.map(m_selection.end()) - start)}, broken.text.size());
    const QJsonObject options{
        {QStringLiteral("doc"), doc},
        {QStringLiteral("styled"), !plain},
        {QStringLiteral("selection"), rangeJson(selection)},
        {QStringLiteral("expect"),
         QJsonObject{{QStringLiteral("doc"), oldDoc}, {QStringLiteral("version"), m_version}}}};
    QPointer<NoteEditor> self(this);
    auto answered = [self, doc, oldDoc, plain, selection, broken, done](const QJsonValue& answer) {
        // load() may have run while the page was answering; its note then stays, even if the page
        // did take this one first.
        if (!self || intOf(answer) != std::optional<qint64>(doc) || self->m_docID != oldDoc) {
            done(false);
            return;
        }
        // The same fields that load() sets, now that the page holds the text under the new number.
        self->m_lineBreak = broken.lineBreak;
        self->m_text = broken.text;
        self->m_unreportedKeys.clear();
        self->m_selection = clampedStart(selection, self->m_text.size());
        self->m_docID = doc;
        self->m_version = 0;
        self->m_isPlain = plain;
        self->m_canUndo = self->m_canRedo = false;
        self->m_cachedDocument.reset();
        self->m_editedTable.reset();
        self->m_selectionMovedByTyping = false;
        emit self->selectionChanged();
        qCInfo(Log::app()) << "Note editor took the note's text from disk";
        done(true);
    };
    if (!m_page) {
        done(false);
        return;
    }
    // Not through call(): a page that never answers must still tell the caller.
    m_page->call(loadScript, {{QStringLiteral("text"), broken.text}, {QStringLiteral("options"), options}},
                 std::move(answered));
}

// Sends the mirror again under the same document number, for a page that started afresh. The page
// counts versions from 0 for a loaded text, so the mirror does too.
void NoteEditor::reshow() {
    m_version = 0;
    const QJsonObject options{{QStringLiteral("doc"), m_docID},
                              {QStringLiteral("styled"), !m_isPlain},
                              {QStringLiteral("selection"), rangeJson(m_selection)}};
    call(loadScript, {{QStringLiteral("text"), m_text}, {QStringLiteral("options"), options}});
}

void NoteEditor::changed(const QJsonObject& body) {
    const QJsonValue changes = body.value(QLatin1String("changes"));
    const int version = int(intOf(body.value(QLatin1String("version"))).value_or(m_version));
    std::optional<qsizetype> length;
    if (const auto given = intOf(body.value(QLatin1String("length"))))
        length = *given;
    // The order matters: the text first, as the selection is limited to its new length, and the
    // signals last, when text, undo state and selection agree. A message without changes still has
    // its length compared.
    receivedChanges(changes.isArray() ? changes.toArray() : QJsonArray{}, version, length);
    m_canUndo = boolOf(body.value(QLatin1String("canUndo"))).value_or(false);
    m_canRedo = boolOf(body.value(QLatin1String("canRedo"))).value_or(false);
    setSelection(body.value(QLatin1String("selection")));
    noteTableEdit();
    emit textChanged();
    m_selectionMovedByTyping = true;
    selectionMoved();
}

// Applies one report of edits to the mirror. All positions refer to the text before the first of
// them, so they have to be in rising order and must not overlap. m_lastChanged gets the places of
// the inserted pieces as they are in the new text, and stays empty when the report is refused.
void NoteEditor::receivedChanges(const QJsonArray& changes, int version, std::optional<qsizetype> length) {
    struct Change {
        qsizetype from;
        qsizetype to;
        QString insert;
    };
    // Every change is checked before any is applied, so a bad one leaves the mirror whole.
    QList<Change> checked;
    checked.reserve(changes.size());
    qsizetype previousEnd = 0;
    bool bad = false;
    for (const QJsonValue& entry : changes) {
        const QJsonArray change = entry.toArray();
        if (!entry.isArray() || change.size() != 3 || !change[2].isString()) {
            bad = true;
            break;
        }
        // A missing number becomes -1, which the test below refuses: a start below previousEnd or
        // an end before its start.
        const qint64 from = intOf(change[0]).value_or(-1);
        const qint64 to = intOf(change[1]).value_or(-1);
        if (from < previousEnd || from > to || to > m_text.size()) {
            bad = true;
            break;
        }
        checked.append({qsizetype(from), qsizetype(to), change[2].toString()});
        previousEnd = to;
    }
    if (bad) {
        m_lastChanged.clear();
        resynchronize();
        return;
    }
    m_lastChanged.clear();
    // Turns old positions into new ones. Inserting "ab" at 2 and deleting from 5 to 6 records 2
    // with length 2, then 5 + 2 = 7 with length 0.
    qsizetype shift = 0;
    for (const Change& change : checked) {
        m_lastChanged.append({change.from + shift, change.insert.size()});
        shift += change.insert.size() - (change.to - change.from);
    }
    // From the last to the first, so the positions of those still to come are not moved.
    for (qsizetype i = checked.size() - 1; i >= 0; --i)
        m_text.replace(checked[i].from, checked[i].to - checked[i].from, checked[i].insert);
    m_version = version;
    m_cachedDocument.reset();
    // The changes can be well formed and still have met a different text; the page's own length
    // shows that.
    if (length && *length != m_text.size())
        resynchronize();
}

// Takes the page's anchor and head, which may run backwards, and stores start and length: [9, 4]
// in a text of 7 becomes 4 with length 3. A malformed value leaves the selection as it was.
void NoteEditor::setSelection(const QJsonValue& value) {
    const QJsonArray pair = value.toArray();
    const auto anchor = pair.size() == 2 ? intOf(pair[0]) : std::nullopt;
    const auto head = pair.size() == 2 ? intOf(pair[1]) : std::nullopt;
    if (!value.isArray() || !anchor || !head)
        return;
    const qsizetype length = m_text.size();
    const qsizetype a = std::clamp<qsizetype>(*anchor, 0, length);
    const qsizetype h = std::clamp<qsizetype>(*head, 0, length);
    m_selection = {std::min(a, h), std::abs(h - a)};
}

void NoteEditor::selectionMoved() {
    leaveEditedTable();
    emit selectionChanged();
}

// Replaces the mirror with the page's whole text. Until the answer comes, the mirror may differ
// from the page. A snapshot of another document is ignored, as that note has already been
// replaced.
void NoteEditor::resynchronize() {
    qCWarning(Log::app()) << "Note editor copy out of step; taking the page's text";
    QPointer<NoteEditor> self(this);
    call(snapshotScript, {}, [self](const QJsonValue& answer) {
        const QJsonObject snapshot = answer.toObject();
        if (!self || intOf(snapshot.value(QLatin1String("doc"))) != std::optional<qint64>(self->m_docID) ||
            !snapshot.value(QLatin1String("text")).isString())
            return;
        self->m_text = snapshot.value(QLatin1String("text")).toString();
        self->m_version = int(intOf(snapshot.value(QLatin1String("version"))).value_or(self->m_version));
        self->m_cachedDocument.reset();
        // After the text, since the positions are limited to the length of m_text.
        self->setSelection(snapshot.value(QLatin1String("selection")));
        emit self->textChanged();
    });
}

// Asks the page itself for the text, with the note's own line breaks, and calls done once: with
// the text, or with nothing if the page is not ready, shows another document or takes longer than
// two seconds. When not ready, done runs before this returns.
void NoteEditor::pageTextNow(std::function<void(std::optional<QString>)> done, bool withKeysOnTheirWay) {
    if (!m_isReady) {
        done(std::nullopt);
        return;
    }
    // Both are taken now, because another note may be loaded before the answer arrives and this
    // text must not get its line breaks.
    const int doc = m_docID;
    const QString lineBreak = m_lineBreak;
    // Shared by the timer and the answer, so the first of them reports and the later one is
    // ignored.
    auto finished = std::make_shared<bool>(false);
    auto finish = [finished, done](std::optional<QString> text) {
        if (std::exchange(*finished, true))
            return;
        done(std::move(text));
    };
    after(2.0, [finish] { finish(std::nullopt); });
    QPointer<NoteEditor> self(this);
    call(snapshotScript, {}, [self, finish, doc, lineBreak, withKeysOnTheirWay](const QJsonValue& answer) {
        const QJsonObject snapshot = answer.toObject();
        if (intOf(snapshot.value(QLatin1String("doc"))) != std::optional<qint64>(doc) ||
            !snapshot.value(QLatin1String("text")).isString()) {
            finish(std::nullopt);
            return;
        }
        QString text = snapshot.value(QLatin1String("text")).toString();
        // Keys already passed to the page may reach it only after it answered (a quit right after
        // typing).
        const QJsonArray selection = snapshot.value(QLatin1String("selection")).toArray();
        const auto anchor = selection.size() == 2 ? intOf(selection[0]) : std::nullopt;
        const auto head = selection.size() == 2 ? intOf(selection[1]) : std::nullopt;
        // The page's count at the time of the snapshot: keys up to it are already in the text, and
        // only later ones are added.
        const auto seen = intOf(snapshot.value(QLatin1String("keys")));
        if (withKeysOnTheirWay && self && anchor && head && seen)
            text = self->withKeysAfter(text, {std::min(*anchor, *head), std::abs(*head - *anchor)}, *seen);
        // Last of all, as the selection and the replayed keys count a line break as one character.
        if (lineBreak != QLatin1String("\n"))
            text.replace(QLatin1Char('\n'), lineBreak);
        finish(text);
    });
}

void NoteEditor::highlight(const QList<TextRange>& ranges) {
    QJsonArray list;
    for (const TextRange& range : ranges)
        list.append(rangeJson(range));
    call(QStringLiteral("brin.highlight(ranges)"), {{QStringLiteral("ranges"), list}});
}

void NoteEditor::setStyled(bool styled) {
    // Remembered so that reshow() and replaceFromDisk() load the note in the same style.
    m_isPlain = !styled;
    call(QStringLiteral("brin.setStyled(styled)"), {{QStringLiteral("styled"), styled}});
}

void NoteEditor::setCopyMarkdown(bool on) {
    m_copyMarkdown = on;
    // Not queued: ready() sends the stored value anyway.
    if (m_isReady)
        call(QStringLiteral("brin.setCopyMarkdown(on)"), {{QStringLiteral("on"), on}});
}

// Locks are counted and may be nested; only the first takes the keyboard from the page. While one
// is held, focus() and takeKeyboardBack() do not give the page the keyboard.
void NoteEditor::lockInput() {
    if (m_inputLocks++ == 0 && m_page && m_page->widget() && m_page->widget()->hasFocus())
        m_page->widget()->clearFocus();
}

void NoteEditor::unlockInput() {
    // An extra unlock is ignored rather than leaving a negative count. The keyboard is not given
    // back here; that takes a call of focus().
    m_inputLocks = std::max(0, m_inputLocks - 1);
}

// Parsed on first use and kept until the text changes. The reference must not be held across a
// change, which drops the cached document.
const MarkdownDocument& NoteEditor::document() {
    if (!m_cachedDocument)
        m_cachedDocument.emplace(m_text);
    return *m_cachedDocument;
}

// The part of the text to work on around the selection. Up to 200,000 characters that is all of
// it; beyond, it reaches 20,000 to each side and then out to whole lines. For a caret at 500,000
// in a text of a million, it runs from the start of the line holding 480,000 to the end of the
// line holding 520,000.
TextRange NoteEditor::editingWindow() const {
    const qsizetype length = m_text.size();
    if (length <= 200'000)
        return {0, length};
    const auto lineStart = [this](qsizetype position) {
        // Position 0 is handled apart, because lastIndexOf() takes -1 as the last character and
        // would search the whole text.
        return position == 0 ? 0 : m_text.lastIndexOf(QLatin1Char('\n'), position - 1) + 1;
    };
    const auto lineEnd = [this, length](qsizetype position) {
        const qsizetype newline = m_text.indexOf(QLatin1Char('\n'), position);
        return newline < 0 ? length : newline + 1;
    };
    const qsizetype start = lineStart(std::max<qsizetype>(m_selection.location - 20'000, 0));
    qsizetype end = lineEnd(std::min(m_selection.end() + 20'000, length));
    if (end > start && m_text.at(end - 1) == QLatin1Char('\n'))
        --end;
    // Dropping the final line break can put the end before that of a selection which includes it,
    // so it is moved back.
    end = std::max(end, m_selection.end());
    return {start, end - start};
}

// ---- lifecycle and input ----

void NoteEditor::pageEnded() {
    qCWarning(Log::app()) << "Note editor page ended; loading it again";
    const double now = m_clock.now();
    // Only ends within the last minute count towards the delay. The first two load again without
    // one; the third waits 2 seconds, then 4, 8 and 16, and from the seventh on 30, where 32 is
    // capped.
    m_terminations.removeIf([now](double at) { return now - at >= 60; });
    m_terminations.append(now);
    const qsizetype ends = m_terminations.size();
    const double delay = ends < 3 ? 0 : std::min(std::pow(2.0, double(ends - 2)), 30.0);
    const int doc = m_docID;
    const QString text = m_text;
    const TextRange selection = m_selection;
    const QString lineBreak = m_lineBreak;
    const bool plain = m_isPlain;
    // Stays set if the page ends again before it was ready, as the new page may not have had the
    // keyboard yet.
    m_keyboardAtEnd = m_keyboardAtEnd || m_toldKeyboard == true || (m_page && m_page->hasKeyboard());
    m_isReady = false;
    after(delay, [this, doc, text, selection, lineBreak, plain] {
        // Needed in either case. If another note was loaded during the delay, its own load() is
        // already waiting in the queue and this one must not replace it.
        loadPage();
        if (m_docID != doc)
            return;
        // The note gets a new document number, so a late message from the ended page no longer
        // matches.
        load(text, plain, selection);
        // The saved text has only "\n" breaks, so load() has just set that as the note's own; the
        // real one is put back.
        m_lineBreak = lineBreak;
    });
}

// The engine's input widget went with the renderer, and the keyboard with it: unless the user
// gave it to something else meanwhile, the new page gets it. The engine's new input widget may
// have Qt's focus already without its page knowing: it loses it and gets it anew.
bool NoteEditor::takeKeyboardBack() {
    QWidget* view = m_page ? m_page->widget() : nullptr;
    if (!view || m_inputLocks != 0 || !view->isVisible() || !view->window()->isActiveWindow())
        return false;
    QWidget* focused = QApplication::focusWidget();
    // Something outside the page's widget has the focus by now, so the user has moved on.
    if (focused && focused != view && !view->isAncestorOf(focused))
        return false;
    if (focused)
        focused->clearFocus();
    m_page->takeFocus();
    return true;
}

void NoteEditor::reportKeyboard() {
    const bool has = m_page && m_page->hasKeyboard();
    // Speaks only when the state differs from what was last told. m_toldKeyboard is empty after
    // each "ready", which differs from both values, so a new page is told once in any case.
    if (m_toldKeyboard == has)
        return;
    m_toldKeyboard = has;
    call(QStringLiteral("brin.setKeyboard(on)"), {{QStringLiteral("on"), has}});
}

void NoteEditor::focus() {
    if (m_page && m_inputLocks == 0)
        m_page->takeFocus();
    // Before brin.focus(), so the page knows whether it has the keyboard when it is asked to
    // focus.
    reportKeyboard();
    call(QStringLiteral("brin.focus()"));
}

void NoteEditor::pointerMoved(std::optional<QPointF> point) {
    // Gathers moves until the event loop runs again: three moves in a row make one call, with the
    // third point. The outer optional says that a call is scheduled, the inner one is empty when
    // the pointer has left.
    const bool waiting = m_pendingPointer.has_value();
    m_pendingPointer = point;
    if (waiting)
        return;
    QTimer::singleShot(0, this, [this] {
        if (!m_pendingPointer)
            return;
        // Emptied before the call, so the next move schedules a new one.
        const std::optional<QPointF> latest = *std::exchange(m_pendingPointer, std::nullopt);
        if (!latest) {
            call(QStringLiteral("brin.pointer(null, null)"));
            return;
        }
        call(QStringLiteral("return brin.pointer(x, y)"),
             {{QStringLiteral("x"), latest->x()}, {QStringLiteral("y"), latest->y()}},
             [this](const QJsonValue& answer) {
                 emit pointerShapeNamed(answer.isString() ? answer.toString() : QString());
             });
    });
}

// The page has the first say, for instance to close something of its own. Only a true from it ends
// the matter; false or any other answer emits cancelled().
void NoteEditor::escape() {
    call(QStringLiteral("return brin.escape()"), {}, [this](const QJsonValue& answer) {
        if (answer.isBool() && answer.toBool())
            return;
        emit cancelled();
    });
}

void NoteEditor::accentChanged() {
    // An empty hook or an empty colour leaves the page's accent as it is, while an empty dark hook
    // counts as light.
    const QString colour = accent ? accent() : QString();
    if (!colour.isEmpty())
        call(QStringLiteral("brin.setAccent(color)"), {{QStringLiteral("color"), colour}});
    // The page cannot see the application's own look: it follows the desktop's otherwise.
    call(QStringLiteral("brin.setDark(on)"), {{QStringLiteral("on"), dark && dark()}});
}

} // namespace brindlet
