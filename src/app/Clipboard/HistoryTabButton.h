#pragma once

#include <QAbstractButton>

namespace brindlet {

// One tab of the history window's strip: its title and, when there is room, its count.
class HistoryTabButton : public QAbstractButton {
    Q_OBJECT

public:
    HistoryTabButton(const QString& title, const QString& identifier, QWidget* parent = nullptr);

    bool isOn() const { return m_on; }
    void setOn(bool on);
    int count() const { return m_count; }
    void setCount(int count);
    bool showsCount() const { return m_showsCount; }
    void setShowsCount(bool shows);
    const QString& label() const { return m_label; }
    // What the strip shows after the title: two spaces and the count, or nothing.
    QString countText() const;

    // The width of the title in the chosen tab's weight, rounded up, plus the padding.
    int naturalWidth() const;

    static QFont titleFont(bool bold);
    static QFont countFont();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void refresh();

    QString m_label;
    bool m_on = false;
    int m_count = 0;
    bool m_showsCount = true;
    bool m_hovered = false;
};

} // namespace brindlet
