#pragma once

#include "core/Look/AdaptiveColor.h"

#include <QWidget>
#include <optional>

namespace brindlet {

// A filled, bordered, rounded view whose colours follow the appearance: adaptive colours are
// resolved again at every paint. With isDecoration set, clicks go to the views below.
class FillView : public QWidget {
    Q_OBJECT

public:
    // Corners of maskedCorners.
    enum Corner { topLeft = 1, topRight = 2, bottomLeft = 4, bottomRight = 8, allCorners = 15 };

    explicit FillView(QWidget* parent = nullptr);

    // The properties are plain: whoever changes one calls update().
    std::optional<AdaptiveColor> fillColor;
    std::optional<AdaptiveColor> borderColor;
    double borderWidth = 0;
    double cornerRadius = 0;
    int maskedCorners = allCorners;

    bool isDecoration() const { return testAttribute(Qt::WA_TransparentForMouseEvents); }
    void setDecoration(bool on) { setAttribute(Qt::WA_TransparentForMouseEvents, on); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};

} // namespace brindlet
