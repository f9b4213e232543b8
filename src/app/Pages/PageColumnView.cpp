/*
 * Hosts a page's web view, with a thin loading bar over its top edge and a centred message in its
 * place when loading failed. show() swaps the hosted view and sets the bar and the message, then
 * place() gives all three their geometry, as it does again on every resize. event() watches
 * whether the view sits in a visible window and signals when that changes.
 */
#include "app/Pages/PageColumnView.h"

#include "app/Kit/FillView.h"
#include "app/Look/FontPoints.h"
#include "app/Look/TextTint.h"
#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"

#include <QEvent>
#include <QLabel>
#include <cmath>

namespace brindlet {

PageColumnView::PageColumnView(QWidget* parent)
    : QWidget(parent), m_progress(new FillView), m_error(new QLabel) {
    setObjectName(QStringLiteral("page"));
    m_error->setObjectName(QStringLiteral("page.error"));
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    QFont font = m_error->font();
    font.setPointSizeF(fontPoints(12));
    m_error->setFont(font);
    TextTint::apply(m_error, ThemePalette::quietText());
    m_error->hide();
    m_error->setParent(this);

    const QColor accent = palette().color(QPalette::Highlight);
    const ThemeColor fill = ThemeColor::bytes(accent.red(), accent.green(), accent.blue());
    m_progress->fillColor = AdaptiveColor{fill, fill, std::nullopt, std::nullopt};
    m_progress->setDecoration(true);
    m_progress->hide();
    m_progress->setParent(this);
}

// QWidget deletes its children, so a web view still hosted here is unparented first; one that
// another widget has adopted meanwhile is left alone.
PageColumnView::~PageColumnView() {
    // The web view belongs to the page manager.
    if (m_webView && m_webView->parent() == this)
        m_webView->setParent(nullptr);
}

void PageColumnView::show(QWidget* webView, std::optional<double> progress,
                          const std::optional<QString>& error) {
    if (m_webView != webView) {
        if (m_webView && m_webView->parent() == this) {
            m_webView->hide();
            m_webView->setParent(nullptr);
        }
        m_webView = webView;
        if (webView) {
            webView->setParent(this);
            webView->stackUnder(m_error);
        }
    }
    m_progress->setVisible(progress.has_value());
    m_progressValue = progress.value_or(0);
    //: Shown in place of a page; the reason follows on the next line
    m_error->setText(error ? tr("This page could not load.\n%1").arg(*error) : QString());
    m_error->setVisible(error.has_value());
    if (m_webView)
        m_webView->setVisible(!error.has_value());
    m_progress->raise();
    place();
}

bool PageColumnView::isInWindow() const {
    return window() != this && window()->isVisible();
}

// Progress below 0.05 is raised to it: in a view 400 wide, 0 gives a bar of 20 and 0.5 one of 200.
int PageColumnView::barWidth(double progress, double width) {
    return int(std::round(std::max(progress, shortestBar) * width));
}

bool PageColumnView::event(QEvent* event) {
    const bool result = QWidget::event(event);
    switch (event->type()) {
    case QEvent::ParentChange:
    case QEvent::Show:
    case QEvent::Hide:
        // One move can bring several of these events, such as a reparent followed by a show, so
        // the signal goes out only when the answer flips.
        if (isInWindow() != m_wasInWindow) {
            m_wasInWindow = isInWindow();
            emit windowChanged();
        }
        break;
    default:
        break;
    }
    return result;
}

void PageColumnView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void PageColumnView::place() {
    if (m_webView)
        m_webView->setGeometry(rect());
    m_progress->setGeometry(0, 0, barWidth(m_progressValue, width()), int(barHeight));
    // A height of 400 gives margins of 160 and a label 80 high in the middle; a height of 100
    // would give 10, so 24 applies.
    const int vertical = std::max(int(height() * 0.5 - 40), 24);
    m_error->setGeometry(rect().adjusted(24, vertical, -24, -vertical));
}

} // namespace brindlet
