/*
 * Shows a message in place of a list's content and picks a layout that suits the space. showEmpty
 * and showMissing set the texts and whether buttons are offered, then relayout measures them, lets
 * the static arrange compute frames, and shows or hides each subview by whether it got one.
 * Resizes, font changes and layout requests run relayout again. Mouse and context-menu events that
 * land on the view itself are re-sent to the widget under it, with the press target remembered
 * until the buttons are released.
 */
#include "app/Kit/FilesStateView.h"

#include "app/Kit/ClosureMenuItem.h"
#include "app/Kit/SymbolButton.h"
#include "app/Look/FontPoints.h"
#include "app/Look/TextTint.h"
#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"
#include "platform/Headless/Headless.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>
#include <cmath>
#include <pwd.h>
#include <unistd.h>

namespace brindlet {

namespace {

int roundPoint(double value) {
    return int(std::round(value));
}

QFont scaledFont(QFont font, double points, QFont::Weight weight) {
    font.setPointSizeF(fontPoints(points));
    font.setWeight(weight);
    return font;
}

// Height of wrapped text within a width, at most maxLines lines.
int wrappedHeight(const QLabel* label, int width, int maxLines, int wrapFlag) {
    const QFontMetrics metrics(label->font());
    // The very tall rectangle leaves the height unlimited, so the line count is capped only below.
    // Bounds of 40 with a line spacing of 15 give 2.67, so 3 lines; with maxLines 2 the result is
    // 30. Empty text still counts as one line.
    const QRect bounds =
        metrics.boundingRect(QRect(0, 0, std::max(width, 1), 100000), wrapFlag, label->text());
    const int lines =
        std::clamp(int(std::ceil(double(bounds.height()) / metrics.lineSpacing())), 1, maxLines);
    return lines * metrics.lineSpacing();
}

QString homeFolder() {
    // The user database, not $HOME, which a sandbox may point elsewhere.
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return QString::fromLocal8Bit(entry->pw_dir);
    return QDir::homePath();
}

} // namespace

FilesStateView::FilesStateView(QWidget* parent)
    : QWidget(parent), m_symbol(new QLabel(this)), m_title(new QLabel(this)), m_detail(new QLabel(this)),
      m_locate(new QPushButton(this)), m_remove(new QPushButton(this)),
      m_more(symbolButton(QStringLiteral("ellipsis"), 12,
                          //: Accessibility: a ⋯ button that opens a menu
                          tr("More"), this)) {
    setObjectName(QStringLiteral("files.state"));
    m_symbol->setAlignment(Qt::AlignCenter);
    // The labels let the mouse through to this view, whose event handler then passes it on;
    // without this they would be the receivers.
    m_symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_title->setObjectName(QStringLiteral("files.state.title"));
    m_title->setFont(scaledFont(m_title->font(), 13, QFont::Medium));
    m_title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_title->setWordWrap(true);
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_detail->setObjectName(QStringLiteral("files.state.detail"));
    m_detail->setFont(scaledFont(m_detail->font(), 11, QFont::Normal));
    m_detail->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_detail->setWordWrap(true);
    m_detail->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (QLabel* label : {m_title, m_detail})
        TextTint::apply(label, ThemePalette::quietText());
    //: Button: find a folder that moved
    m_locate->setText(tr("Locate…"));
    m_locate->setToolTip(tr("Choose where this folder is now."));
    m_remove->setText(tr("Remove Tab"));
    for (QPushButton* button : {m_locate, m_remove})
        button->setFont(scaledFont(button->font(), 11, QFont::Normal));
    m_more->setObjectName(QStringLiteral("files.state.more"));
    connect(m_locate, &QPushButton::clicked, this, &FilesStateView::locateRequested);
    connect(m_remove, &QPushButton::clicked, this, &FilesStateView::removeRequested);
    connect(m_more, &QToolButton::clicked, this, &FilesStateView::showMoreMenu);
    // The buttons stay hidden until relayout gives them a frame.
    m_locate->hide();
    m_remove->hide();
    m_more->hide();
}

void FilesStateView::setSymbol(const QString& name) {
    // Kept so that a palette change can draw the same symbol again in the new tint.
    m_symbolName = name;
    const QIcon icon =
        Theme::symbol(name, 26, QFont::Light, {}, Theme::color(ThemePalette::tertiaryIcon(), this));
    const QSize size = Theme::symbolSize(icon);
    m_symbol->setPixmap(icon.isNull() || !size.isValid() ? QPixmap() : icon.pixmap(size));
}

void FilesStateView::showEmpty(const QString& message, bool noMatches) {
    setSymbol(noMatches ? QStringLiteral("magnifyingglass") : QStringLiteral("tray.and.arrow.down"));
    m_title->setText(message);
    // An empty detail text makes measure() report a detail height of 0, which removes the line and
    // its gap from the layout.
    m_detail->setText({});
    m_detail->setToolTip({});
    m_offersButtons = false;
    relayout();
}

void FilesStateView::showMissing(const QString& path, const QString& removeTitle) {
    setSymbol(QStringLiteral("questionmark.folder"));
    m_title->setText(tr("Folder not found"));
    m_detail->setText(friendly(path));
    m_detail->setToolTip(path);
    // Set before relayout, because the button's width decides between the layouts; the ⋯ menu also
    // takes its wording from here.
    m_remove->setText(removeTitle);
    m_offersButtons = true;
    relayout();
}

QString FilesStateView::friendly(const QString& path) {
    return friendly(path, homeFolder(), QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString FilesStateView::friendly(const QString& path, const QString& home, const QString& dataFolder) {
    // The data folder is tested first, since it can lie inside the home folder and would otherwise
    // come out as a "~" path.
    if (!dataFolder.isEmpty()) {
        const QString prefix = dataFolder.endsWith(u'/') ? dataFolder : dataFolder + u'/';
        if (path.startsWith(prefix))
            //: Files: where a missing folder was; the value is its path inside the app’s folder
            return tr("In Brindlet’s own folder: %1").arg(path.mid(prefix.size()));
    }
    // The added slash keeps /home/me from matching /home/me2, and also leaves the home folder
    // itself unshortened. With home /home/me, /home/me/Docs becomes ~/Docs. A home of "/" is
    // excluded.
    if (!home.isEmpty() && home != QStringLiteral("/") && path.startsWith(home + u'/'))
        return u'~' + path.mid(home.size());
    return path;
}

FilesStateView::Measures FilesStateView::measure() const {
    Measures measures;
    // Must equal the text width in arrange(), or the heights measured here would not belong to the
    // frames given there.
    const int textWidth = std::max(width() - 16, 0);
    measures.titleHeight = std::min(wrappedHeight(m_title, textWidth, 2, Qt::TextWordWrap), 60);
    if (!m_detail->text().isEmpty()) {
        // At a text scale of 1 the cap is 44, so three lines of 15 are cut from 45 to 44. Breaking
        // anywhere lets a long path without spaces count as several lines.
        const int cap = int(std::ceil(44 * Theme::textScale()));
        measures.detailHeight =
            std::min({wrappedHeight(m_detail, textWidth, 3, Qt::TextWrapAnywhere), 200, cap});
    }
    measures.locateWidth = m_locate->sizeHint().width();
    measures.removeWidth = m_remove->sizeHint().width();
    measures.titleLineWidth =
        int(std::ceil(QFontMetricsF(m_title->font()).horizontalAdvance(m_title->text())));
    return measures;
}

// Works from its arguments alone, so the layout can be computed without a widget. In order of
// shrinking height it gives the full layout, then title and buttons without symbol and detail,
// then the title above ⋯, and at last the title and ⋯ in one row. Buttons that are too wide are
// replaced by ⋯ at any height.
FilesStateView::Arrangement FilesStateView::arrange(const Measures& m, int W, int H, bool offers,
                                                    const std::function<bool(int)>& titleFits) {
    const int tH = m.titleHeight;
    const int dH = m.detailHeight;
    const int lW = m.locateWidth;
    const int rW = m.removeWidth;
    // Side by side the buttons need both widths plus a gap of 8: 110 and 100 need 218, so a view
    // 210 wide stacks them.
    const bool stacked = W < 200 || lW + rW + 8 > W;
    const int widest = std::max(lW, rW);
    const bool fits = widest <= W - 8;
    // 32 is a gap of 10 and a button of 22; 60 adds the 28 from the first stacked button to the
    // second. Buttons too wide for the view count as 32, the space of ⋯.
    const int bH = !offers ? 0 : (widest > W - 8 ? 32 : (stacked ? 60 : 32));
    // The height of the full layout: 40 for the symbol of 32 and its gap of 8, and 4 above the
    // detail. A title of 16, a detail of 30 and buttons in one row need 32 + 16 + 40 + 34 = 122.
    const int fH = bH + tH + 40 + (dH > 0 ? dH + 4 : 0);
    const bool showButtons = fits && (H >= fH || H >= tH + (!offers ? 0 : (stacked ? 60 : 32)));
    const bool compact = offers && H < fH && H < tH + 32;

    Arrangement a;
    if (compact) {
        const int r = std::max(22, tH);
        // 46 is 16 of side margins plus the 30 that ⋯ and its gap take. With W 200 and a title
        // line of 100, tw is 102, x0 is 34 and ⋯ spans 142 to 166, leaving 34 on both sides.
        const int tw = std::min(std::max(W - 46, 0), m.titleLineWidth + 2);
        const int x0 = roundPoint((W - tw - 30) / 2.0);
        const int y0 = std::max(roundPoint((H - r) / 2.0), 0);
        if (titleFits(tw))
            a.title = QRect(x0, y0 + roundPoint((r - tH) / 2.0), tw, tH);
        a.more = QRect(x0 + tw + 6, y0, 24, 22);
    } else {
        const bool tight = H < fH;
        int c = tight ? tH : tH + 40 + (dH > 0 ? dH + 4 : 0);
        // Has to agree with the rows placed below, or the block would sit off centre. Stacked in a
        // height of 80 with a title of 16 and no detail, c is 76 and top is 2; the second button
        // then ends at 78.
        if (offers)
            c += stacked && showButtons ? 60 : 32;
        const int top = std::max(roundPoint((H - c) / 2.0), 0);
        if (!tight)
            a.symbol = QRect(0, top, W, 32);
        int y = top + (tight ? 0 : 40);
        const int textWidth = std::max(W - 16, 0);
        if (titleFits(textWidth))
            a.title = QRect(8, y, textWidth, tH);
        y += tH;
        const bool detailShows = dH > 0 && !tight;
        if (detailShows)
            a.detail = QRect(8, y + 4, textWidth, dH);
        // With a detail line this is the 4 above it, its height and the 10 before the buttons;
        // otherwise just the 10.
        const int g = detailShows ? dH + 14 : 10;
        if (offers) {
            const int yb = y + g;
            if (!showButtons) {
                a.more = QRect(roundPoint((W - 24) / 2.0), yb, 24, 22);
            } else if (!stacked) {
                const int x = roundPoint((W - lW - rW - 8) / 2.0);
                a.locate = QRect(x, yb, lW, 22);
                a.remove = QRect(x + lW + 8, yb, rW, 22);
            } else {
                a.locate = QRect(roundPoint((W - lW) / 2.0), yb, lW, 22);
                a.remove = QRect(roundPoint((W - rW) / 2.0), yb + 28, rW, 22);
            }
        }
    }
    // A frame that would run past the bottom is dropped, not cut. In one row at a height of 20, ⋯
    // ends at 22 and goes, while a title of 16 ends at 19 and stays.
    for (auto* frame : {&a.symbol, &a.title, &a.detail, &a.locate, &a.remove, &a.more}) {
        if (*frame && (*frame)->y() + (*frame)->height() > H + 0.5)
            frame->reset();
    }
    return a;
}

void FilesStateView::relayout() {
    const QFontMetrics metrics(m_title->font());
    const QStringList words = m_title->text().split(u' ', Qt::SkipEmptyParts);
    // Wrapping cannot split a word here, so the title is shown only if its widest word fits. A
    // title without words passes at any width.
    const auto titleFits = [&](int width) {
        return std::ranges::all_of(
            words, [&](const QString& word) { return metrics.horizontalAdvance(word) <= width; });
    };
    const Arrangement a = arrange(measure(), width(), height(), m_offersButtons, titleFits);
    const auto place = [](QWidget* view, const std::optional<QRect>& frame) {
        if (frame)
            view->setGeometry(*frame);
        view->setVisible(frame.has_value());
    };
    place(m_symbol, a.symbol);
    place(m_title, a.title);
    place(m_detail, a.detail);
    place(m_locate, a.locate);
    place(m_remove, a.remove);
    place(m_more, a.more);
}

std::unique_ptr<QMenu> FilesStateView::moreMenu() {
    auto menu = std::make_unique<QMenu>();
    // The caller owns the menu and may keep it longer than this view, so the closures check a
    // guarded pointer. The actions are children of the menu and are deleted with it.
    QPointer<FilesStateView> self(this);
    menu->addAction(new ClosureMenuItem(
        m_locate->text(),
        [self] {
            if (self)
                emit self->locateRequested();
        },
        menu.get()));
    menu->addAction(new ClosureMenuItem(
        m_remove->text(),
        [self] {
            if (self)
                emit self->removeRequested();
        },
        menu.get()));
    return menu;
}

void FilesStateView::showMoreMenu() {
    const auto menu = moreMenu();
    Headless::popUpUnlessHeadless(*menu, m_more->mapToGlobal(QPoint(0, m_more->height() + 4)));
}

void FilesStateView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

bool FilesStateView::event(QEvent* event) {
    // A layout request arrives when a child's size hint changes, for instance through a new button
    // text, and the widths must then be measured again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutRequest)
        relayout();
    // The symbol's tint follows a switch between light and dark.
    if (event->type() == QEvent::PaletteChange && !m_symbolName.isEmpty())
        setSymbol(m_symbolName);
    if (passThrough(event))
        return true;
    return QWidget::event(event);
}

QWidget* FilesStateView::beneath(const QPoint& at) {
    QWidget* parent = parentWidget();
    if (!parent)
        return nullptr;
    // childAt skips widgets that are transparent for the mouse, so this makes the lookup see past
    // the view. It must be switched back at once, or the view and its buttons would get no clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    QWidget* found = parent->childAt(mapToParent(at));
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    return found ? found : parent;
}

bool FilesStateView::passThrough(QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::ContextMenu) {
        auto* request = static_cast<QContextMenuEvent*>(event);
        QWidget* target = beneath(request->pos());
        if (!target)
            return false;
        QContextMenuEvent passed(request->reason(), target->mapFromGlobal(request->globalPos()),
                                 request->globalPos(), request->modifiers());
        QCoreApplication::sendEvent(target, &passed);
        return true;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    // Moves and the release follow the widget that took the press, even when the pointer has left
    // it, so a drag stays whole. If that widget has been destroyed, the pointer is null and the
    // one now under the pointer is used.
    QWidget* target =
        type == QEvent::MouseButtonPress || !m_pressedBeneath ? beneath(at) : m_pressedBeneath.data();
    if (!target)
        return false;
    if (type == QEvent::MouseButtonPress) {
        m_pressedBeneath = target;
        // What a click on the view itself would focus: its first widget that takes clicks.
        for (QWidget* w = target; w && w != parentWidget(); w = w->parentWidget()) {
            if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
                w->setFocus(Qt::MouseFocusReason);
                break;
            }
        }
    }
    // The local position is recomputed for the target, while the scene and global positions stay
    // as they were.
    QMouseEvent passed(type, target->mapFromGlobal(mouse->globalPosition()), mouse->scenePosition(),
                       mouse->globalPosition(), mouse->button(), mouse->buttons(), mouse->modifiers(),
                       mouse->pointingDevice());
    QCoreApplication::sendEvent(target, &passed);
    // With two buttons down, releasing one keeps the target, so the second release reaches the
    // same widget.
    if (type == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton)
        m_pressedBeneath.clear();
    return true;
}

} // namespace brindlet
