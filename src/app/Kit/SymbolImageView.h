#pragma once

#include "app/Look/MadeAnewAtTextSize.h"
#include "core/Look/AdaptiveColor.h"

#include <QIcon>
#include <QWidget>
#include <optional>

namespace brindlet {

// The image of a sidebar button. A theme symbol is drawn at its own size, centred and tinted (in
// the text colour without a tint), and
// is drawn anew when the text size changes; any other image (a site icon) is scaled to fit,
// keeping its proportions, and shown in its own colours. Never takes clicks.
class SymbolImageView : public QWidget, public MadeAnewAtTextSize {
    Q_OBJECT

public:
    explicit SymbolImageView(QWidget* parent = nullptr);

    const QIcon& image() const { return m_image; }
    void setImage(const QIcon& image);
    bool isSymbol() const;

    const std::optional<AdaptiveColor>& tint() const { return m_tint; }
    void setTint(const std::optional<AdaptiveColor>& tint);

    void makeAnew() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QIcon m_image;
    std::optional<AdaptiveColor> m_tint;
};

} // namespace brindlet
