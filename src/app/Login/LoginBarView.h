#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QToolButton;

namespace brindlet {

// The bar along the bottom of the panel that offers opening at login: a message, one button and
// a ✕ that puts it away for good. While the desktop wants the user's approval, it points to the
// desktop's settings instead. Its place in the panel belongs to the panel body.
class LoginBarView : public QWidget {
    Q_OBJECT

public:
    explicit LoginBarView(QWidget* parent = nullptr);

    bool needsApproval() const { return m_needsApproval; }
    void setNeedsApproval(bool needsApproval) { m_needsApproval = needsApproval; }
    // Sets the message and the button's title for the current needsApproval().
    void updateWords();

    const QString& fullMessage() const { return m_fullMessage; }
    const QString& shortMessage() const { return m_shortMessage; }
    QString buttonTitle() const;
    // The message shown now: the full one when it fits, else the short one.
    QString shownMessage() const;

signals:
    // The button, while no approval is needed and while it is.
    void openAtLoginClicked();
    void openSettingsClicked();
    // The ✕.
    void dismissClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The Theme's rounded button, in the colours of the current appearance.
    void applyButtonLook();
    void say(const QString& message, const QString& shortMessage, const QString& button);
    void fitMessage();

    QLabel* m_message;
    QPushButton* m_button;
    QToolButton* m_close;
    QString m_fullMessage;
    QString m_shortMessage;
    bool m_needsApproval = false;
};

} // namespace brindlet
