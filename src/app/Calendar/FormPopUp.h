#pragma once

#include <QComboBox>

namespace brindlet {

// A pop-up button of the event form whose menu shows every name whole: as wide as its widest
// item, opening toward the screen's inside where it would leave the screen.
class FormPopUp : public QComboBox {
    Q_OBJECT

public:
    using QComboBox::QComboBox;

    void showPopup() override;
};

} // namespace brindlet
