/*
 * Stacks a title over an optional smaller, tinted detail, both wrapping. Without a detail no
 * second label is made and m_detail keeps its null.
 */
#include "app/Kit/Settings/SettingLabel.h"

#include "app/Kit/Settings/SettingsFonts.h"
#include "app/Look/TextTint.h"
#include "app/Look/Theme.h"
#include "core/Look/SettingsLook.h"

#include <QLabel>
#include <QVBoxLayout>

namespace brindlet {

SettingLabel::SettingLabel(const QString& title, const QString& detail, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    m_title = new QLabel(title, this);
    m_title->setFont(settingsFont(13));
    m_title->setWordWrap(true);
    layout->addWidget(m_title);
    if (!detail.isEmpty()) {
        m_detail = new QLabel(detail, this);
        m_detail->setFont(settingsFont(11));
        m_detail->setWordWrap(true);
        TextTint::apply(m_detail, SettingsLook::detail());
        layout->addWidget(m_detail);
    }
    // "Dock" with the detail "Left edge" is announced as "Dock, Left edge"; a title alone gets no
    // trailing comma.
    setAccessibleName(detail.isEmpty() ? title : title + QStringLiteral(", ") + detail);
}

} // namespace brindlet
