#pragma once

#include <QString>

namespace brindlet {

// Whether this copy looks for new versions on its own, "updates.json" beside the language choice:
// {"automaticallyChecks": true, "format": "app.brindlet.updates", "version": 1}. Missing or
// damaged reads as on; a damaged file is set aside under a time-stamped name.
class UpdatePreferencesFile {
public:
    static constexpr const char* fileName = "updates.json";
    static constexpr const char* format = "app.brindlet.updates";
    static constexpr int version = 1;

    explicit UpdatePreferencesFile(QString folder) : m_folder(std::move(folder)) {}

    QString path() const;
    bool automaticallyChecks() const;
    // Writes atomically; false when the file could not be written.
    bool setAutomaticallyChecks(bool on) const;

private:
    QString m_folder;
};

} // namespace brindlet
