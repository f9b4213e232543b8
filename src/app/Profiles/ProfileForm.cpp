/*
 * Builds the form for a new profile, places its rows and turns its state into one Result. The
 * constructor makes the widgets and lays them out last, since the frames are measured from their
 * fonts, texts and size hints. Buttons and keys meet in addClicked() and cancelClicked(), which
 * answer through `finished`. The choices are read back by position, so the order in which the
 * screen items and column boxes are added matters.
 */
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
#include <QStyle>
#include <algorithm>

namespace brindlet {

namespace {
// The room a line edit keeps on either side of its text inside the frame.
constexpr int lineEditTextMargin = 2;
} // namespace

// The width is kept, so that the rule made on Add uses the same number the user read in the list.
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

    m_nameField = new QLineEdit(this);
    m_nameField->setObjectName(QStringLiteral("profileForm.name"));
    m_nameField->setPlaceholderText(tr("Name, like Work or Laptop"));

    m_screensPopUp = new QComboBox(this);
    m_screensPopUp->setObjectName(QStringLiteral("profileForm.screens"));
    // addClicked() goes by these positions: 0 is any screen, 1 is from the width, 2 is up to it. A
    // new item in between would shift their meaning.
    m_screensPopUp->addItem(tr("Any screen"));
    m_screensPopUp->addItem(tr("Screens from %1 px wide").arg(screenWidth));
    m_screensPopUp->addItem(tr("Screens up to %1 px wide").arg(screenWidth));
    m_screensPopUp->setCurrentIndex(0);

    // One box for each column in the same order, so box i stands for column i.
    for (const auto& [id, title] : m_columns) {
        auto* box = new QCheckBox(title, this);
        box->setObjectName(QStringLiteral("profileForm.column.") + id.rawValue);
        box->setChecked(visible.contains(id));
        m_boxes.append(box);
    }

    m_add = new QPushButton(tr("Add"), this);
    m_add->setObjectName(QStringLiteral("profileForm.add"));
    m_add->setDefault(true);
    connect(m_add, &QPushButton::clicked, this, &ProfileForm::addClicked);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("profileForm.cancel"));
    connect(m_cancel, &QPushButton::clicked, this, &ProfileForm::cancelClicked);
    // Has to come after the last widget is made and its text and font are set.
    layOut();
}

// The frames of the standard text size, each as large as its content needs where that is more:
// taller for larger text, wider for a longer title, and the form as wide as its widest row.
void ProfileForm::layOut() {
    // The frames hold text of the standard size; a row is as much taller as its text is.
    const auto tall = [](const QWidget* widget, int standard) {
        // Divides the text scale out of the font and adds the difference in line height to the
        // standard row. If a line is 16 high unscaled and 20 scaled, an 18 row becomes 22. A font
        // sized in pixels has no point size, so its row stays at the standard height.
        QFont unscaled = widget->font();
        if (unscaled.pointSizeF() > 0)
            unscaled.setPointSizeF(unscaled.pointSizeF() / Theme::textScale());
        return standard +
               std::max(0, QFontMetrics(widget->font()).height() - QFontMetrics(unscaled).height());
    };
    // A button's title, its bezel's margins and its frame.
    const auto buttonWide = [this](QPushButton* button, int least) {
        // With a least width of 70, a margin of 6 and a frame of 2, a title 40 wide needs 56 and
        // gets 70, while one 60 wide gets 76.
        const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        const int margin = style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        return std::max(least, QFontMetrics(button->font()).horizontalAdvance(button->text()) +
                                   2 * (margin + frame));
    };
    // The placeholder whole, inside the field's frame and its text margins.
    const QMargins textMargins = m_nameField->textMargins();
    const int placeholder =
        QFontMetrics(m_nameField->font()).horizontalAdvance(m_nameField->placeholderText()) +
        textMargins.left() + textMargins.right() +
        2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_nameField) + 2 * lineEditTextMargin;
    const int cancelWidth = buttonWide(m_cancel, 76);
    const int addWidth = buttonWide(m_add, 70);
    // Starts from 252, which is 280 less 14 on either side. The screen list counts 6 less than its
    // hint because its frame is made 6 wider than the other rows.
    int inner = std::max({width - 28, placeholder, m_title->sizeHint().width(), cancelWidth + addWidth,
                          m_screensPopUp->sizeHint().width() - 6});
    for (QCheckBox* box : std::as_const(m_boxes))
        inner = std::max(inner, box->sizeHint().width());
    const int wide = inner + 28;

    // From here y is the top of the next row; it moves down by the height just set plus a gap, so
    // a taller row pushes down those below it.
    int y = 12;
    m_title->setGeometry(14, y, inner, tall(m_title, 18));
    y += m_title->height() + 8;
    m_nameField->setGeometry(14, y, inner, tall(m_nameField, 22));
    y += m_nameField->height() + 6;
    // Stands out 3 to the left and 3 to the right of the other rows.
    m_screensPopUp->setGeometry(11, y, inner + 6, tall(m_screensPopUp, 24));
    y += m_screensPopUp->height() + 6;
    for (QCheckBox* box : std::as_const(m_boxes)) {
        box->setGeometry(14, y, inner, tall(box, 18));
        y += box->height() + 4;
    }
    // Both buttons take the taller height, so they stay level.
    const int buttonHeight = std::max(tall(m_add, 26), tall(m_cancel, 26));
    // The buttons are placed from the right edge. In a form 280 wide with buttons of 70 and 76,
    // Add begins at 196 and Cancel at 120, directly beside it.
    m_add->setGeometry(wide - 14 - addWidth, y + 4, addWidth, buttonHeight);
    m_cancel->setGeometry(m_add->x() - cancelWidth, y + 4, cancelWidth, buttonHeight);
    setFixedSize(wide, y + 4 + buttonHeight + 10);
}

void ProfileForm::setCanAdd(bool canAdd) {
    m_add->setEnabled(canAdd);
    // An empty text takes away the reason once adding is possible again.
    m_add->setToolTip(canAdd ? QString() : ProfileTexts::tooManyText());
}

void ProfileForm::showBeside(QWidget* anchor) {
    // With neither an anchor nor a screen the form opens at the origin.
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
    // A disabled button sends no click, but Return and Enter come here straight from
    // keyPressEvent().
    if (!m_add->isEnabled())
        return;
    ScreenRule screens = ScreenRule::any();
    if (m_screensPopUp->currentIndex() == 1)
        screens = ScreenRule::from(m_screenWidth);
    else if (m_screensPopUp->currentIndex() == 2)
        screens = ScreenRule::upTo(m_screenWidth);
    QList<ColumnID> checked;
    // Stops at the shorter of the two lists, as both are read at the same position.
    for (qsizetype i = 0; i < std::min(m_columns.size(), m_boxes.size()); ++i) {
        if (m_boxes.at(i)->checkState() == Qt::Checked)
            checked.append(m_columns.at(i).first);
    }
    // Reports without closing the form; the receiver does that. The name goes out untrimmed, as
    // add() trims it.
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
        // The receiver of `finished` may have closed the form already. Its deletion waits for the
        // event loop, so this call still has an object to work on.
        close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace brindlet
