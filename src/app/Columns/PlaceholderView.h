#pragma once

#include <QWidget>

class QLabel;

namespace brindlet {

// Shown in place of a column's content when the column has none of its own: a symbol, a title
// and an optional message, centred. Object name "placeholder".
class PlaceholderView : public QWidget {
    Q_OBJECT

public:
    PlaceholderView(const QString& symbol, const QString& title, const QString& message,
                    QWidget* parent = nullptr);

    QLabel* symbolView() const { return m_symbol; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* messageLabel() const { return m_message; }
    void setMessage(const QString& message);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layoutParts();
    void applyColours();

    QString m_symbolName;
    QLabel* m_symbol;
    QLabel* m_title;
    QLabel* m_message;
};

} // namespace brindlet
