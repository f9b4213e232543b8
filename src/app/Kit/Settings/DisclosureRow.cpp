/*
 * Stacks a title button over a content widget and shows the content while the button is checked.
 * The button's checked state is the single record of being expanded, so a click and a call to
 * setExpanded lead to the same result. Rows handed to the constructor move into the content
 * widget, separated by dividers.
 */
#include "app/Kit/Settings/DisclosureRow.h"

#include "app/Kit/Settings/Disclosure.h"
#include "app/Kit/Settings/GroupDivider.h"
#include "app/Kit/Settings/SettingsFonts.h"

#include <QAbstractButton>
#include <QPainter>
#include <QVBoxLayout>

namespace brindlet {

namespace {

// The title line: the whole width answers, and 12 px above and below the text.
class TitleButton final : public QAbstractButton {
public:
    TitleButton(const QString& title, QWidget* parent) : QAbstractButton(parent) {
        setText(title);
        setFont(settingsFont(13));
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        // The extra 24 in width covers the 20 that painting reserves for the chevron and leaves 4
        // spare.
        return {fontMetrics().horizontalAdvance(text()) + 24, fontMetrics().height() + 24};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        drawDisclosureChevron(painter, QRectF(0, (height() - 14) / 2.0, 14, 14), isChecked() ? 1 : 0, this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect().adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
};

} // namespace

DisclosureRow::DisclosureRow(const QString& title, const QList<QWidget*>& rows, QWidget* parent)
    : QWidget(parent) {
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    m_title = new TitleButton(title, this);
    m_title->setObjectName(QStringLiteral("disclosure.title"));
    stack->addWidget(m_title);
    m_content = new QWidget(this);
    auto* content = new QVBoxLayout(m_content);
    content->setContentsMargins(0, 10, 0, 2);
    content->setSpacing(0);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Dividers go only between rows, so three rows get two and a single row gets none.
        if (i > 0) {
            content->addSpacing(10);
            content->addWidget(new GroupDivider(m_content));
            content->addSpacing(10);
        }
        // Makes the content widget the row's parent, so the row is hidden and destroyed with it.
        rows[i]->setParent(m_content);
        content->addWidget(rows[i]);
    }
    stack->addWidget(m_content);
    // Matches the unchecked button; toggled is connected only afterwards and fires on changes, so
    // the closed state has to be set up here.
    m_content->hide();
    m_title->setAccessibleDescription(disclosureValue(false));
    connect(m_title, &QAbstractButton::toggled, this, &DisclosureRow::setExpanded);
}

bool DisclosureRow::isExpanded() const {
    return m_title->isChecked();
}

void DisclosureRow::setExpanded(bool expanded) {
    // When this changes the state, toggled calls setExpanded again with the same value. That inner
    // call finds the button already set and emits nothing, so the recursion ends after one level.
    m_title->setChecked(expanded);
    m_content->setVisible(expanded);
    m_title->setAccessibleDescription(disclosureValue(expanded));
}

} // namespace brindlet
