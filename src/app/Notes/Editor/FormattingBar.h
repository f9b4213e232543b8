#pragma once

#include "app/Notes/Editor/NoteFormatting.h"
#include "core/Notes/NoteCommand.h"

#include <QList>
#include <QWidget>

class QMenu;
class QToolButton;

namespace brindlet {

class FillView;

// The strip of formatting buttons above the note editor; what does not fit the width moves into
// an overflow menu.
class FormattingBar final : public QWidget {
    Q_OBJECT
public:
    explicit FormattingBar(QWidget* parent = nullptr);

    // Shows the formatting at the caret.
    void update(const NoteFormatting& state);
    const QList<NoteCommand>& hiddenCommands() const { return m_hidden; }
    QToolButton* button(NoteCommand command) const;
    QToolButton* overflowButton() const { return m_overflow; }
    QMenu* paragraphMenu();
    QMenu* overflowMenu();

signals:
    void commandChosen(NoteCommand command);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Item {
        NoteCommand command;
        QToolButton* button;
        bool groupStart;
    };

    void layOut();
    void tint();
    void clicked(NoteCommand command);
    void choose(NoteCommand command);
    void popUnder(QMenu* menu, QWidget* button);

    QList<Item> m_items;
    QToolButton* m_overflow = nullptr;
    FillView* m_divider = nullptr;
    QList<NoteCommand> m_hidden;
    NoteFormatting m_state;
};

} // namespace brindlet
