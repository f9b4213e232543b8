#pragma once

#include "platform/Dialogs/Alert.h"
#include "platform/HandOff/FrontHandOff.h"

#include <QCoreApplication>
#include <functional>
#include <memory>

namespace brindlet {

// The hand-off every tool is given. When nothing opened, the user is told here, once for all
// tools, what could not be opened and what is missing; the tools only keep the panel in sight.
class AlertingHandOff final : public FrontHandOff {
    Q_DECLARE_TR_FUNCTIONS(AlertingHandOff)

public:
    AlertingHandOff(std::shared_ptr<FrontHandOff> inner, std::function<void(const Alert&)> tell);

    bool open(const QList<QUrl>& urls, const QString& application = {}) override;
    bool openApplication(const QString& application) override;
    bool openApplicationFor(const QString& mimeType) override;
    void reveal(const QList<QUrl>& files) override;

    // The alerts, by what was asked.
    static Alert notOpened(const QList<QUrl>& urls, const QString& application);
    static Alert notStarted(const QString& application);
    static Alert noApplicationFor(const QString& mimeType);

private:
    std::shared_ptr<FrontHandOff> m_inner;
    std::function<void(const Alert&)> m_tell;
};

} // namespace brindlet
