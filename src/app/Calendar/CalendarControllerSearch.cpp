// The Calendar column's event search.
#include "app/Calendar/CalendarColumnView.h"
#include "app/Calendar/CalendarController.h"
#include "app/Calendar/CalendarSearchView.h"
#include "app/Calendar/CalendarService.h"
#include "core/Calendar/EventSearch.h"
#include "core/Continuation.h"

#include <QPointer>

namespace brindlet {

// Starts a search with the text of the last one still in the field. Calling it again while
// searching is allowed and reads the events anew.
void CalendarController::beginSearch() {
    if (m_service.access() != CalendarAccess::fullAccess)
        return;
    // Must be set before runSearch, whose finishing step drops its results while this flag is off.
    m_isSearching = true;
    m_columnView->setShowsSearch(true);
    CalendarSearchView* search = m_columnView->searchView();
    search->setFieldText(m_searchText);
    search->focusField();
    // Dropping the pool makes runSearch read the events again, so changes since the last search
    // are found.
    m_searchPool.reset();
    m_searchShown.reset();
    runSearch(false);
    headerChanged();
    record(QStringLiteral("calendar.search"));
}

void CalendarController::searchTextChanged(const QString& text) {
    m_searchText = text;
    runSearch(false);
}

// Filters the loaded pool at once, or reads the events first if there is no pool. The keepPlace
// flag is only handed on to the results view.
void CalendarController::runSearch(bool keepPlace) {
    // Each run takes a new number, and an answer carrying an older one is ignored. If run 4 is
    // still reading when a keystroke starts run 5, the events of run 4 are dropped on arrival.
    const quint64 run = ++m_searchGeneration;
    const QString query = m_searchText.trimmed();
    const QDateTime at = now();
    QPointer<CalendarController> self(this);
    const auto finish = [self, run, query, at, keepPlace] {
        if (!self || run != self->m_searchGeneration || !self->m_isSearching)
            return;
        if (!self->m_searchShown) {
            // The events of the shown calendars, picked once per pool: a setting that changes
            // them reloads, which empties the pool.
            const auto shows = self->showsCalendar();
            SearchPool shown;
            // The pool and the prepared texts run in parallel, so one index serves both, and the
            // filtered copies must be appended together to stay matched.
            const QList<CalendarEvent>& pool = *self->m_searchPool;
            for (qsizetype index = 0; index < pool.size(); ++index)
                if (shows(pool[index].calendarID)) {
                    shown.events.append(pool[index]);
                    shown.prepared.append(self->m_searchPrepared[index]);
                }
            self->m_searchShown = std::move(shown);
        }
        const QList<CalendarEvent>& shown = self->m_searchShown->events;
        const QList<CalendarEvent> results =
            EventSearch::matches(query, shown, self->m_searchShown->prepared, at);
        self->m_columnView->searchView()->show(results, query, at, self->m_service.calendars(), keepPlace);
        emit self->searched();
    };
    if (m_searchPool) {
        finish();
        return;
    }
    // Events are read from one year before the start of today to one year after it. Should either
    // date come out invalid, the present moment stands in for that end.
    const CalendarMath math = calendar();
    const QDateTime today = math.startOfDay(at);
    QDateTime from = math.addYears(today, -1);
    QDateTime to = math.addYears(today, 1);
    if (!from.isValid())
        from = at;
    if (!to.isValid())
        to = at;
    continueOn(m_service.source().events(from, to), this,
               [self, run, finish](const QList<CalendarEvent>& events) {
                   if (!self || run != self->m_searchGeneration)
                       return;
                   // The pool, the filtered events and the prepared texts are replaced together,
                   // since the latter two are derived from the first.
                   self->m_searchPool = events;
                   self->m_searchShown.reset();
                   // Once per read, not per keystroke.
                   self->m_searchPrepared.clear();
                   self->m_searchPrepared.reserve(events.size());
                   for (const CalendarEvent& event : events)
                       self->m_searchPrepared.append(EventSearch::searched(event));
                   finish();
               });
}

// Leaves the search first, then notes which event to select before moving to the day on which it
// starts, so the note is in place when the day is selected.
void CalendarController::openEvent(const CalendarEvent& event) {
    exitSearch();
    m_pendingSelection = QStringLiteral("event:") + event.id();
    select(event.start);
}

void CalendarController::join(const QUrl& callLink) {
    m_service.join(callLink);
}

void CalendarController::showMessage(const QString& text) {
    m_columnView->showMessage(text);
}

} // namespace brindlet
