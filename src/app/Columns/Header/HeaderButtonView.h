#pragma once

#include "app/Columns/HeaderButton.h"
#include "app/Look/MadeAnewAtTextSize.h"

#include <QToolButton>
#include <optional>

namespace brindlet {

// Shows one of a column's header buttons: a symbol, or a small rounded pill with a text and an
// optional coloured dot. Object name "header.button.<id>".
class HeaderButtonView : public QToolButton, public MadeAnewAtTextSize {
    Q_OBJECT

public:
    explicit HeaderButtonView(QWidget* parent = nullptr);

    // Shows the button; redraws only when what it shows changed, unless `again`. The newest
    // closures are kept either way.
    void configure(const HeaderButton& button, bool again);
    const std::optional<HeaderButton>& spec() const { return m_spec; }
    // How often the view was drawn anew by configure().
    int redraws() const { return m_redraws; }

    // The pill's text as drawn, with the dot in front when it has one.
    static QFont pillFont();
    static double pillTitleWidth(const HeaderButton::Pill& pill);

    void makeAnew() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void clickedButton();

    std::optional<HeaderButton> m_spec;
    int m_redraws = 0;
};

} // namespace brindlet
