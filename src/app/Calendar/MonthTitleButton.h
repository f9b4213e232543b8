#pragma once

#include <QWidget>

class QLabel;

namespace brindlet {

// The month's title with a down chevron; a click opens or closes the month picker.
class MonthTitleButton : public QWidget {
    Q_OBJECT

public:
    explicit MonthTitleButton(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    void setOpen(bool open);
    bool isOpen() const { return m_open; }
    // The rounded fill behind the title and the chevron; the only part that takes clicks.
    QRect hoverRect() const { return m_hover; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QLabel* m_label;
    QRect m_chevron;
    QRect m_hover;
    bool m_open = false;
    bool m_hovered = false;
};

} // namespace brindlet
