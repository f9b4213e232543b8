/*
 * Lays a search field, the clip list, a state text, the detail view and a warning banner out by
 * hand in one column. The controller pushes content in through the setters and then calls
 * layoutNow, which places the parts and decides which of them there is room for. Input goes the
 * other way: typing in the search field, saving in the detail view and clicking the banner reach
 * the controller or its service. The controller pointer may be null, so each of those paths tests
 * it first.
 */
#include "app/Clipboard/ClipboardColumnView.h"

#include "app/Clipboard/ClipDetailView.h"
#include "app/Clipboard/ClipListView.h"
#include "app/Clipboard/ClipTableView.h"
#include "app/Clipboard/ClipboardController.h"
#include "app/Clipboard/ClipboardService.h"
#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace brindlet {
namespace {

QFont systemFont(double pointSize, QFont::Weight weight = QFont::Normal) {
    QFont font;
    font.setPointSizeF(fontPoints(pointSize));
    font.setWeight(weight);
    return font;
}

// Whether every word of the text fits the width on a line of its own.
bool wordsFit(const QLabel* label, int width) {
    // The label wraps between words only, so a single word wider than the label would be cut.
    // layoutNow hides the label in that case.
    const QFontMetrics metrics(label->font());
    const QStringList words =
        label->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return std::all_of(words.begin(), words.end(),
                       [&](const QString& word) { return metrics.horizontalAdvance(word) <= width; });
}

// The text in lines no wider than the room, broken between words; a word wider than the room alone
// is broken where it must, so that nothing is cut.
QStringList wrappedLines(const QFontMetrics& metrics, const QString& text, int room) {
    const auto fits = [&](const QString& line) { return metrics.horizontalAdvance(line) <= room; };
    QStringList lines;
    QString line;
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        // A word joins the line as long as the result fits. With room for ten characters of equal
        // width, “one two three” gives “one two” and then “three”.
        const QString joined = line.isEmpty() ? word : line + u' ' + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines.append(line);
        line.clear();
        // The word starts a line of its own. One that fits is just rebuilt here; a wider one
        // breaks where the next character would no longer fit. Testing for an empty line first
        // puts at least one character on each line, even when the room is 0.
        for (const QChar character : word) {
            if (!line.isEmpty() && !fits(line + character)) {
                lines.append(line);
                line.clear();
            }
            line += character;
        }
    }
    // Empty text still gives one empty line, so the result is never an empty list.
    if (!line.isEmpty() || lines.isEmpty())
        lines.append(line);
    return lines;
}

// The lines that say where a file went: the sentence (with %1 for the path) on one line when it
// fits, with the folder left out ("…/name") when only that fits. Else the words before the path get
// a line of their own and the path goes under them, its folder left out first; a name wider than
// the room alone is broken after a dash or a dot, so that it always shows whole.
QStringList pathLines(const QFontMetrics& metrics, const QString& sentence, const QString& path, int room) {
    const auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= room; };
    const QString name = path.section(u'/', -1);
    // Without a slash the name is the whole path, and there is no folder to mark as left out.
    const QString folded = name == path ? name : QStringLiteral("…/") + name;
    for (const QString& shown : {path, folded}) {
        if (fits(QString(sentence).arg(shown)))
            return {QString(sentence).arg(shown)};
    }
    // The sentence is cut at its %1, which it must contain: “Set aside as %1” leaves “Set aside
    // as” before the path and nothing after it.
    const qsizetype at = sentence.indexOf(u"%1");
    const QString before = sentence.left(at).trimmed();
    const QString rest = sentence.mid(at + 2).trimmed();
    const QString after = rest.isEmpty() ? rest : u' ' + rest;
    QStringList lines;
    if (!before.isEmpty())
        lines.append(wrappedLines(metrics, before, room));
    QString tail = fits(path + after) ? path : folded;
    if (fits(tail + after)) {
        lines.append(tail + after);
        return lines;
    }
    // Pieces that each end after a dash or a dot; the folder's mark stays on the first.
    QStringList pieces;
    // Starts as “…/”, or empty when there is no folder. The name “a-b.json” in a folder becomes
    // the pieces “…/a-”, “b.” and “json”.
    QString piece = folded.left(folded.size() - name.size());
    for (const QChar character : name) {
        piece += character;
        if (character == u'-' || character == u'.') {
            pieces.append(piece);
            piece.clear();
        }
    }
    // The words after the path stay attached to the end of the name.
    pieces.append(piece + after);
    QString line;
    for (const QString& next : pieces) {
        if (!line.isEmpty() && !fits(line + next)) {
            lines.append(line);
            line.clear();
        }
        line += next;
    }
    lines.append(metrics.elidedText(line, Qt::ElideMiddle, room));
    return lines;
}

} // namespace

