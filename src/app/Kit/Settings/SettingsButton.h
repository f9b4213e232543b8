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
    // Lets the title go on over a second line where the button is narrower than it, rather than be
    // cut; the button then grows as tall as its lines.
    void setWrapping(bool wrapping);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_wrapping; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int margin() const { return m_small ? 8 : 12; }
    // The face's width beside the title: the margins and the icon.
    int besideTitle() const;
    bool wrapsAt(int width) const;

    Kind m_kind;
    bool m_small = false;
    bool m_wrapping = false;
};

} // namespace brindlet
