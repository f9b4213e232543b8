/*
 * Keeps a row of tab buttons on a rounded track and shares the available width among them. show()
 * takes the tabs and the chosen id, rebuilds the buttons only when it must, then runs fit() to
 * decide on the counts and placeButtons() to set the geometry. m_buttons and m_tabs run in
 * parallel: the same index means the same tab in both. The owner sets maximumWidth first and asks
 * fittingSize() for the size to give the strip.
 */
#include "app/Clipboard/HistoryTabs.h"

#include "app/Clipboard/HistoryTabButton.h"
#include "app/Kit/FillView.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace brindlet {

namespace {

// Horizontal space around the buttons together: 3 pixels before the first and 3 after the last.
constexpr int strip = 6;

QString identifier(const HistoryTabs::Tab& tab) {
    return QStringLiteral("historyWindow.tab.") + tab.id.value_or(QStringLiteral("history"));
}

} // namespace

HistoryTabs::HistoryTabs(QWidget* parent) : QWidget(parent), m_track(new FillView(this)) {
    m_track->fillColor = AdaptiveColor{ThemeColor::black(0.06), ThemeColor::white(0.08), {}, {}};
    m_track->cornerRadius = 15;
    m_track->setDecoration(true);
    //: Accessibility: the History and Favorites tabs of the history window
    setAccessibleName(tr("Lists"));
}

void HistoryTabs::show(const QList<Tab>& tabs, const std::optional<QString>& selected) {
    // Counts are left out of the comparison, so a new clip updates the existing buttons and their
    // hover state survives.
    const bool sameButtons =
        tabs.size() == m_tabs.size() &&
        std::equal(tabs.begin(), tabs.end(), m_tabs.begin(),
                   [](const Tab& a, const Tab& b) { return a.id == b.id && a.title == b.title; });
    if (!sameButtons) {
        qDeleteAll(m_buttons);
        m_buttons.clear();
        for (const Tab& tab : tabs) {
            auto* button = new HistoryTabButton(tab.title, identifier(tab), this);
            connect(button, &QAbstractButton::clicked, this, [this, button] {
                // The tab is looked up at the time of the click, because m_tabs may have been
                // replaced since the button was made.
                const qsizetype at = m_buttons.indexOf(button);
                if (at < 0 || at >= m_tabs.size())
                    return;
                // A copy: the receiver may show other tabs.
                const std::optional<QString> id = m_tabs.at(at).id;
                emit tabClicked(id);
            });
            // A child added to a parent that is already visible stays hidden until it is shown
            // itself.
            button->QWidget::show();
            m_buttons << button;
        }
    }
    m_tabs = tabs;
    for (qsizetype i = 0; i < m_buttons.size() && i < m_tabs.size(); ++i) {
        m_buttons[i]->setOn(m_tabs.at(i).id == selected);
        m_buttons[i]->setCount(m_tabs.at(i).count);
    }
    fit();
    placeButtons();
}

void HistoryTabs::fit() {
    // Counts go on before measuring; otherwise a strip that once hid them would measure itself
    // without them and not bring them back when there is room.
    for (HistoryTabButton* button : std::as_const(m_buttons))
        button->setShowsCount(true);
    int natural = strip;
    for (HistoryTabButton* button : std::as_const(m_buttons))
        natural += button->naturalWidth();
    if (natural > maximumWidth) {
        for (HistoryTabButton* button : std::as_const(m_buttons))
            button->setShowsCount(false);
    }
}

QList<int> HistoryTabs::sharedWidths(const QList<int>& natural, double maximumWidth) {
    const int total = std::accumulate(natural.begin(), natural.end(), strip);
    if (total <= maximumWidth || natural.isEmpty())
        return natural;
    // Natural widths 100, 200 and 300 with a maximum of 450 make 606, so each share is floor(444 /
    // 3) = 148 and the result is 100, 148, 148. The room the narrow tab leaves over is not handed
    // to the others.
    const int share = int(std::floor((maximumWidth - strip) / double(natural.size())));
    QList<int> widths;
    for (int width : natural)
        widths << std::min(width, share);
    return widths;
}

QList<int> HistoryTabs::buttonWidths() const {
    QList<int> natural;
    for (const HistoryTabButton* button : m_buttons)
        natural << button->naturalWidth();
    return sharedWidths(natural, maximumWidth);
}

QSize HistoryTabs::fittingSize() {
    // Has to come before buttonWidths(), since the natural widths depend on whether counts are
    // shown.
    fit();
    const QList<int> widths = buttonWidths();
    return {std::accumulate(widths.begin(), widths.end(), strip), 30};
}

void HistoryTabs::makeAnew() {
    fit();
    placeButtons();
    emit fittingSizeChanged();
}

void HistoryTabs::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeButtons();
}

void HistoryTabs::placeButtons() {
    m_track->setGeometry(rect());
    const QList<int> widths = buttonWidths();
    int x = strip / 2;
    for (qsizetype i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setGeometry(x, 3, widths.value(i), std::max(height() - 6, 0));
        x += widths.value(i);
    }
}

} // namespace brindlet
