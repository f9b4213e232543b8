#pragma once

#include "platform/Desktop/WindowManager.h"

#include <QStringList>

namespace brindlet {

// The window manager of tests: what the windows asked is written down ("prepare sticky <id>",
// "request sticky <id>", "current desktop <id>", "present <id>", "stack <id> below <id>", "keep <id> above
// <id>"); the test says whether it composites.
class InMemoryWindowManager : public WindowManager {
public:
    bool composites = true;
    QStringList calls;

    void prepareSticky(quint64 window) override { calls << QStringLiteral("prepare sticky %1").arg(window); }
    void requestSticky(quint64 window) override { calls << QStringLiteral("request sticky %1").arg(window); }
    // No desktops to name.
    std::optional<quint32> moveToCurrentDesktop(quint64 window) override {
        calls << QStringLiteral("current desktop %1").arg(window);
        return std::nullopt;
    }
    void present(quint64 window, std::optional<quint32>) override {
        calls << QStringLiteral("present %1").arg(window);
    }
    void stackBelow(quint64 window, quint64 sibling) override {
        calls << QStringLiteral("stack %1 below %2").arg(window).arg(sibling);
    }
    void keepAbove(quint64 window, quint64 owner) override {
        calls << QStringLiteral("keep %1 above %2").arg(window).arg(owner);
    }
    bool blendsTranslucency() const override { return composites; }
};

} // namespace brindlet
