#pragma once

#include <QWidget>
#include <functional>

class QLineEdit;

namespace brindlet {

// The history window itself: a frameless tool window above other windows that hands every key
// press and release to its controller first and tells it when Qt reports it inactive.
class HistoryPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int panelWidth = 480;
    static constexpr int panelHeight = 520;

    explicit HistoryPanel(QWidget* parent = nullptr);

    // Answers whether it used the event.
    std::function<bool(QKeyEvent& event)> keyHandler;
    // A press of the left button on the search field.
    std::function<void()> searchPressed;

    // The search field keeps the keyboard, so its key events are the window's.
    void watchSearch(QLineEdit* search);

signals:
    void deactivated();
    // The window was hidden (not merely covered or unmapped by the window manager).
    void hidden();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLineEdit* m_search = nullptr;
};

} // namespace brindlet
