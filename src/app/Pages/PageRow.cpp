/*
 * Edits one stored page in place: typing in the name field and toggling the checkbox go to the
 * page manager at once, while the address goes to the model on Return. The row keeps the page's id
 * and looks the stored entry up again for each edit, so a change made elsewhere is not overwritten
 * from an old copy. setPage brings the name and the checkbox back in line with the stored entry.
 */
#include "app/Pages/PageRow.h"

#include "app/Kit/Settings/SettingsFonts.h"
#include "app/Kit/Settings/SettingsForm.h"
#include "app/Look/TextTint.h"
#include "app/Pages/PageManager.h"
#include "app/Pages/PagesPaneModel.h"
#include "core/Look/SettingsLook.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>

namespace brindlet {

PageRow::PageRow(PagesPaneModel& model, const PageEntry& page, QWidget* parent)
    : QWidget(parent), m_model(model), m_id(page.id), m_name(new QLineEdit(this)),
      m_address(new QLineEdit(this)), m_ownSignIn(new QCheckBox(tr("Own sign-in"), this)) {
    auto* line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    const QFont callout = settingsFont(12);
    m_name->setObjectName(QStringLiteral("page.name"));
    m_name->setAccessibleName(tr("Name"));
    m_name->setFixedWidth(140);
    m_name->setFont(callout);
    m_address->setObjectName(QStringLiteral("page.address"));
    m_address->setAccessibleName(tr("Address"));
    m_address->setPlaceholderText(tr("Address"));
    m_address->setFont(callout);
    TextTint::apply(m_address, SettingsLook::detail());
    // The address field takes what the page had when the row was made, and then only typing.
    m_address->setText(page.address);
    // setText leaves the cursor at the end, which would show the tail of a long address.
    m_address->setCursorPosition(0);
    m_ownSignIn->setObjectName(QStringLiteral("page.ownSignIn"));
    m_ownSignIn->setFont(callout);
    m_ownSignIn->setToolTip(tr(
        "Its own cookies and website data: sign in with another account than the other pages of the site."));
    line->addWidget(m_name);
    line->addWidget(m_address, 1);
    line->addWidget(m_ownSignIn);
    setPage(page);

    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& name) {
        if (const auto stored = m_model.pages().page(m_id))
            m_model.pages().editPage(m_id, stored->address, name, std::nullopt);
    });
    connect(m_address, &QLineEdit::returnPressed, this,
            [this] { m_model.setAddress(m_id, m_address->text()); });
    connect(m_ownSignIn, &QCheckBox::toggled, this, [this](bool on) {
        if (const auto stored = m_model.pages().page(m_id))
            m_model.pages().editPage(m_id, stored->address, stored->name, on);
    });
}

void PageRow::setPage(const PageEntry& page) {
    // A name field with focus keeps its text, as setText would move the cursor to the end while
    // the user types.
    if (m_name->text() != page.name && !m_name->hasFocus())
        m_name->setText(page.name);
    m_name->setPlaceholderText(page.displayName());
    // toggled also fires for setChecked, so without the blocker showing a stored value would write
    // it back as an edit.
    const QSignalBlocker quiet(m_ownSignIn);
    m_ownSignIn->setChecked(page.ownSignIn);
}

} // namespace brindlet
