/*
 * Shows one of two messages and fits it to the space there is. configure() chooses the texts and
 * the button for the access state; place() then measures them, lets AccessLayout work out the
 * frames, and applies both the frames and which parts show. place() runs again after each change
 * of text or size, because the height of wrapped text depends on both.
 */
#include "app/Calendar/CalendarAccessView.h"

#include "app/Calendar/CalendarColors.h"
#include "app/Look/Theme.h"
#include "core/Calendar/AccessLayout.h"
#include "core/Look/ThemePalette.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

namespace brindlet {

namespace {

// Whether the label's widest word fits the width.
bool wordsFit(const QLabel* label, int width) {
    // Wrapped text breaks between words, so the widest word decides whether a label can show its
    // text whole. 4 pixels are kept spare: at a width of 100 a word of 96 fits and one of 97 does
    // not. A label without text counts as 0 wide.
    const QFontMetrics metrics(label->font());
    int widest = 0;
    for (const QString& word : label->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest + 4 <= width;
}

} // namespace

// The labels and the button are children of this view, so Qt deletes them with it.
CalendarAccessView::CalendarAccessView(QWidget* parent)
    : QWidget(parent), m_symbol(new QLabel(this)), m_title(new QLabel(this)), m_detail(new QLabel(this)),
      m_button(new QPushButton(this)) {
    setObjectName(QStringLiteral("calendar.access"));
    const double side = Theme::symbolSide(28 * Theme::textScale());
    m_symbol->setPixmap(
        Theme::symbol(QStringLiteral("calendar"), 28, QFont::Light).pixmap(QSize(int(side), int(side))));
    m_symbol->setAlignment(Qt::AlignCenter);
    m_title->setFont(Theme::font(13, QFont::Medium));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_detail->setFont(Theme::font(11));
    m_detail->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_detail->setWordWrap(true);
    CalendarColors::setTextColor(m_detail, Theme::color(ThemePalette::quietText(), this));
    m_button->setObjectName(QStringLiteral("calendar.access.button"));
    // The view does not ask for access itself; it passes the click on, and whoever listens calls
    // configure() with the outcome.
    connect(m_button, &QPushButton::clicked, this, &CalendarAccessView::allowRequested);
}

void CalendarAccessView::configure(CalendarAccess access) {
    m_access = access;
    // Only notDetermined is told apart; any other state gets the message about missing access and
    // the button.
    if (access == CalendarAccess::notDetermined) {
        //: Calendar column while the calendar store is first reached: its title
        m_title->setText(tr("Your calendars, here"));
        //: Calendar column while the calendar store is first reached
        m_detail->setText(
            tr("Brindlet can show your calendars here and the next meeting beside its icon in the tray."));
        // place() leaves the button's visibility alone in this state, so it stays hidden through
        // every resize.
        m_button->hide();
    } else {
        //: Calendar column when the calendars cannot be read: its title
        m_title->setText(tr("No access to your calendars"));
        //: Calendar column when the calendars cannot be read
        m_detail->setText(
            tr("Brindlet reads your calendars through Evolution Data Server, which is not running or "
               "not installed."));
        //: Button: asks the calendar store again
        m_button->setText(tr("Try Again"));
        m_button->setToolTip(m_button->text());
        m_button->show();
    }
    // The new texts have other heights and word widths, so the old frames no longer fit, even at
    // the same size.
    place();
}

void CalendarAccessView::resizeEvent(QResizeEvent*) {
    place();
}

void CalendarAccessView::place() {
    // Heights and word widths are measured at the layout's text width, not at the full width of
    // the view; otherwise the wrapping measured here would differ from the one shown.
    const int tw = AccessLayout::textWidth(width());
    AccessLayout::Input input;
    input.width = width();
    input.height = height();
    // A label that cannot give a height for the width answers with zero or less, and a fixed
    // height stands in: 18 for the title, 30 for the detail. A measured 34 is used as it is.
    input.titleHeight = m_title->heightForWidth(tw) > 0 ? m_title->heightForWidth(tw) : 18;
    input.detailHeight = m_detail->heightForWidth(tw) > 0 ? m_detail->heightForWidth(tw) : 30;
    input.titleFits = wordsFit(m_title, tw);
    input.detailFits = wordsFit(m_detail, tw);
    input.buttonWidth = m_button->sizeHint().width();
    const AccessLayout::Frames frames = AccessLayout::place(input);
    m_symbol->setVisible(frames.symbolShows);
    m_title->setVisible(frames.titleShows);
    m_detail->setVisible(frames.detailShows);
    // While access is undecided the layout may find room for a button, but there is nothing to try
    // again, so its answer is not applied.
    if (m_access != CalendarAccess::notDetermined)
        m_button->setVisible(frames.buttonShows);
    m_symbol->setGeometry(frames.symbol);
    m_title->setGeometry(frames.title);
    m_detail->setGeometry(frames.detail);
    m_button->setGeometry(frames.button);
}

} // namespace brindlet
