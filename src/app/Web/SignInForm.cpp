/*
 * Covers a page with a name and password form and turns its buttons and the Return key into
 * signInRequested or cancelled. ask() sets the texts; relayout() then measures the live widgets,
 * hands the numbers to layOut() and applies the rectangles and visibility that come back. A resize
 * of the parent reaches relayout() through eventFilter() and resizeEvent(). m_busy goes up on a
 * submit and down on the next ask(), so one question yields at most one sign-in.
 */
#include "app/Web/SignInForm.h"

#include "app/Look/FontPoints.h"
#include "app/Look/Theme.h"
#include "core/Look/ThemePalette.h"
#include "platform/A11y/A11y.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace brindlet {

namespace {

int rounded(double value) {
    return int(std::lround(value));
}

QFont scaledFont(double pixels, QFont::Weight weight) {
    QFont font;
    font.setPointSizeF(fontPoints(pixels));
    font.setWeight(weight);
    return font;
}

// The 4 pixels are slack on top of the rounded-up word: a word 95.2 wide needs 96 + 4 = 100.
bool wordsFit(double widestWord, int width) {
    return width >= 4 + std::ceil(widestWord);
}

// Lines wrap at white space, so the widest word sets the narrowest usable width. An empty text
// gives 0.
double widestWord(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    return widest;
}

// Falls back to a single line of 18 when the label reports no height for the width.
int wrappedHeight(const QLabel* label, int width) {
    return label->heightForWidth(width) > 0 ? label->heightForWidth(width) : 18;
}

QString rememberTitle() {
    return SignInForm::tr("Remember this password");
}

QString rememberShort() {
    //: Stands for "Remember this password" in a narrow column
    return SignInForm::tr("Remember");
}

} // namespace

// Stacks the rows, centres the block and drops optional rows when the height is short, the detail
// first. Take scale 1, a title and a detail 18 high and buttons side by side: base is 26 + 64 + 24
// + 16 = 130, and detail and checkbox add 26 each. A height of 182 shows both, 160 the checkbox
// alone (156), 150 neither.
SignInForm::Layout SignInForm::layOut(const Measures& m) {
    Layout layout;
    const int W = m.size.width();
    const int H = m.size.height();
    const int margins = W < 160 ? 16 : 32;
    // At scale 1 a column 300 wide gives min(260, 268) = 260, and one 150 wide gives 150 - 16 =
    // 134. The inner max keeps a column narrower than its margins from yielding a negative width.
    const int w = std::min(rounded(260 * m.scale), std::max(0, W - margins));
    layout.contentWidth = w;
    const int field = rounded(24 * m.scale);
    const int checkbox = rounded(18 * m.scale);
    constexpr int gap = 8;

    // Buttons 60 and 70 wide need 60 + 70 + 8 = 138 side by side, so a width of 134 stacks them.
    layout.stacked = w < m.signInWidth + m.cancelWidth + gap;
    const int buttons = layout.stacked ? 2 * field + gap : field;

    // False when the widest word would be cut; relayout() then shows the site alone on one elided
    // line, 17 high at scale 1.
    layout.titleWraps = wordsFit(m.titleWidestWord, w);
    const int title = layout.titleWraps ? (m.titleHeight ? m.titleHeight(w) : 18) : rounded(17 * m.scale);

    const bool detailMay = m.hasDetail && wordsFit(m.detailWidestWord, w);
    const int detailHeight = detailMay && m.detailHeight ? m.detailHeight(w) : 18;
    const int detailBlock = detailHeight + gap;

    // The short label steps in when the long one is too wide. If the short one does not fit
    // either, the checkbox is left out.
    layout.shortRemember = m.rememberWidth > w;
    const int rememberWidth = layout.shortRemember ? m.rememberShortWidth : m.rememberWidth;
    const bool rememberFits = m.canRemember && w >= rememberWidth;
    const int rememberBlock = checkbox + gap;

    // The closing 16 is the smallest margin, 8 above and 8 below. It counts in the two fit tests
    // but not in content, which is the height of the rows alone.
    const int base = (title + gap) + 2 * (field + gap) + buttons + 16;
    const int first = base + (detailMay ? detailBlock : 0) + (rememberFits ? rememberBlock : 0);
    // The detail is tested with the checkbox counted in, and the checkbox then with the detail as
    // decided. That order is what lets the checkbox outlast the detail.
    layout.showsDetail = detailMay && first <= H;
    const int second = base + (layout.showsDetail ? detailBlock : 0) + (rememberFits ? rememberBlock : 0);
    layout.showsRemember = rememberFits && second <= H;

    const int content = (title + gap) + (layout.showsDetail ? detailBlock : 0) + 2 * (field + gap) +
                        (layout.showsRemember ? rememberBlock : 0) + buttons;
    const int x = rounded((W - w) / 2.0);
    // A block too tall for the column starts at 8 and overflows at the bottom, so the lower rows
    // are the ones lost.
    int y = std::max(rounded((H - content) / 2.0), 8);

    layout.title = QRect(x, y, w, title);
    y += title + gap;
    if (layout.showsDetail) {
        layout.detail = QRect(x, y, w, detailHeight);
        y += detailHeight + gap;
    }
    layout.name = QRect(x, y, w, field);
    y += field + gap;
    layout.password = QRect(x, y, w, field);
    y += field + gap;
    if (layout.showsRemember) {
        layout.remember = QRect(x, y, w, checkbox);
        y += checkbox + gap;
    }
    if (layout.stacked) {
        layout.signIn = QRect(x, y, w, field);
        layout.cancel = QRect(x, y + field + gap, w, field);
    } else {
        layout.signIn = QRect(x + w - m.signInWidth, y, m.signInWidth, field);
        layout.cancel = QRect(layout.signIn.x() - gap - m.cancelWidth, y, m.cancelWidth, field);
    }
    // relayout() walks its controls in this same order, so the indexes must match. A control whose
    // lower edge passes the height is hidden as a whole, not cut.
    const QRect frames[4] = {layout.name, layout.password, layout.signIn, layout.cancel};
    for (int i = 0; i < 4; ++i)
        layout.fieldsShown[i] = frames[i].y() + frames[i].height() <= H;
    if (layout.showsRemember && layout.remember.y() + layout.remember.height() > H)
        layout.showsRemember = false;
    return layout;
}

