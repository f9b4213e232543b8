/*
 * Keeps one process-wide switch and lets it decide whether a pop-up menu runs or just has its
 * titles recorded.
 */
#include "platform/Headless/Headless.h"

#include "platform/Dialogs/Dialogs.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

namespace brindlet::Headless {
namespace {
bool headless = false;
} // namespace

bool isOn() {
    return headless;
}

void setOn(bool on) {
    headless = on;
}

QAction* popUpUnlessHeadless(QMenu& menu, const QPoint& globalPosition, QAction* positioning) {
    // exec blocks until the menu closes and gives null when nothing was chosen, so callers must
    // handle null in both modes.
    if (!headless)
        return menu.exec(globalPosition, positioning);
    QStringList titles;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator())
            titles.append(action->text());
    }
    Dialogs::current().record(QStringLiteral("menu: ") + titles.join(QStringLiteral(", ")));
    return nullptr;
}

} // namespace brindlet::Headless
