#pragma once

#include "app/Environment/StandInContent.h"

namespace brindlet {

class CalendarService;

// The calendar column's content.
class CalendarController : public StandInContent {
public:
    CalendarController(ServiceTrace& trace, CalendarService& service);
    void reload();

private:
    CalendarService& m_service;
};

} // namespace brindlet
