#pragma once

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace brindlet {

class ApplicationIndex;

// The application of the active window, by desktop-entry id and name; our own windows never
// count, so the one before them stays in front. Main thread only.
class FrontApplication : public QObject {
    Q_OBJECT

public:
    struct App {
        std::optional<QString> id;
        std::optional<QString> name;

        friend bool operator==(const App&, const App&) = default;
    };

    using QObject::QObject;

    virtual App current() const = 0;

    // The X server's active window where there is one; elsewhere nothing is ever in front.
    static std::unique_ptr<FrontApplication> make(std::shared_ptr<const ApplicationIndex> index);

signals:
    void changed(const FrontApplication::App& app);
};

} // namespace brindlet
