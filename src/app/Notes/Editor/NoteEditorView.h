#pragma once

#include "app/Notes/Editor/NoteEditor.h"
#include "core/Timers/TimerHandle.h"

#include <QSize>
#include <QWidget>

class QLabel;

namespace brindlet {

class Clock;
class FilesStatusLine;
class FormattingBar;

// The open note's view: the formatting bar on top, the editor page below it and a status line
// over the page's bottom edge. The page is made when the view is first shown, or before when
// prewarmed.
class NoteEditorView final : public QWidget {
    Q_OBJECT
public:
    NoteEditorView(Clock& clock, NoteEditor::PageMaker makePage, QWidget* parent = nullptr);
    ~NoteEditorView() override;

    // The desktop's page: QtWebEngine, from the web module loaded on first use.
    static NoteEditor::PageMaker enginePage();

    NoteEditor& editor() const { return *m_editor; }
    FormattingBar& formattingBar() const { return *m_bar; }
    FilesStatusLine& statusLine() const { return *m_status; }

    void setShowsFormattingBar(bool shows);
    bool showsFormattingBar() const { return m_showsBar; }
    // Shows a message on the status line; an empty text hides it.
    void showStatus(const QString& text, bool isError);
    void selectionChanged();
    // Makes the page now, hidden, so that it has loaded when the view first shows.
    void prewarm();
    bool hasPage() const { return m_editor->page(); }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();
    void makePage();
    void hideStatus();

    Clock& m_clock;
    NoteEditor* m_editor = nullptr;
    QWidget* m_pageClip = nullptr;
    FormattingBar* m_bar = nullptr;
    FilesStatusLine* m_status = nullptr;
    // Says why no page could be made, in the page's place.
    QLabel* m_unavailable = nullptr;
    bool m_showsBar = true;
    TimerHandle m_statusTimer;
    TimerHandle m_formattingTimer;
    QSize m_lastSize;
};

} // namespace brindlet
