#pragma once

class QString;
class QToolButton;
class QWidget;

namespace brindlet {

// The borderless symbol button of the system's look, as column headers and their neighbours show
// it.
QToolButton* symbolButton(const QString& symbol, double pointSize, const QString& label,
                          QWidget* parent = nullptr);

} // namespace brindlet
