#pragma once

#include "app/Notes/Editor/EditorPage.h"
#include "app/Notes/Editor/LinkPopover.h"
#include "app/Notes/Editor/NoteFormatting.h"
#include "core/Markdown/InlineSpan.h"
#include "core/Markdown/MarkdownDocument.h"
#include "core/Markdown/MarkdownTable.h"
#include "core/Markdown/TableRow.h"
#include "core/Markdown/TextEdit.h"
#include "core/Notes/NoteCommand.h"
#include "core/Timers/TimerHandle.h"

#include <QAction>
#include <QJsonObject>
#include <QMenu>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <functional>
#include <map>
#include <optional>

namespace brindlet {

class Clock;

// The host of the note editor page: keeps the text mirror in step with the page through the
// script bridge and carries out note commands as edits the page applies.
class NoteEditor final : public QObject {
    Q_OBJECT
public:
    // Makes the page transport; the editor owns what it answers.
    using PageMaker = std::function<EditorPage*(NoteEditor& editor)>;
    using Edit = std::function<std::optional<TextEdit>()>;
    using RangeOf = std::function<std::optional<TextRange>(const TextEdit&)>;
    using KeptSelection = std::function<std::optional<TextRange>()>;

    // The table at a position: its block, the layout of its lines, and the line and cell that
    // hold the position.
    struct TableContext {
        MarkdownBlock block;
        QList<TableRow> rows;
        qsizetype row = 0;
        qsizetype column = 0;
    };
    struct TableModel {
        MarkdownTable table;
        qsizetype row = 0;
        qsizetype column = 0;
    };
    // Changes a table model at a model row and column; answers the cell the caret goes to.
    using TableChange = std::function<std::pair<qsizetype, qsizetype>(MarkdownTable&, qsizetype, qsizetype)>;

    // A link of the mirror and the range of its address.
    struct FoundLink {
        InlineSpan span;
        TextRange address;
    };

    struct ContextTarget {
        qsizetype location = -1;
        std::optional<QString> url;
        double time = 0;
    };

    NoteEditor(Clock& clock, PageMaker makePage, QObject* parent = nullptr);
    ~NoteEditor() override;

    // Makes the page the first time it is needed on screen; before that every call waits.
    void makePage();
    EditorPage* page() const { return m_page; }
    // The page's zoom, given to the page now or when it is made.
    void setPageZoom(double factor);
    double pageZoom() const { return m_pageZoom; }

    // The words handed to the page before its script runs, and the script that defines them.
    static QJsonObject pageWords();
    static QString wordsScript();

    void load(const QString& text, bool plain, std::optional<TextRange> selection);
    void replaceFromDisk(const QString& text, std::function<void(bool)> done);
    // The page's own text right now, with the note's line breaks; none when it has no answer.
    // `withKeysOnTheirWay` (for checkpoints, never for saves): with the keys passed to the page
    // that it had not seen when it answered, typed at its caret.
    void pageTextNow(std::function<void(std::optional<QString>)> done, bool withKeysOnTheirWay = false);
    void highlight(const QList<TextRange>& ranges);
    void setStyled(bool styled);
    void setCopyMarkdown(bool on);
    void lockInput();
    void unlockInput();

    // Page lifecycle and input.
    void focus();
    void pointerMoved(std::optional<QPointF> point);
    void escape();
    // Tells the page the accent colour and the light or dark look.
    void accentChanged();
    void reportKeyboard();

    // Commands.
    bool perform(NoteCommand command);
    void find(const QString& action);
    NoteFormatting formatting();

    // One page call; waits for "ready" while the page is not ready.
    void call(const QString& script, const QJsonObject& arguments = {}, EditorPage::Answer then = nullptr);
    void run(Edit edit, KeptSelection keepSelection, RangeOf moved, bool glide, bool scroll, int attempt,
             int doc);

    // Links and the context menu.
    void askLink(TextRange range);
    std::optional<FoundLink> link(TextRange range) const;
    LinkPopover* linkPopover() const { return m_linkPopover; }
    // Puts the note's own items at the top of the page's context menu.
    void adjustContextMenu(QMenu& menu);

    // Tables.
    std::optional<TableContext> tableContext(qsizetype position);
    void editTable(qsizetype position, TableChange change);
    // The table menu's items for a part ("row", "column", or empty for the whole table).
    QList<QAction*> tableMenuItems(qsizetype position, const QString& part, QObject* owner);
    void showTableMenu(qsizetype position, const QString& part, QPointF point);
    void deleteTable(qsizetype position);
    std::optional<TextRange> tableRun(qsizetype position) const;

    // The part of a long text that commands work on.
    TextRange editingWindow() const;

    const QString& text() const { return m_text; }
    TextRange selection() const { return m_selection; }
    QString lineBreak() const { return m_lineBreak; }
    int docID() const { return m_docID; }
    int version() const { return m_version; }
    bool isReady() const { return m_isReady; }
    bool isPlain() const { return m_isPlain; }
    bool canUndo() const { return m_canUndo; }
    bool canRedo() const { return m_canRedo; }
    bool isComposing() const { return m_isComposing; }
    bool isFocused() const { return m_isFocused; }
    bool selectionMovedByTyping() const { return m_selectionMovedByTyping; }
    int inputLocks() const { return m_inputLocks; }
    const QList<TextRange>& lastChanged() const { return m_lastChanged; }
    const std::optional<ContextTarget>& contextTarget() const { return m_contextTarget; }
    const MarkdownDocument& document();

