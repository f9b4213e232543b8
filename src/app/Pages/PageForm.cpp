/*
 * Collects a page's address and name in a popup and hands them to the onDone callback. The
 * constructor lays out the controls once for the current text scale, showAt() places the popup
 * within the screen, and the buttons, Return and Escape lead to saveClicked() or cancelClicked().
 * Neither handler closes the popup, and both do nothing until the opener has set onDone. When
 * onDone turns a save down, saveClicked() checks the address again to choose the message shown.
 */
#include "app/Pages/PageForm.h"

#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"
#include "core/Pages/PageRules.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <cmath>

namespace brindlet {

namespace {

constexpr int formWidth = 300;
// Room for a problem of two lines.
constexpr int formHeight = 190;

// The frames are laid out for these sizes in pixels.
QFont scaledFont(double pixels, QFont::Weight weight) {
    QFont font;
    font.setPointSizeF(fontPoints(pixels));
    font.setWeight(weight);
    return font;
}

} // namespace

PageForm::PageForm(const QString& title, bool adding, QWidget* parent)
    : QWidget(parent, Qt::Popup), m_adding(adding), m_address(new QLineEdit(this)),
      m_name(new QLineEdit(this)), m_ownSignIn(new QCheckBox(tr("Its own sign-in (a second account)"), this)),
      m_problem(new QLabel(this)), m_confirm(new QPushButton(adding ? tr("Add") : tr("Save"), this)) {
    setObjectName(QStringLiteral("page.form"));
    // Closing deletes the form, so a plain pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // Frames grow with the text, so that no text is cut at a larger text size.
    const double scale = Theme::textScale();
    // Rounds each value by itself: at a scale of 1.25, x 14 becomes 17.5 and then 18, and width
    // 272 becomes 340.
    const auto frame = [scale](int x, int y, int width, int height) {
        return QRect(int(std::lround(x * scale)), int(std::lround(y * scale)),
                     int(std::lround(width * scale)), int(std::lround(height * scale)));
    };
    setFixedSize(frame(0, 0, formWidth, formHeight).size());

    auto* heading = new QLabel(title, this);
    heading->setFont(scaledFont(13, QFont::DemiBold));
    heading->setGeometry(frame(14, 12, 272, 18));
    // The fields were made in the initializer list, so this later child would lie above them
    // without lower().
    heading->lower();

    m_address->setGeometry(frame(14, 40, 272, 22));
    //: Followed by the host of a well-known web app
    m_address->setPlaceholderText(tr("Address, like %1").arg(QStringLiteral("app.slack.com")));
    m_address->setObjectName(QStringLiteral("page.form.address"));
    m_name->setGeometry(frame(14, 70, 272, 22));
    m_name->setPlaceholderText(tr("Name (optional)"));
    m_address->setFont(scaledFont(13, QFont::Normal));
    m_name->setFont(scaledFont(13, QFont::Normal));

    // The box's state is not passed to onDone; the opener has to read it through ownSignIn().
    m_ownSignIn->setGeometry(frame(12, 100, 276, 18));
    m_ownSignIn->setFont(scaledFont(12, QFont::Normal));
    m_ownSignIn->setToolTip(tr("Its cookies and website data are its own: sign in with another account than "
                               "the other pages of the site."));
    m_ownSignIn->setObjectName(QStringLiteral("page.form.ownSignIn"));

    // At scale 1 the label ends at 123 + 28 = 151, just above the buttons at 156, so a longer
    // message needs a taller form.
    m_problem->setGeometry(frame(14, 123, 272, 28));
    m_problem->setWordWrap(true);
    m_problem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_problem->setFont(scaledFont(11, QFont::Normal));
    m_problem->setObjectName(QStringLiteral("page.form.problem"));
    QPalette palette = m_problem->palette();
    palette.setColor(QPalette::WindowText, Theme::color(ThemePalette::problemText(), this));
    m_problem->setPalette(palette);

    m_confirm->setGeometry(frame(206, 156, 80, 26));
    m_confirm->setDefault(true);
    connect(m_confirm, &QPushButton::clicked, this, &PageForm::saveClicked);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setGeometry(frame(124, 156, 80, 26));
    connect(cancel, &QPushButton::clicked, this, &PageForm::cancelClicked);
}

QString PageForm::notKept() {
    return tr("This page cannot be added (64 at most, or the address is too long).");
}

QString PageForm::notSaved() {
    return tr("This page cannot be saved (the address is too long).");
}

QString PageForm::notAWebAddress() {
    return tr("That is not a web address.");
}

void PageForm::showAt(QWidget* anchor, bool beside) {
    QPoint at;
    if (anchor) {
        const QRect bounds(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
        // QRect::right() is the last pixel inside: an anchor at 100 with width 40 has right() 139,
        // so the form starts at 140.
        at = beside ? QPoint(bounds.right() + 1, bounds.top()) : QPoint(bounds.left(), bounds.bottom() + 1);
        if (const QScreen* screen = anchor->screen()) {
            const QRect area = screen->availableGeometry();
            // The inner max keeps the upper bound from falling below the lower one when the form
            // is wider than the screen, which std::clamp does not allow. On a screen from 0 to
            // 1919 a form of 300 starts at 1620 at the latest.
            at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - width())));
            at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - height())));
        }
    }
    move(at);
    show();
    m_address->setFocus(Qt::PopupFocusReason);
}

void PageForm::saveClicked() {
    if (!onDone)
        return;
    const QString address = m_address->text();
    // After a false answer the labels are still used, so onDone may delete the form at once only
    // when it answers true.
    if (onDone(address, m_name->text()))
        return;
    if (!PageRules::normalizedURL(m_address->text()))
        m_problem->setText(notAWebAddress());
    else
        m_problem->setText(m_adding ? notKept() : notSaved());
}

void PageForm::cancelClicked() {
    // The missing address is what marks a cancel; the answer is ignored.
    if (onDone)
        onDone(std::nullopt, QString());
}

void PageForm::keyPressEvent(QKeyEvent* event) {
    // QWidget's own handler closes a popup on Escape, which would skip onDone, so the key is taken
    // here first.
    if (event->key() == Qt::Key_Escape) {
        cancelClicked();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        saveClicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace brindlet
