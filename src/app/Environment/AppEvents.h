#pragma once

#include <QObject>

namespace brindlet {

// What happens to the whole application that its modules follow. The application controller
// emits; modules connect with themselves as context.
class AppEvents : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void panelOpening();
    void panelClosing();
    void panelClosed();
    void screensChanged();
    // The panel style, colour wash, contrast or text size changed.
    void lookChanged();
    void textSizeChanged();
    void shortcutsChanged();
    // Memory is short: caches that can be made again go.
    void memoryLow();
    // "pages.columns" changed and the columns it dropped are gone.
    void pageColumnsChanged();
    // A profile changed which tab a column's area ("files", "notes") shows.
    void selectedTabChanged(const QString& area);
};

} // namespace brindlet
