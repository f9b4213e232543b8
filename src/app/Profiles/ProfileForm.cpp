#include "app/Profiles/ProfileForm.h"

#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/Profiles/ProfileTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace brindlet {

ProfileForm::ProfileForm(QList<std::pair<ColumnID, QString>> columns, QSet<ColumnID> visible, int screenWidth,
                         QWidget* parent)
    : QWidget(parent, Qt::Popup), m_columns(std::move(columns)), m_screenWidth(screenWidth) {
    setObjectName(QStringLiteral("profileForm"));

    m_title = new QLabel(tr("New Profile"), this);
    m_title->setObjectName(QStringLiteral("profileForm.title"));
    QFont titleFont = m_title->font();
    titleFont.setPointSizeF(fontPoints(13));
    titleFont.setWeight(QFont::DemiBold);
    m_title->setFont(titleFont);
    m_title->setGeometry(14, 12, 252, 18);

    m_nameField = new QLineEdit(this);
    m_nameField->setObjectName(QStringLiteral("profileForm.name"));
    m_nameField->setPlaceholderText(tr("Name, like Work or Laptop"));
    m_nameField->setGeometry(14, 38, 252, 22);

    m_screensPopUp = new QComboBox(this);
    m_screensPopUp->setObjectName(QStringLiteral("profileForm.screens"));
    m_screensPopUp->addItem(tr("Any screen"));
    m_screensPopUp->addItem(tr("Screens from %1 px wide").arg(screenWidth));
    m_screensPopUp->addItem(tr("Screens up to %1 px wide").arg(screenWidth));
    m_screensPopUp->setCurrentIndex(0);
    m_screensPopUp->setGeometry(11, 66, 258, 24);

    int y = 96;
    for (const auto& [id, title] : m_columns) {
        auto* box = new QCheckBox(title, this);
        box->setObjectName(QStringLiteral("profileForm.column.") + id.rawValue);
        box->setChecked(visible.contains(id));
        box->setGeometry(14, y, 252, 18);
        m_boxes.append(box);
        y += 22;
    }

    m_add = new QPushButton(tr("Add"), this);
    m_add->setObjectName(QStringLiteral("profileForm.add"));
    m_add->setGeometry(196, y + 4, 70, 26);
    m_add->setDefault(true);
    connect(m_add, &QPushButton::clicked, this, &ProfileForm::addClicked);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("profileForm.cancel"));
    m_cancel->setGeometry(120, y + 4, 76, 26);
    connect(m_cancel, &QPushButton::clicked, this, &ProfileForm::cancelClicked);

    setFixedSize(width, y + 40);
}

void ProfileForm::setCanAdd(bool canAdd) {
    m_add->setEnabled(canAdd);
    m_add->setToolTip(canAdd ? QString() : ProfileTexts::tooManyText());
}

void ProfileForm::showBeside(QWidget* anchor) {
    QPoint place;
    if (anchor)
        place = anchor->mapToGlobal(QPoint(anchor->width(), 0));
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        place = screen->availableGeometry().topLeft();
    move(place);
    show();
    activateWindow();
    m_nameField->setFocus(Qt::PopupFocusReason);
}

void ProfileForm::addClicked() {
    if (!m_add->isEnabled())
        return;
    ScreenRule screens = ScreenRule::any();
    if (m_screensPopUp->currentIndex() == 1)
        screens = ScreenRule::from(m_screenWidth);
    else if (m_screensPopUp->currentIndex() == 2)
        screens = ScreenRule::upTo(m_screenWidth);
    QList<ColumnID> checked;
    for (qsizetype i = 0; i < std::min(m_columns.size(), m_boxes.size()); ++i) {
        if (m_boxes.at(i)->checkState() == Qt::Checked)
            checked.append(m_columns.at(i).first);
    }
    emit finished(Result{m_nameField->text(), screens, checked});
}

void ProfileForm::cancelClicked() {
    emit finished(std::nullopt);
}

void ProfileForm::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        addClicked();
        return;
    case Qt::Key_Escape:
        cancelClicked();
        close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace brindlet
