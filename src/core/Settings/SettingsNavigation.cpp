/*
 * Holds the selected pane, its scroll place and the open Advanced panes, signalling only real
 * changes.
 */
#include "core/Settings/SettingsNavigation.h"

#include <utility>

namespace brindlet {

SettingsNavigation::SettingsNavigation(QString selected, QObject* parent)
    : QObject(parent), m_selected(std::move(selected)) {}

void SettingsNavigation::setSelected(const QString& id) {
    if (id == m_selected)
        return;
    m_selected = id;
    // Cleared before the signal, so a handler that rebuilds the content already finds no kept
    // place.
    scrollOffset = 0;
    scrollContentHeight = 0;
    emit selectedChanged();
}

void SettingsNavigation::setAdvancedOpen(const QSet<QString>& ids) {
    if (ids == m_advancedOpen)
        return;
    m_advancedOpen = ids;
    emit advancedOpenChanged();
}

} // namespace brindlet
