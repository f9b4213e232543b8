#pragma once

#include <QObject>

namespace brindlet {

// Reduce motion, increased contrast and dark appearance, as the desktop asks for them. This base
// holds values set by its owner (tests and the test mode); DesktopLookProvider reads the
// desktop's settings. Main thread only.
class LookProvider : public QObject {
    Q_OBJECT

public:
    struct Values {
        bool reduceMotion = false;
        bool increasedContrast = false;
        bool dark = false;

        friend bool operator==(const Values&, const Values&) = default;
    };

    explicit LookProvider(QObject* parent = nullptr);
    explicit LookProvider(Values values, QObject* parent = nullptr);

    const Values& values() const { return m_values; }
    bool reduceMotion() const { return m_values.reduceMotion; }
    bool increasedContrast() const { return m_values.increasedContrast; }
    bool dark() const { return m_values.dark; }

    // Emits changed() when anything differs.
    void setValues(const Values& values);

signals:
    void changed();

private:
    Values m_values;
};

} // namespace brindlet
