#pragma once

#include <QFrame>
#include <functional>
#include <optional>

class QLineEdit;

namespace brindlet {

// The small popup that asks for a link's address next to the link in a note.
class LinkPopover final : public QFrame {
    Q_OBJECT
public:
    using Answer = std::function<void(std::optional<QString>)>;

    LinkPopover(const QString& address, bool isExisting, QWidget* parent = nullptr);
    ~LinkPopover() override;

    // Shows the popup under a rectangle of a widget; false (nothing shown, the answer kept) when
    // the widget is not on screen.
    bool show(const QRect& rect, QWidget* view, Answer answer);
    // Ends the request: closes the popup and answers once.
    void finish(std::optional<QString> value);

    QLineEdit* field() const { return m_field; }

    // The address to store for typed text; empty removes a link.
    static QString address(const QString& typed);
    // The clipboard's web address, or the empty text.
    static QString clipboardAddress();

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    static bool parenthesesPair(const QString& text);

    QLineEdit* m_field = nullptr;
    Answer m_answer;
};

} // namespace brindlet
