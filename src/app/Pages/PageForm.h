#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brindlet {

// The small popover in which a page is added or changed: its address, an optional name and
// whether it has its own sign-in. It only collects the input; whoever opened it stores it and
// answers whether it was kept. Object name "page.form". Main thread only.
class PageForm : public QWidget {
    Q_OBJECT

public:
    // With an address: save, answering whether it was kept (the form then closes). Without one:
    // cancel.
    using Done = std::function<bool(const std::optional<QString>& address, const QString& name)>;

    PageForm(const QString& title, bool adding, QWidget* parent = nullptr);

    // "This page cannot be added (64 at most, or the address is too long)."
    static QString notKept();
    static QString notSaved();
    static QString notAWebAddress();

    Done onDone;

    QLineEdit* addressField() const { return m_address; }
    QLineEdit* nameField() const { return m_name; }
    QCheckBox* ownSignIn() const { return m_ownSignIn; }
    QLabel* problem() const { return m_problem; }
    QPushButton* confirmButton() const { return m_confirm; }

    // Opens beside a sidebar button, below any other anchor.
    void showAt(QWidget* anchor, bool beside);

    void saveClicked();
    void cancelClicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    const bool m_adding;
    QLineEdit* m_address;
    QLineEdit* m_name;
    QCheckBox* m_ownSignIn;
    QLabel* m_problem;
    QPushButton* m_confirm;
};

} // namespace brindlet
