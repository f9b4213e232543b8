/*
 * Shows a pane's title and summary as child labels in a layout, over a rounded card and symbol
 * tile that paintEvent draws by hand. The constructor and paintEvent share the tile size and the
 * 14 pixel margin, so the gap the layout leaves on the left is where the tile lands. The texts are
 * set once, while the tint and symbol are kept for every repaint.
 */
#include "app/Settings/PaneHeaderCard.h"

#include "app/Kit/Settings/SettingsFonts.h"
#include "app/Look/TextTint.h"
#include "app/Look/Theme.h"
#include "app/Settings/SettingsTile.h"
#include "core/Look/SettingsLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace brindlet {

namespace {
constexpr int tile = 44;
} // namespace

PaneHeaderCard::PaneHeaderCard(const SettingsPane& pane, QWidget* parent)
    : QWidget(parent), m_tint(pane.tint), m_symbol(pane.symbol) {
    setObjectName(QStringLiteral("settings.header"));
    auto* row = new QHBoxLayout(this);
    // The left margin is 14 + 44 + 14 = 72: the painted tile covers 14 to 58, and the texts start
    // 14 pixels after it.
    row->setContentsMargins(14 + tile + 14, 14, 14, 14);
    row->setSpacing(14);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* title = new QLabel(pane.title, this);
    title->setObjectName(QStringLiteral("settings.header.title"));
    title->setFont(settingsFont(19, QFont::DemiBold));
    texts->addWidget(title);
    auto* summary = new QLabel(pane.summary, this);
    summary->setObjectName(QStringLiteral("settings.header.summary"));
    summary->setFont(settingsFont(12));
    summary->setWordWrap(true);
    TextTint::apply(summary, SettingsLook::detail());
    texts->addWidget(summary);
    row->addLayout(texts, 1);
    // 44 + 28 = 72 leaves 14 pixels above and below the tile even when the texts need less height.
    setMinimumHeight(tile + 28);
    setAccessibleName(pane.title + QStringLiteral(", ") + pane.summary);
}

void PaneHeaderCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the one-pixel outline, which is centred on its path, inside the
    // widget instead of cut off at the edges.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::color(SettingsLook::cardBackground(), this));
    painter.drawRoundedRect(card, 12, 12);
    QLinearGradient wash(card.topLeft(), card.topRight());
    QColor faint = m_tint;
    faint.setAlphaF(0.1f);
    wash.setColorAt(0, faint);
    wash.setColorAt(1, Qt::transparent);
    painter.setBrush(wash);
    painter.setPen(QPen(Theme::washEdge(Theme::chosenWash(), this), 1));
    painter.drawRoundedRect(card, 12, 12);

    const QColor colour = settingsTileColor(m_tint);
    // At the minimum height of 72 the top is (72 - 44) / 2 = 14; a summary that wraps onto more
    // lines makes the card taller and the tile stays centred.
    const QRectF square(14, (height() - tile) / 2.0, tile, tile);
    QLinearGradient fill(square.topLeft(), square.bottomLeft());
    QColor lower = colour;
    lower.setAlphaF(0.88f);
    fill.setColorAt(0, colour);
    fill.setColorAt(1, lower);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(square, 11, 11);
    const QIcon symbol = Theme::symbol(m_symbol, 20, QFont::DemiBold, {}, Qt::white);
    const QSize size = Theme::symbolSize(symbol).isValid() ? Theme::symbolSize(symbol) : QSize(24, 24);
    symbol.paint(&painter, QRect(QPoint(int(square.center().x() - size.width() / 2.0),
                                        int(square.center().y() - size.height() / 2.0)),
                                 size));
}

} // namespace brindlet
