#pragma once

#include <functional>
#include <utility>

namespace brindlet {

// One observation of the settings store; it lasts as long as the handle. Move-only. Its end
// always runs on the main thread, wherever the handle goes.
class SettingsObservation {
public:
    SettingsObservation() = default;
    explicit SettingsObservation(std::function<void()> cancelHandler) : m_cancel(std::move(cancelHandler)) {}
    SettingsObservation(SettingsObservation&& other) noexcept : m_cancel(std::exchange(other.m_cancel, {})) {}
    SettingsObservation& operator=(SettingsObservation&& other) noexcept;
    SettingsObservation(const SettingsObservation&) = delete;
    SettingsObservation& operator=(const SettingsObservation&) = delete;
    ~SettingsObservation() { cancel(); }

    // Ends the observation; later calls do nothing.
    void cancel();
    bool isActive() const { return bool(m_cancel); }

private:
    std::function<void()> m_cancel;
};

} // namespace brindlet
