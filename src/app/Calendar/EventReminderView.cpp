/*
 * Draws the reminder card and holds its two text lines and buttons. The constructor places all
 * child widgets once by fixed coordinates, which works because the size is fixed, and painting
 * adds the background, the tinted tile and its symbol beneath them. Whether the event has a call
 * link is settled at construction and decides both the Join button and the symbol. Clicks are only
 * passed on as signals; the view doesn't hide itself.
 */
#include "app/Calendar/EventReminderView.h"

#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/DateFormatters.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace brindlet {

namespace {

// The numbers depend on each other. The tile ends at 16 + 44 = 60, which leaves 12 before the text
// at 72, and the text ends at 72 + 252 = 324, the same edge the buttons are aligned to.
constexpr int tileX = 16;
constexpr int tileY = 16;
constexpr int tileSide = 44;
constexpr int textX = 72;
constexpr int textWidth = 252;
constexpr int buttonsRight = 324;
constexpr int buttonsBottom = 84;

// Elides at the tail within the label's width.
class TailLabel final : public QLabel {
public:
    // Only the full text is stored here. The label itself stays empty until its first resize
    // event.
    TailLabel(const QString& text, QWidget* parent) : QLabel(parent), m_full(text) {}

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        // Shortens from the full text each time and not from what is shown, so a wider label gets
        // its words back.
        setText(fontMetrics().elidedText(m_full, Qt::ElideRight, width()));
    }

private:
    QString m_full;
};

QFont scaledFont(double pointSize, QFont::Weight weight) {
    QFont font;
    font.setPointSizeF(fontPoints(pointSize));
    font.setWeight(weight);
    return font;
}

} // namespace

EventReminderView::EventReminderView(const CalendarEvent& event, MeetingStatus::ReminderMoment moment,
                                     const QColor& tint, QWidget* parent)
    : QWidget(parent), m_tint(tint) {
    setObjectName(QStringLiteral("joinReminder.view"));
    setFixedSize(width, height);
    const auto link = event.callLink();
    m_hasLink = link.has_value();
    const bool now = moment == MeetingStatus::ReminderMoment::now;

    QString title = event.title;
    // The replacement is for the visible title line, which would otherwise be blank.
    if (title.isEmpty())
        //: Join reminder: the name of an event without a title
        title = tr("Event");
    QStringList details;
    //: Join reminder: the event starts now
    details << (now ? tr("Starts now")
                    //: Join reminder: the event starts in a minute
                    : tr("Starts in 1 min"));
    details << DateFormatters::shortTime()->format(event.start);
    // The call service takes precedence over the location, so a card never names both. A location
    // of nothing but spaces is left out, and no stray dot is added for it.
    if (link)
        details << CallLinks::title(link->service);
    else if (event.location && !event.location->trimmed().isEmpty())
        details << event.location->trimmed();

    m_title = new TailLabel(title, this);
    m_title->setObjectName(QStringLiteral("joinReminder.title"));
    // The font comes before the geometry because the text is elided on a resize. A font set after
    // that would not shorten it again.
    m_title->setFont(scaledFont(14, QFont::DemiBold));
    m_title->setGeometry(textX, 16, textWidth, 19);
    // Joins the parts that exist, for example "Starts now · 10:30 · Room 4", or just the first two
    // without a link or location.
    m_details = new TailLabel(details.join(QStringLiteral(" · ")), this);
    m_details->setObjectName(QStringLiteral("joinReminder.details"));
    m_details->setFont(scaledFont(12, QFont::Normal));
    QPalette quiet = m_details->palette();
    quiet.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    m_details->setPalette(quiet);
    m_details->setGeometry(textX, 37, textWidth, 16);

    // Buttons are laid from right to left, and this is the right edge of the next one. A Join
    // button 78 wide starts at 324 - 78 = 246, so Dismiss ends at 238. Without a link, Dismiss
    // takes the edge at 324 itself.
    int right = buttonsRight;
    if (m_hasLink) {
        //: Button: joins an online meeting
        QPushButton* join = addButton(tr("Join"), "joinReminder.join", right);
        join->setDefault(true);
        connect(join, &QPushButton::clicked, this, &EventReminderView::joinClicked);
        right = join->x() - 8;
    }
    //: Join reminder: button that puts the reminder away
    QPushButton* dismiss = addButton(tr("Dismiss"), "joinReminder.dismiss", right);
    connect(dismiss, &QPushButton::clicked, this, &EventReminderView::dismissClicked);

    setAccessibleName(now
                          //: Join reminder: accessibility name, the event's title
                          ? tr("%1 starts now").arg(event.title)
                          //: Join reminder: accessibility name, the event's title
                          : tr("%1 starts in a minute").arg(event.title));
}

// Places the button by its right and bottom edges, so its width can follow the translated title.
// The caller reads x() to put the next one beside it.
QPushButton* EventReminderView::addButton(const QString& title, const char* name, int rightEdge) {
    auto* button = new QPushButton(title, this);
    button->setObjectName(QString::fromLatin1(name));
    // The reminder never takes the keyboard from the application in front.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFont(scaledFont(13, QFont::Normal));
    const QSize hint = button->sizeHint();
    // Ten more than the hint, but at least 78: a hint of 60 gives 78, one of 90 gives 100.
    const int buttonWidth = std::max(hint.width() + 10, 78);
    button->setGeometry(rightEdge - buttonWidth, buttonsBottom - hint.height(), buttonWidth, hint.height());
    return button;
}

// Returns the text as shown, so a long title comes back shortened, and the result is empty before
// the label's first resize.
QString EventReminderView::titleText() const {
    // The cast relies on the constructor, which makes both labels as TailLabel.
    return static_cast<TailLabel*>(m_title)->text();
}

QString EventReminderView::detailsText() const {
    return static_cast<TailLabel*>(m_details)->text();
}

void EventReminderView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a compositor the window cannot show through its corners: a square card then.
    const bool translucent = window()->testAttribute(Qt::WA_TranslucentBackground);
    const double radius = translucent ? 22 : 0;
    QPainterPath card;
    // The half-pixel inset puts the middle of the one-pixel outline on pixel centres. The line
    // stays sharp and isn't cut off at the widget's edge.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(card, palette().color(QPalette::Window));
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawPath(card);

    QColor tile = m_tint;
    // Only the local copy is made faint. The symbol below uses m_tint as it was given, so it
    // stands out from the tile.
    tile.setAlphaF(0.16f);
    QPainterPath tilePath;
    tilePath.addRoundedRect(QRectF(tileX, tileY, tileSide, tileSide), 11, 11);
    painter.fillPath(tilePath, tile);

    const QString symbolName = m_hasLink ? QStringLiteral("video.fill") : QStringLiteral("calendar");
    const QIcon symbol = Theme::symbol(symbolName, 18, QFont::DemiBold, {}, m_tint);
    // Without a symbol the tile stays empty and the rest of the card is unaffected.
    if (!symbol.isNull()) {
        const QSize size = Theme::symbolSize(symbol).isValid() ? Theme::symbolSize(symbol) : QSize(22, 22);
        // Centres the symbol in the tile. With the fallback size of 22 it starts at 16 + (44 - 22)
        // / 2 = 27 in both directions.
        const QRect target(
            QPoint(tileX + (tileSide - size.width()) / 2, tileY + (tileSide - size.height()) / 2), size);
        symbol.paint(&painter, target);
    }
}

} // namespace brindlet
