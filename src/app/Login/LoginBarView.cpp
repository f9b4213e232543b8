#include "app/Login/LoginBarView.h"

#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>

namespace brindlet {

LoginBarView::LoginBarView(QWidget* parent)
    : QWidget(parent), m_message(new QLabel(this)), m_button(new QPushButton(this)),
      m_close(new QToolButton(this)) {
    setObjectName(QStringLiteral("panel.loginBar"));
    //: Button: opens Brindlet when you log in, as desktops word their autostart settings
    setAccessibleName(tr("Open at Login"));
    m_message->setObjectName(QStringLiteral("panel.loginBar.message"));
    m_message->setTextFormat(Qt::PlainText);
    // The bar never grows for its message: the short one takes over when the long one does not fit.
    m_message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_button->setObjectName(QStringLiteral("panel.loginBar.button"));
    m_close->setObjectName(QStringLiteral("panel.loginBar.dismiss"));
    m_close->setText(QStringLiteral("✕"));
    m_close->setAutoRaise(true);
    //: Accessibility: the ✕ that puts the bar about opening at login away for good
    m_close->setAccessibleName(tr("Don’t Show Again"));
    //: Tooltip: the ✕ on the bar about opening Brindlet at login
    m_close->setToolTip(tr("Don’t show this again. You can still turn it on in Settings → General."));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 0, 6, 0);
    layout->setSpacing(10);
    layout->addWidget(m_message, 1);
    layout->addWidget(m_button);
    layout->addSpacing(8);
    layout->addWidget(m_close);

    connect(m_button, &QPushButton::clicked, this, [this] {
        if (m_needsApproval)
            emit openSettingsClicked();
        else
            emit openAtLoginClicked();
    });
    connect(m_close, &QToolButton::clicked, this, &LoginBarView::dismissClicked);
    applyButtonLook();
    updateWords();
}

void LoginBarView::applyButtonLook() {
    const auto css = [](const QColor& colour) {
        return QStringLiteral("rgba(%1, %2, %3, %4)")
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue())
            .arg(colour.alpha());
    };
    const QColor ground = Theme::color(ThemePalette::columnBackground(), this);
    const QColor edge = Theme::color(ThemePalette::cardBorder(), this);
    const QColor hover = Theme::color(ThemePalette::sidebarHover(), this);
    const QColor text = palette().color(QPalette::ButtonText);
    m_button->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; border: 1px solid %2; border-radius: 6px; "
                       "padding: 3px 12px; color: %3; }"
                       "QPushButton:hover { background: %4; }"
                       "QPushButton:pressed { background: %2; }")
            .arg(css(ground), css(edge), css(text), css(hover)));
}

void LoginBarView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyButtonLook();
}

void LoginBarView::updateWords() {
    if (m_needsApproval) {
        say(
            //: The bar at the bottom of the panel; use the names the desktop shows in its settings
            tr("To open Brindlet when you log in, allow it in your desktop’s settings under Startup "
               "Applications."),
            //: The bar at the bottom of the panel, short; use the name the desktop shows in its settings
            tr("Allow Brindlet in Startup Applications."),
            //: Button: opens the desktop's settings
            tr("Open Startup Applications…"));
    } else {
        say(
            //: The bar at the bottom of the panel while Brindlet does not open at login
            tr("Brindlet only helps while it is running. Open it when you log in, and it is there after "
               "every "
               "restart."),
            //: The bar at the bottom of the panel, short, while Brindlet does not open at login
            tr("Brindlet only helps while it is running."),
            //: Button: opens Brindlet when you log in, as desktops word their autostart settings
            tr("Open at Login"));
    }
}

QString LoginBarView::buttonTitle() const {
    return m_button->text();
}

QString LoginBarView::shownMessage() const {
    return m_message->text();
}

void LoginBarView::say(const QString& message, const QString& shortMessage, const QString& button) {
    if (message == m_fullMessage && shortMessage == m_shortMessage && button == m_button->text())
        return;
    m_fullMessage = message;
    m_shortMessage = shortMessage;
    m_button->setText(button);
    m_message->setToolTip(message);
    fitMessage();
}

void LoginBarView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitMessage();
}

void LoginBarView::fitMessage() {
    const int room = std::max(0, m_message->contentsRect().width());
    const int fullWidth = m_message->fontMetrics().horizontalAdvance(m_fullMessage) + 4;
    m_message->setText(fullWidth <= room ? m_fullMessage : m_shortMessage);
}

} // namespace brindlet
