#pragma once

#include <QPushButton>

namespace brindlet {

// Every push button of the settings forms: plain (a framed face; problem-coloured text when it
// destroys something) or prominent (filled with the accent, white text, no frame).
class SettingsButton : public QPushButton {
    Q_OBJECT

public:
    enum class Kind { plain, destructive, prominent };

    explicit SettingsButton(const QString& text, Kind kind = Kind::plain, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    void setSmall(bool small);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    bool m_small = false;
};

} // namespace brindlet
