#include "app/Files/FilesColumnView.h"

#include "app/Files/FilesIconView.h"
#include "app/Files/FilesItemModel.h"
#include "app/Files/FilesListView.h"
#include "app/Files/FilesSearchBar.h"
#include "app/Files/FilesStateView.h"
#include "app/Files/FilesStatusLine.h"
#include "app/Files/PathBarView.h"
#include "app/Look/Theme.h"
#include "core/Timers/Clock.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <cmath>

namespace brindlet {

namespace {

int R(double value) {
    return int(std::round(value));
}

} // namespace

FilesColumnView::FilesColumnView(ThumbnailCache& thumbnails, Clock& clock, QWidget* parent)
    : QWidget(parent), m_clock(clock), m_iconView(new FilesIconView(thumbnails, this)),
      m_listView(new FilesListView(thumbnails, this)), m_stateView(new FilesStateView(this)),
      m_pathBar(new PathBarView(this)), m_searchBar(new FilesSearchBar(this)),
      m_statusLine(new FilesStatusLine(this)) {
    setObjectName(QStringLiteral("files"));
    m_listView->hide();
    m_pathBar->hide();
    m_searchBar->hide();
    m_statusLine->hide();
    m_stateView->hide();
    setFocusProxy(m_iconView);

    m_pathBar->onNavigate = [this](const QString& folder) { emit navigateRequested(folder); };
    m_searchBar->onChange = [this](const QString& text) { emit searchChanged(text); };
    m_searchBar->onEnd = [this] {
        emit searchEnded();
        focusItemView();
    };
    m_stateView->onLocate = [this] { emit locateRequested(); };
    m_stateView->onRemove = [this] { emit removeRequested(); };
    m_statusLine->onDismiss = [this] { hideStatus(); };
    connect(m_iconView, &FilesIconView::selectionChangedByUser, this,
            &FilesColumnView::selectionChangedByUser);
    connect(m_listView, &FilesListView::selectionChangedByUser, this,
            &FilesColumnView::selectionChangedByUser);
    connect(m_iconView, &FilesIconView::openRequested, this, &FilesColumnView::openRequested);
    connect(m_listView, &FilesListView::openRequested, this, &FilesColumnView::openRequested);
    connect(m_iconView, &FilesIconView::renameCommitted, this, &FilesColumnView::renameCommitted);
    connect(m_listView, &FilesListView::renameCommitted, this, &FilesColumnView::renameCommitted);
    connect(m_listView, &FilesListView::sortRequested, this, &FilesColumnView::sortRequested);
    m_iconView->onDragBegan = m_listView->onDragBegan = [this] { emit dragOutBegan(); };
    m_iconView->onDragEnded = m_listView->onDragEnded = [this] { emit dragOutEnded(); };
}

FilesColumnView::~FilesColumnView() = default;

QWidget* FilesColumnView::itemViewInUse() const {
    return m_mode == FilesViewMode::list ? static_cast<QWidget*>(m_listView) : m_iconView;
}

void FilesColumnView::setMode(FilesViewMode mode) {
    m_mode = mode;
    m_iconView->setVisible(mode == FilesViewMode::icons);
    m_listView->setVisible(mode == FilesViewMode::list);
    setFocusProxy(itemViewInUse());
    relayout();
}

void FilesColumnView::showIcons(const QList<FileItem>& items, const QSet<QString>& selection,
                                double iconSize) {
    if (m_mode != FilesViewMode::icons)
        setMode(FilesViewMode::icons);
    m_iconView->showItems(items, selection, iconSize);
}

void FilesColumnView::showList(const QList<FileItem>& items, const QSet<QString>& selection,
                               const FileSortOrder& order) {
    if (m_mode != FilesViewMode::list)
        setMode(FilesViewMode::list);
    m_listView->showItems(items, selection, order);
}

void FilesColumnView::insertItem(qsizetype row, const FileItem& item) {
    if (m_mode == FilesViewMode::list)
        m_listView->itemModel().insertItem(row, item);
    else
        m_iconView->itemModel().insertItem(row, item);
}

void FilesColumnView::removeItem(qsizetype row) {
    if (m_mode == FilesViewMode::list)
        m_listView->itemModel().removeItem(row);
    else
        m_iconView->itemModel().removeItem(row);
}

void FilesColumnView::replaceItem(qsizetype row, const FileItem& item) {
    if (m_mode == FilesViewMode::list)
        m_listView->itemModel().replaceItem(row, item);
    else
        m_iconView->itemModel().replaceItem(row, item);
}

void FilesColumnView::setSelection(const QSet<QString>& selection) {
    m_iconView->setSelection(selection);
    m_listView->setSelection(selection);
}

bool FilesColumnView::itemViewHasFocus() const {
    return itemViewInUse()->hasFocus();
}

void FilesColumnView::focusItemView() {
    if (window())
        itemViewInUse()->setFocus(Qt::OtherFocusReason);
}

void FilesColumnView::showEmpty(const QString& message, bool noMatches) {
    m_stateView->showEmpty(message, noMatches);
    m_stateView->show();
    m_stateView->raise();
    relayout();
}

void FilesColumnView::hideState() {
    m_stateView->hide();
}

void FilesColumnView::showMissing(const QString& path) {
    m_stateView->showMissing(path, removeTitle ? removeTitle() : tr("Remove Tab"));
    m_stateView->show();
    m_stateView->raise();
    relayout();
}

void FilesColumnView::setPath(const QList<FilesPathSegment>& segments) {
    if (m_pathBar->isHidden() == segments.isEmpty() && m_pathBar->segments() == segments)
        return;
    m_pathBar->setSegments(segments);
    m_pathBar->setVisible(!segments.isEmpty());
    relayout();
}

void FilesColumnView::showStatus(const QString& text, bool isError, bool busy) {
    m_statusTimer.stop();
    if (text.isEmpty()) {
        m_statusLine->hide();
        return;
    }
    m_statusLine->configure(text, isError, busy);
    m_statusLine->show();
    m_statusLine->raise();
    relayout();
    if (isError) {
        QPointer<FilesColumnView> self(this);
        m_statusTimer = m_clock.schedule(errorSeconds, false, 0, [self] {
            if (self)
                self->m_statusLine->hide();
        });
    }
}

void FilesColumnView::hideStatus() {
    m_statusTimer.stop();
    m_statusLine->hide();
}

void FilesColumnView::setSearch(bool visible, const QString& text, bool focus) {
    m_showsSearch = visible;
    m_searchBar->setVisible(visible);
    if (m_searchBar->field()->text() != text)
        m_searchBar->field()->setText(text);
    relayout();
    if (focus && visible && window())
        m_searchBar->field()->setFocus(Qt::OtherFocusReason);
}

void FilesColumnView::beginRename(const QString& path, const std::optional<QString>& name) {
    if (m_mode == FilesViewMode::list)
        m_listView->beginRename(path, name);
    else
        m_iconView->beginRename(path, name);
}

void FilesColumnView::textSizeChanged() {
    m_listView->textSizeChanged();
    m_iconView->doItemsLayout();
    relayout();
}

void FilesColumnView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

void FilesColumnView::relayout() {
    const double s = Theme::textScale();
    const int W = width();
    const int H = height();
    int y = 0;
    if (!m_pathBar->isHidden()) {
        m_pathBar->setGeometry(0, 0, W, R(26 * s));
        y = R(26 * s);
    }
    if (!m_searchBar->isHidden()) {
        m_searchBar->setGeometry(0, y, W, R(32 * s));
        y += R(32 * s);
    }
    const int h = std::max(H - y, 0);
    m_iconView->setGeometry(0, y, W, h);
    m_listView->setGeometry(0, y, W, h);
    const int hd =
        !m_listView->isHidden() && m_listView->header() ? m_listView->header()->sizeHint().height() : 0;
    m_stateView->setGeometry(QRect(0, y + hd, W, std::max(h - hd, 0)).adjusted(8, 8, -8, -8));
    const int f = m_statusLine->fittingHeight(W - 16);
    m_statusLine->setGeometry(8, H - f - 6, std::max(W - 16, 0), f);
}

} // namespace brindlet
