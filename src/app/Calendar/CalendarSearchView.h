#pragma once

#include "core/Calendar/CalendarEvent.h"
#include "core/Calendar/CalendarInfo.h"

#include <QDateTime>
#include <QList>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;

namespace brindlet {

class CalendarColumnActions;
class EventRowView;
class FilesSearchBar;
class SlimScrollView;

// The Calendar column's search: a field over the matching events, coming ones first and the ended
// ones under "Earlier", each run of one day under its date.
class CalendarSearchView : public QWidget {
    Q_OBJECT

public:
    explicit CalendarSearchView(QWidget* parent = nullptr);
    using QWidget::show;

    void setController(CalendarColumnActions* controller) { m_controller = controller; }
    void show(const QList<CalendarEvent>& results, const QString& query, const QDateTime& now,
              const QList<CalendarInfo>& calendars, bool keepPlace);
    void setFieldText(const QString& text);
    void focusField();

    QLineEdit* field() const;
    FilesSearchBar* searchBar() const { return m_bar; }
    QLabel* messageLabel() const { return m_message; }
    const QList<QWidget*>& rows() const { return m_rows; }
    const QList<EventRowView*>& eventRows() const { return m_eventRows; }
    std::optional<int> chosen() const { return m_chosen; }
    int scrollPosition() const;
    void choose(int step);
    void openChosen();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void setChosen(std::optional<int> index);
    int place();
    QLabel* heading(qsizetype index);
    // The pool's row at `position`; rows are filled again with each search.
    EventRowView* makeRow(qsizetype position);

    CalendarColumnActions* m_controller = nullptr;
    FilesSearchBar* m_bar;
    SlimScrollView* m_scroll;
    QWidget* m_list;
    QLabel* m_message;
    QList<QWidget*> m_rows; // shown: headings and event rows in order
    QList<EventRowView*> m_eventRows;
    // Kept between runs and filled again: a keystroke makes no widgets.
    QList<EventRowView*> m_rowPool;
    QList<QLabel*> m_headingPool;
    std::optional<int> m_chosen;
    QStringList m_shown;
};

} // namespace brindlet
