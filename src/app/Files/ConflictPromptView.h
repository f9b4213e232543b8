#pragma once

#include "app/FileOps/ConflictChoice.h"
#include "app/FileOps/NameConflict.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace brindlet {

class FillView;

// The inline question about a taken name: a card with the message, "Apply to all" when more may
// follow, and Stop, Skip and Replace. Return answers Skip, Escape Stop; Replace needs a click.
// One answer goes to the completion; whoever shows the card removes it. Object name
// "files.conflict".
class ConflictPromptView : public QWidget {
    Q_OBJECT

public:
    using Completion = std::function<void(ConflictChoice, bool applyToAll)>;

    ConflictPromptView(const NameConflict& conflict, Completion completion, QWidget* parent = nullptr);

    int fittingHeight(int width) const;
    QString message() const { return m_message; }
    QPushButton* defaultButton() const;
    QCheckBox* applyToAll() const { return m_applyToAll; }
    // Stop, Skip and Replace.
    const QList<QPushButton*>& buttons() const { return m_buttons; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(ConflictChoice choice);
    int labelHeight(int width) const;
    bool buttonsInRow(int width) const;
    static int buttonWidth(const QPushButton* button);

    QString m_message;
    FillView* m_background;
    QLabel* m_label;
    QCheckBox* m_applyToAll;
    QList<QPushButton*> m_buttons;
    Completion m_completion;
};

} // namespace brindlet
