#pragma once

#include <QWidget>
#include <functional>

class QLineEdit;

namespace brindlet {

// A search field in a bar of its own. Knows nothing of what is searched: it reports through its
// signals, so that any column can use it. Object name of the field "files.search".
class FilesSearchBar : public QWidget {
    Q_OBJECT

public:
    // The editing commands the field offers its owner first.
    enum class Command {
        moveUp,
        moveDown,
        moveLeft,
        moveRight,
        insertTab,
        insertBacktab,
        insertNewline,
        cancel
    };

    explicit FilesSearchBar(QWidget* parent = nullptr);

    // First look at every command but Escape; true when handled.
    std::function<bool(Command)> takeCommand;

    QLineEdit* field() const { return m_field; }

    // Answers whether the command was handled.
    bool doCommand(Command command);

    // round(32 × s): the height owners give the bar.
    static int preferredHeight();

signals:
    void textChanged(const QString& text);
    // Escape on an empty field.
    void ended();
    // Return or Down in the field. Unconnected, the focus goes to the owner's item view.
    void movedOut();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveOut();

    QLineEdit* m_field;
};

} // namespace brindlet
