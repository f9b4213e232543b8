#pragma once

#include "core/Pages/SavedSignIn.h"
#include "core/Pages/SignInArea.h"

#include <QRect>
#include <QSize>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brindlet {

// The form over a web view that asks for a web server's sign-in. It covers the whole view,
// centres a block of limited width and drops optional lines when the view is short. Its owner
// fills it through ask() and hears back through its signals. Main thread only.
class SignInForm : public QWidget {
    Q_OBJECT

public:
    // What the layout needs to know of the texts and controls, measured in the form's fonts.
    struct Measures {
        QSize size;
        double scale = 1;
        int signInWidth = 0;
        int cancelWidth = 0;
        double titleWidestWord = 0;
        std::function<int(int width)> titleHeight;
        bool hasDetail = false;
        double detailWidestWord = 0;
        std::function<int(int width)> detailHeight;
        int rememberWidth = 0;
        int rememberShortWidth = 0;
        bool canRemember = false;
    };
    struct Layout {
        int contentWidth = 0;
        bool stacked = false;
        bool titleWraps = true; // else the site alone, cut at its start
        bool shortRemember = false;
        bool showsDetail = false;
        bool showsRemember = false;
        QRect title, detail, name, password, remember, signIn, cancel;
        bool fieldsShown[4] = {}; // name, password, Sign In, Cancel
    };
    static Layout layOut(const Measures& measures);

    explicit SignInForm(QWidget* over);

    std::optional<SignInArea> area() const { return m_area; }
    bool asksInThisLoad = false;

    void ask(const SignInArea& area, bool failed, bool encrypted, const std::optional<QString>& name,
             std::optional<bool> remembers, bool canRemember);
    // Empties the fields.
    void clear();
    void signIn();
    void cancel();
    bool isBusy() const { return m_busy; }

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* passwordField() const { return m_password; }
    QCheckBox* rememberBox() const { return m_remember; }

    static QString sentence(const SignInArea& area);

signals:
    // Sent once per ask.
    void signInRequested(const SavedSignIn& signIn, bool remember);
    void cancelled();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void relayout();

    std::optional<SignInArea> m_area;
    bool m_canRemember = false;
    bool m_busy = false;
    QLabel* m_title;
    QLabel* m_detail;
    QLineEdit* m_name;
    QLineEdit* m_password;
    QCheckBox* m_remember;
    QPushButton* m_signIn;
    QPushButton* m_cancel;
};

} // namespace brindlet
