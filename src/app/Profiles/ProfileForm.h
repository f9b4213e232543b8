#pragma once

#include "core/Columns/ColumnID.h"
#include "core/Profiles/ScreenRule.h"

#include <QList>
#include <QSet>
#include <QWidget>
#include <optional>
#include <utility>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace brindlet {

// The small form that makes a new profile: a name, the screens it is for, the columns it shows.
// A pop-up window beside the control that asked; it only collects the answers and reports them
// with `finished` (nothing after Cancel), never checking them. Frames are placed by hand, 280 wide;
// where larger text or a longer language needs more, a row grows to its text and the form with it.
class ProfileForm : public QWidget {
    Q_OBJECT

public:
    struct Result {
        QString name; // as typed
        ScreenRule screens;
        QList<ColumnID> columns; // the checked ones, in the offered order
    };

    static constexpr int width = 280;

    ProfileForm(QList<std::pair<ColumnID, QString>> columns, QSet<ColumnID> visible, int screenWidth,
                QWidget* parent = nullptr);

    // A full list: Add is off and says why.
    void setCanAdd(bool canAdd);
    // Shows the form to the right of the widget (at the top left of the screen without one) and
    // gives the name field the focus.
    void showBeside(QWidget* anchor);

    QLineEdit* nameField() const { return m_nameField; }
    QComboBox* screensPopUp() const { return m_screensPopUp; }
    const QList<QCheckBox*>& boxes() const { return m_boxes; }
    QLabel* title() const { return m_title; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* cancelButton() const { return m_cancel; }

    void addClicked();
    void cancelClicked();

signals:
    // The answers after Add, none after Cancel.
    void finished(const std::optional<ProfileForm::Result>& result);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void layOut();

    const QList<std::pair<ColumnID, QString>> m_columns;
    const int m_screenWidth;
    QLabel* m_title = nullptr;
    QLineEdit* m_nameField = nullptr;
    QComboBox* m_screensPopUp = nullptr;
    QList<QCheckBox*> m_boxes;
    QPushButton* m_add = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace brindlet