ClipboardColumnView::ClipboardColumnView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("clipboard"));
    m_searchField = new QLineEdit(this);
    m_searchField->setFont(systemFont(12));
    m_searchField->setPlaceholderText(tr("Search clips"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setObjectName(QStringLiteral("clipboard.search"));
    m_searchField->setAccessibleName(tr("Search clips"));
    m_searchField->installEventFilter(this);
    // The text is handed over first, because refresh searches for the text the controller holds at
    // that moment.
    connect(m_searchField, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_controller)
            return;
        m_controller->setSearchText(text);
        m_controller->refresh();
    });
    m_listView = new ClipListView(this);
    m_stateLabel = new QLabel(this);
    m_stateLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_stateLabel->setWordWrap(true);
    m_stateLabel->setFont(systemFont(12));
    m_stateLabel->setObjectName(QStringLiteral("clipboard.state"));
    QPalette quiet = m_stateLabel->palette();
    quiet.setColor(QPalette::WindowText, Theme::color(ThemePalette::quietText(), this));
    m_stateLabel->setPalette(quiet);
    m_stateLabel->hide();
    // Created after the search field and the list, so it is stacked above them and covers both
    // while it shows.
    m_detailView = new ClipDetailView(this);
    m_detailView->hide();
    connect(m_detailView, &ClipDetailView::saveRequested, this,
            [this](const QString& id, const QString& text) {
                if (m_controller)
                    m_controller->saveEdit(id, text);
            });
    m_saveWarning = new QPushButton(tr("The clipboard history could not be saved."), this);
    m_saveWarning->setFont(systemFont(11));
    m_saveWarning->setIcon(Theme::symbol(QStringLiteral("exclamationmark.triangle"), 11));
    m_saveWarning->setFlat(true);
    m_saveWarning->setObjectName(QStringLiteral("clipboard.saveWarning"));
    connect(m_saveWarning, &QPushButton::clicked, this, &ClipboardColumnView::retrySave);
    m_saveWarning->hide();
}

// The list keeps the controller too, so both must change together, also when the controller passes
// null from its destructor.
void ClipboardColumnView::setController(ClipboardController* controller) {
    m_controller = controller;
    m_listView->setController(controller);
}

// Title, detail and path are kept unbroken because the line breaks depend on the width: layoutNow
// builds the button's text from them anew each time. The title set here stands only until then.
void ClipboardColumnView::showSaveWarning(const QString& title, const QString& tooltip, const QString& detail,
                                          const QString& path) {
    m_warningTitle = title;
    m_warningDetail = detail;
    m_warningPath = path;
    m_saveWarning->setText(title);
    m_saveWarning->setToolTip(tooltip);
    m_saveWarning->show();
}

void ClipboardColumnView::hideSaveWarning() {
    m_saveWarning->hide();
}

// Without a text the label must be emptied as well as hidden, since layoutNow shows it again
// whenever it holds text that fits.
void ClipboardColumnView::setStateText(const std::optional<QString>& text) {
    m_stateLabel->setText(text.value_or(QString()));
    m_stateLabel->setVisible(text.has_value());
}

void ClipboardColumnView::showDetail(const std::optional<Clip>& clip, ClipboardService& service) {
    if (clip) {
        m_detailView->show(service, *clip);
        m_detailView->setVisible(true);
    } else {
        m_detailView->hide();
    }
}

