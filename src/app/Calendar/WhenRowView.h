#pragma once

#include <QIcon>
#include <QWidget>

class QLabel;

namespace brindlet {

// The event form's summary of the times: the days and times, a line with the repeat and alert,
// and a chevron; a click opens or closes the time fields.
class WhenRowView : public QWidget {
    Q_OBJECT

public:
    explicit WhenRowView(QWidget* parent = nullptr);

    void set(const QString& summary, const QString& detail, bool problem);
    int preferredHeight(int width) const;
    bool isOpen() const { return m_open; }
    void setOpen(bool open);

    QLabel* summaryLabel() const { return m_summary; }
    QLabel* detailLabel() const { return m_detail; }

signals:
    // A click or Space.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_summary;
    QLabel* m_detail;
    QIcon m_up;
    QIcon m_down;
    bool m_open = false;
};

} // namespace brindlet