SignInForm::SignInForm(QWidget* over)
    : QWidget(over), m_title(new QLabel(this)), m_detail(new QLabel(this)), m_name(new QLineEdit(this)),
      m_password(new QLineEdit(this)), m_remember(new QCheckBox(this)),
      m_signIn(new QPushButton(tr("Sign In"), this)), m_cancel(new QPushButton(tr("Cancel"), this)) {
    setObjectName(QStringLiteral("page.signIn"));
    setAutoFillBackground(false);
    setCursor(Qt::ArrowCursor);
    m_title->setObjectName(QStringLiteral("page.signIn.title"));
    m_title->setFont(scaledFont(13, QFont::Medium));
    m_title->setAlignment(Qt::AlignCenter);
    m_detail->setObjectName(QStringLiteral("page.signIn.detail"));
    m_detail->setFont(scaledFont(11, QFont::Normal));
    m_detail->setAlignment(Qt::AlignCenter);
    m_detail->setWordWrap(true);

    m_name->setObjectName(QStringLiteral("page.signIn.name"));
    m_name->setPlaceholderText(tr("User Name"));
    m_name->setAccessibleName(tr("User Name"));
    m_password->setObjectName(QStringLiteral("page.signIn.password"));
    m_password->setPlaceholderText(tr("Password"));
    m_password->setAccessibleName(tr("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_remember->setObjectName(QStringLiteral("page.signIn.remember"));
    m_remember->setText(rememberTitle());
    // Set once in full: relayout() may shorten the visible label, and the accessible name keeps
    // the long wording.
    m_remember->setAccessibleName(rememberTitle());
    m_remember->setToolTip(tr("Kept in your keyring until you sign out."));
    m_signIn->setObjectName(QStringLiteral("page.signIn.button"));
    m_cancel->setObjectName(QStringLiteral("page.signIn.cancel"));
    for (QWidget* control :
         {static_cast<QWidget*>(m_name), static_cast<QWidget*>(m_password), static_cast<QWidget*>(m_remember),
          static_cast<QWidget*>(m_signIn), static_cast<QWidget*>(m_cancel)})
        control->setFont(scaledFont(13, QFont::Normal));
    // Sign In comes before Cancel in the keyboard order, though Cancel stands to its left when the
    // two share a row.
    setTabOrder(m_name, m_password);
    setTabOrder(m_password, m_remember);
    setTabOrder(m_remember, m_signIn);
    setTabOrder(m_signIn, m_cancel);
    connect(m_signIn, &QPushButton::clicked, this, &SignInForm::signIn);
    connect(m_cancel, &QPushButton::clicked, this, &SignInForm::cancel);
    m_name->installEventFilter(this);
    m_password->installEventFilter(this);
    // No layout ties the form to its parent, so the filter watches for the parent's resizes and
    // keeps the form covering it.
    if (over) {
        setGeometry(over->rect());
        over->installEventFilter(this);
    }
}

QString SignInForm::sentence(const SignInArea& area) {
    //: Followed by the server's name
    return tr("Sign in to %1").arg(area.site());
}

void SignInForm::ask(const SignInArea& area, bool failed, bool encrypted, const std::optional<QString>& name,
                     std::optional<bool> remembers, bool canRemember) {
    // Asking again for the same area must not wipe what is being typed, so such a call refreshes
    // the flags and the layout and stops there. A failed sign-in goes on, to show the error and
    // clear the password. isHidden() looks at the form's own state, so a form whose window is out
    // of sight still counts as shown.
    const bool unchanged = !isHidden() && parentWidget() && m_area == area && !failed;
    m_area = area;
    m_canRemember = canRemember;
    // Ties the question to the present load, so that ServerSignIns leaves the form up when the
    // page arrives. Lowering m_busy lets the form submit again.
    asksInThisLoad = true;
    m_busy = false;
    if (unchanged) {
        relayout();
        return;
    }
    // A name already typed wins over the refused one. In the same way the checkbox stays as the
    // user left it when remembers is empty.
    if (name && m_name->text().isEmpty())
        m_name->setText(*name);
    if (remembers)
        m_remember->setChecked(*remembers);
    setAccessibleName(sentence(area));
    QPalette palette = m_detail->palette();
    if (failed) {
        m_detail->setText(tr("The user name or password is not correct."));
        palette.setColor(QPalette::WindowText, Theme::color(ThemePalette::problemText(), this));
        A11y::announce(m_detail->text());
    } else {
        // An empty text takes no row, as relayout() passes it on as hasDetail false.
        m_detail->setText(encrypted ? QString() : tr("This connection is not encrypted."));
        palette.setColor(QPalette::WindowText, Theme::color(ThemePalette::quietText(), this));
    }
    m_detail->setPalette(palette);
    m_password->clear();
    // After a refusal the cursor goes to the emptied password field, but only when the form
    // already has the focus, so it is not pulled away from elsewhere.
    if (failed && isAncestorOf(QApplication::focusWidget()))
        m_password->setFocus();
    relayout();
}

// ServerSignIns calls this before deleteLater(), so the typed password does not stay in its field
// until the widget is destroyed.
void SignInForm::clear() {
    m_name->clear();
    m_password->clear();
    m_remember->setChecked(false);
}

// One empty field is accepted, two are ignored. m_busy keeps a second click or Return from sending
// the sign-in again before ask() is called.
void SignInForm::signIn() {
    if (m_busy || (m_name->text().isEmpty() && m_password->text().isEmpty()))
        return;
    m_busy = true;
    emit signInRequested({m_name->text(), m_password->text()}, m_canRemember && m_remember->isChecked());
}

void SignInForm::cancel() {
    emit cancelled();
}

// Return in the name field moves on to an empty password field and otherwise submits. Returning
// true keeps the line edit from acting on the key as well. On a parent resize, setGeometry() leads
// to resizeEvent() and so to a new layout.
bool SignInForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    } else if ((watched == m_name || watched == m_password) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_name && m_password->text().isEmpty())
                m_password->setFocus();
            else
                signIn();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SignInForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    relayout();
}