void ClipboardColumnView::retrySave() {
    if (!m_controller || !m_controller->service().isLoaded())
        return;
    // The tests follow the order in which the controller's show() picks the banner: the set-aside
    // notice appears only when the two other problems are absent, so only then does a click
    // dismiss it.
    ClipboardService& service = m_controller->service();
    // The notice of a set-aside history only asks to be seen.
    if (!service.saveProblem() && !service.keptInMemoryOnly() && service.setAside())
        service.forgetSetAside();
    else
        service.persist();
}

void ClipboardColumnView::resizeEvent(QResizeEvent*) {
    layoutNow();
}

// Goes from top to bottom, with top as the next free position. It asks isHidden and not isVisible,
// because isVisible is also false while the column itself is not on screen.
void ClipboardColumnView::layoutNow() {
    const int W = width();
    const int H = height();
    int top = 6;
    if (!m_saveWarning->isHidden()) {
        const QFontMetrics metrics(m_saveWarning->font());
        const int width = std::max(0, W - 16);
        // Beside the icon and the button's margins.
        const int room = std::max(0, width - m_saveWarning->iconSize().width() - 32);
        QStringList lines = wrappedLines(metrics, m_warningTitle, room);
        if (!m_warningDetail.isEmpty())
            lines += pathLines(metrics, m_warningDetail, m_warningPath, room);
        m_saveWarning->setText(lines.join(u'\n'));
        // The banner takes the height of its lines but leaves 40 for the rest. Three lines of 14
        // need 52: a column 200 high grants that, one 80 high grants 40.
        const int height =
            std::clamp(H - 40, 0, std::max(24, int(lines.size()) * metrics.lineSpacing() + 10));
        m_saveWarning->setGeometry(8, 6, width, height);
        top = 6 + height + 4;
    }
    // The detail view fills the column from the top edge, or from below the banner, so that a
    // problem stays readable beside it.
    const int detailY = m_saveWarning->isHidden() ? 0 : top;
    m_detailView->setGeometry(0, detailY, W, std::max(0, H - detailY));
    const int searchHeight = int(std::lround(22 * Theme::textScale()));
    // The field shows only if 40 remain for the list. At a text scale of 1 and without a banner
    // that takes 6 + 22 + 6 + 40 = 74; below that the list moves up into its place.
    const bool searchShows = H >= top + searchHeight + 6 + 40;
    m_searchField->setVisible(searchShows);
    if (searchShows) {
        m_searchField->setGeometry(8, top, std::max(0, W - 16), searchHeight);
        top += searchHeight + 6;
    }
    m_listView->setGeometry(0, top, W, std::max(0, H - top));
    const int inset = W < 120 ? 6 : 20;
    const int labelWidth = std::max(0, W - 2 * inset);
    const int labelHeight = m_stateLabel->heightForWidth(labelWidth);
    const int room = m_listView->height() - labelHeight;
    // The text sits a third of the way down the free space, but at least 20 from the top: 180 free
    // gives 60, and 45 gives 20. With less than 20 free it is centred, so 12 gives 6.
    const int offset = room >= 20 ? std::max(room / 3, 20) : std::max(room / 2, 0);
    m_stateLabel->setGeometry(inset, top + offset, labelWidth, std::max(labelHeight, 0));
    // QRect::bottom() is the last row inside the rectangle, hence the + 1.
    const bool fits = !m_stateLabel->text().isEmpty() && wordsFit(m_stateLabel, labelWidth) &&
                      m_stateLabel->geometry().bottom() + 1 <= H;
    // Replaces the visibility set by setStateText. The text itself stays in the label, so it comes
    // back once the column is large enough.
    m_stateLabel->setVisible(fits);
    m_saveWarning->raise();
}

bool ClipboardColumnView::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_searchField || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        // With nothing to clear, Escape is passed on. Otherwise the first Escape empties the
        // field, which also renews the list through textChanged, and goes no further.
        if (m_searchField->text().isEmpty())
            return false;
        m_searchField->clear();
        return true;
    }
    if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        // These keys move from the search to its results. A row that is already selected stays so;
        // otherwise the first one is selected, if there is one.
        m_listView->tableView()->setFocus(Qt::OtherFocusReason);
        if (!m_listView->selectedRow() && !m_listView->clips().isEmpty())
            m_listView->selectRow(0);
        return true;
    }
    return false;
}

} // namespace brindlet