    bool moveTickedDown = true;
    // A command the editor leaves to its owner first (new note, plain Markdown); true when taken.
    std::function<bool(NoteCommand)> takeCommand;
    // Sounds the desktop's beep; tests count it.
    std::function<void()> beep;
    // The accent colour as "#rrggbb"; the desktop's palette unless set.
    std::function<QString()> accent;
    // Whether the application is in its dark look; read from its palette unless set.
    std::function<bool()> dark;

    // A key the page has not told of after this long was never seen by it (its count went astray).
    static constexpr double longestUnreported = 10.0;
    // A key press the web view passed on to the page. It is kept until the page reports having
    // seen it, so that a checkpoint holds typing the page has not reported yet.
    void keyForwarded(const QString& text, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The mirror with the keys the page has not reported yet applied at the caret; for checkpoints,
    // never for saves. Only keys whose effect is certain are applied: from the first other one (a
    // caret move by lines, Home, End, a list item's Return, a shortcut) on, the keys are listed
    // apart below the text, after `keysApartMark`, where the user reads that they are not in it.
    QString textWithUnreportedKeys() const;
    static const QString keysApartMark;

signals:
    // A key went to the page that is not in the mirror yet.
    void keyTyped();
    void textChanged();
    void selectionChanged();
    void openLinkRequested(const QString& url);
    void copyLinkRequested(const QString& url);
    // The text of a code block, from its copy button.
    void copyTextRequested(const QString& text);
    // The page names the pointer shape for the point last asked about.
    void pointerShapeNamed(const QString& name);
    // Escape the page did not use goes on to the window.
    void cancelled();
    // Where the page's caret is, in the page's points from the view's top left; none when out of
    // sight.
    void caretMoved(std::optional<QRectF> caret);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void received(const QJsonValue& body);
    void ready();
    void changed(const QJsonObject& body);
    void receivedChanges(const QJsonArray& changes, int version, std::optional<qsizetype> length);
    void setSelection(const QJsonValue& value);
    void selectionMoved();
    void resynchronize();
    void reshow();
    void pageEnded();
    void loadPage();
    void sortTickedSoon(qsizetype lineStart);
    void setLink(const QString& answer, TextRange target, const QString& was,
                 std::optional<FoundLink> existing);
    void noteTableEdit();
    std::optional<TableModel> model(const TableContext& context) const;
    void showTableMenuAtCaret();
    void addTableRow(qsizetype position, int column);
    bool mayBeTableLine(qsizetype position) const;
    void tidyTable(qsizetype position, int doc);
    void leaveEditedTable();
    std::optional<TextEdit>
    windowed(const std::function<std::optional<TextEdit>(const QString&, TextRange)>& op);

    Clock& m_clock;
    PageMaker m_makePage;
    QPointer<EditorPage> m_page;
    QString m_text;
    QString m_lineBreak = QStringLiteral("\n");
    TextRange m_selection;
    int m_docID = 0;
    int m_version = 0;
    int m_lastDocID = 0;
    bool m_isReady = false;
    QList<std::function<void()>> m_waiting;
    bool m_isPlain = false;
    bool m_canUndo = false;
    bool m_canRedo = false;
    bool m_isComposing = false;
    bool m_isFocused = false;
    std::optional<MarkdownDocument> m_cachedDocument;
    std::optional<ContextTarget> m_contextTarget;
    std::optional<qsizetype> m_editedTable;
    bool m_copyMarkdown = false;
    bool m_selectionMovedByTyping = false;
    QList<TextRange> m_lastChanged;
    // Keys passed to the page since it was ready, and the typed ones it has not reported yet.
    struct ForwardedKey {
        qint64 number = 0;
        QString text;
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        double at = 0;
    };
    // Applies one key to the text as the page would; false, leaving all as it was, when its effect
    // on the text cannot be told from here.
    static bool replay(const ForwardedKey& key, QString& text, qsizetype& caret, qsizetype& selected);
    qint64 m_keysForwarded = 0;
    QList<ForwardedKey> m_unreportedKeys;
    void keysSeen(const QJsonValue& count);
    // The text with the typed keys after the `seen`th typed at the selection.
    QString withKeysAfter(QString text, TextRange selection, qint64 seen) const;
    QList<double> m_terminations;
    std::optional<bool> m_toldKeyboard;
    // The page had the keyboard when its renderer ended: the reloaded page takes it back.
    bool m_keyboardAtEnd = false;
    bool takeKeyboardBack();
    std::optional<std::optional<QPointF>> m_pendingPointer;
    int m_inputLocks = 0;
    double m_pageZoom = 1;
    QPointer<LinkPopover> m_linkPopover;
    void after(double seconds, std::function<void()> work);

    std::map<quint64, TimerHandle> m_timers;
    quint64 m_nextTimer = 0;
};

} // namespace brindlet