// autoFillBackground is off, so the form fills its own ground; otherwise the page would show
// between the controls.
void SignInForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::columnBackground(this));
}

void SignInForm::relayout() {
    const QString full = m_area ? sentence(*m_area) : QString();
    // layOut() asks the live label for its height through titleHeight, so the full sentence with
    // word wrap must be in place before it runs. This also undoes an elided title from an earlier
    // layout.
    m_title->setWordWrap(true);
    m_title->setText(full);
    Measures measures;
    measures.size = size();
    measures.scale = Theme::textScale();
    measures.signInWidth = m_signIn->sizeHint().width();
    measures.cancelWidth = m_cancel->sizeHint().width();
    measures.titleWidestWord = widestWord(full, m_title->font());
    measures.titleHeight = [this](int width) { return wrappedHeight(m_title, width); };
    measures.hasDetail = !m_detail->text().isEmpty();
    measures.detailWidestWord = widestWord(m_detail->text(), m_detail->font());
    measures.detailHeight = [this](int width) { return wrappedHeight(m_detail, width); };
    // sizeHint() depends on the current text, so each label is put in for measuring. The chosen
    // one is set once layOut() has decided.
    m_remember->setText(rememberTitle());
    measures.rememberWidth = m_remember->sizeHint().width();
    m_remember->setText(rememberShort());
    measures.rememberShortWidth = m_remember->sizeHint().width();
    measures.canRemember = m_canRemember;
    const Layout layout = layOut(measures);

    m_remember->setText(layout.shortRemember ? rememberShort() : rememberTitle());
    if (layout.titleWraps) {
        m_title->setToolTip({});
    } else {
        // Eliding on the left keeps the end of the site, the part of a host name that tells whose
        // it is. The tooltip holds the full sentence.
        const QString site = m_area ? m_area->site() : QString();
        m_title->setWordWrap(false);
        m_title->setText(QFontMetrics(m_title->font()).elidedText(site, Qt::ElideLeft, layout.contentWidth));
        m_title->setToolTip(full);
    }
    m_title->setGeometry(layout.title);
    m_detail->setGeometry(layout.detail);
    m_detail->setVisible(layout.showsDetail);
    m_remember->setGeometry(layout.remember);
    m_remember->setVisible(layout.showsRemember);
    QWidget* controls[4] = {m_name, m_password, m_signIn, m_cancel};
    const QRect frames[4] = {layout.name, layout.password, layout.signIn, layout.cancel};
    for (int i = 0; i < 4; ++i) {
        controls[i]->setGeometry(frames[i]);
        controls[i]->setVisible(layout.fieldsShown[i]);
    }
}

} // namespace brindlet
