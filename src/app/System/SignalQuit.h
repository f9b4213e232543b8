#pragma once

#include <QObject>

class QSocketNotifier;

namespace brindlet {

// Turns SIGTERM and SIGINT into a signal on the main thread: the handler only writes to a pipe,
// whose reading end a socket notifier watches.
class SignalQuit : public QObject {
    Q_OBJECT

public:
    explicit SignalQuit(QObject* parent = nullptr);
    ~SignalQuit() override;
    // Installs the handlers; false when the pipe cannot be made.
    bool install();

signals:
    void received(int signalNumber);

private:
    void readPipe();
    static void handle(int signalNumber);

    QSocketNotifier* m_notifier = nullptr;
    bool m_takingInInput = false;
};

} // namespace brindlet
