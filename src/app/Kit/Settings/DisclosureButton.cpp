/*
 * A checkable button whose checked state is the open state. Toggling it updates the accessible
 * description and repaints, which swaps the chevron and shows or drops the summary. It knows
 * nothing of the content it opens; that is left to listeners of toggled.
 */
#include "app/Kit/Settings/DisclosureButton.h"

#include "app/Kit/Settings/Disclosure.h"
#include "app/Kit/Settings/SettingsFonts.h"
#include "app/Look/Theme.h"
#include "core/Look/SettingsLook.h"

#include <QPainter>

namespace brindlet {

namespace {
constexpr int chevronBox = 14;
constexpr int gap = 8;
} // namespace

DisclosureButton::DisclosureButton(const QString& title, const QString& summary, QWidget* parent)
    : QAbstractButton(parent), m_summary(summary) {
    setText(title);
    setFont(settingsFont(13));
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A new button is unchecked and toggled has not fired, so the first description is set by
    // hand.
    setAccessibleDescription(disclosureValue(false));
    connect(this, &QAbstractButton::toggled, this, [this](bool open) {
        setAccessibleDescription(disclosureValue(open));
        update();
    });
}

void DisclosureButton::setSummary(const QString& summary) {
    m_summary = summary;
    update();
}

QSize DisclosureButton::sizeHint() const {
    // The summary is left out on purpose of the width: it only fills space the layout gives beyond
    // the title.
    return {chevronBox + gap + fontMetrics().horizontalAdvance(text()), fontMetrics().height() + 20};
}

QString DisclosureButton::shownSummary() const {
    if (isChecked() || m_summary.isEmpty())
        return {};
    // At width 300 with a title 80 wide, the summary gets 300 - 14 - 16 - 80 = 190. The second gap
    // keeps it off the title, and a negative result is raised to 0 below.
    const int room = width() - chevronBox - 2 * gap - fontMetrics().horizontalAdvance(text());
    return QFontMetrics(settingsFont(13)).elidedText(m_summary, Qt::ElideRight, std::max(room, 0));
}

void DisclosureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawDisclosureChevron(painter, QRectF(0, (height() - chevronBox) / 2.0, chevronBox, chevronBox),
                          isChecked() ? 1 : 0, this);
    painter.setPen(palette().color(QPalette::WindowText));
    const int titleLeft = chevronBox + gap;
    painter.drawText(QRect(titleLeft, 0, width() - titleLeft, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     text());
    const QString summary = shownSummary();
    if (summary.isEmpty())
        return;
    painter.setPen(Theme::color(SettingsLook::detail(), this));
    // Right-aligned in the whole button, yet clear of the title because the text was already cut
    // to the room left.
    painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignRight, summary);
}

} // namespace brindlet
