#pragma once

#include <QAction>
#include <functional>

namespace brindlet {

// A menu item that runs a closure when chosen.
class ClosureMenuItem : public QAction {
    Q_OBJECT

public:
    ClosureMenuItem(const QString& title, std::function<void()> handler, QObject* parent = nullptr);

private:
    std::function<void()> m_handler;
};

} // namespace brindlet
