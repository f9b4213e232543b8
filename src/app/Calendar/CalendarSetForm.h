#pragma once

#include "core/Calendar/CalendarInfo.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace brindlet {

// The small popup form that makes or edits a calendar set: a name, the calendars to show and the
// calendar that takes new events while the set is open.
class CalendarSetForm : public QWidget {
    Q_OBJECT

public:
    struct Result {
        QString name; // cleaned
        QSet<QString> shown;
        std::optional<QString> newEvents;
    };

    // `calendars` in account-then-title order; `name` set when a set is edited.
    CalendarSetForm(QList<CalendarInfo> calendars, QSet<QString> ticked, std::optional<QString> name,
                    std::optional<QString> newEvents, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_nameField; }
    QScrollArea* list() const { return m_list; }
    QComboBox* newEventsPopUp() const { return m_newEventsPopUp; }
    QPushButton* doneButton() const { return m_done; }
    QPushButton* cancelButton() const { return m_cancel; }
    QCheckBox* box(const QString& calendarID) const;
    const std::optional<QString>& newEvents() const { return m_newEvents; }

    void done();
    void cancel();

signals:
    // A result on Add or Save, none on Cancel; the form does not close itself.
    void finished(const std::optional<CalendarSetForm::Result>& result);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void fillNewEvents();

    QList<CalendarInfo> m_calendars;
    QSet<QString> m_ticked;
    std::optional<QString> m_name;
    std::optional<QString> m_newEvents;
    QLineEdit* m_nameField;
    QScrollArea* m_list;
    QList<std::pair<QString, QCheckBox*>> m_boxes;
    QComboBox* m_newEventsPopUp;
    QPushButton* m_done;
    QPushButton* m_cancel;
    bool m_answered = false;
};

} // namespace brindlet
