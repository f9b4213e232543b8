#pragma once

#include <QWidget>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace brindlet {

// The small pop-up form that makes a clip by hand: a text and an optional name. It closes on a
// click outside it, like any pop-up; the caller closes it when done.
class NewFavoriteForm : public QWidget {
    Q_OBJECT

public:
    using Result = std::optional<std::pair<QString, std::optional<QString>>>;

    explicit NewFavoriteForm(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // Shows the form under `anchor` (centred on it) and gives the text the keyboard.
    void popUp(QWidget* anchor);

    QLabel* heading() const { return m_heading; }
    QPlainTextEdit* textView() const { return m_textView; }
    QLineEdit* nameField() const { return m_nameField; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* cancelButton() const { return m_cancel; }

    void addClicked();
    void cancelClicked();

signals:
    // With (text, name) by Add, with nothing by Cancel or an outside click; sent once.
    void finished(const Result& result);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void finish(const Result& result);

    QLabel* m_heading;
    QPlainTextEdit* m_textView;
    QLineEdit* m_nameField;
    QPushButton* m_add;
    QPushButton* m_cancel;
    bool m_done = false;
};

} // namespace brindlet
