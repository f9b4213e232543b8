#pragma once

#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QStackedLayout;

namespace brindlet {

class PdfView;

// The preview window of the files column: a picture, the first page of a PDF, the start of a text
// file, or else the item's large icon with its name, kind and size. It stays on top while shown,
// follows the column's selection, closes on Space and Escape and hands other keys to the item
// view it came from. One shared window. Object name "files.preview".
class QuickPreview : public QWidget {
    Q_OBJECT

public:
    struct Owner {
        QPointer<QWidget> itemView;             // takes the keys the preview does not use
        std::function<void(bool)> shownChanged; // the panel stays open while the preview shows
        std::optional<QRect> from;              // the item's icon on screen, to grow out of
        bool reduceMotion = false;
    };
    static constexpr int growMilliseconds = 200;

    static QuickPreview& shared();
    static bool exists() { return s_shared != nullptr; }
    static bool isShowing() { return s_shared && s_shared->isVisible(); }

    // Hides a shown preview; else shows the items (nothing without items).
    static void toggle(const QStringList& paths, Owner owner);
    // Hides a shown preview and gives the keyboard back to the item view.
    static void close();
    // Shows these items instead; hides nothing.
    static void reload(const QStringList& paths);

    const QStringList& items() const { return m_items; }
    // What shows now: "picture", "pdf", "text" or "icon".
    const QString& kind() const { return m_kind; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QuickPreview();
    void showFirst();

    static QuickPreview* s_shared;
    QStringList m_items;
    Owner m_owner;
    QString m_kind;
    QStackedLayout* m_stack;
    QLabel* m_picture;
    QWidget* m_textView;
    PdfView* m_pdfView = nullptr; // made with the first PDF shown
    QWidget* m_card;
    QLabel* m_icon;
    QLabel* m_facts;
};

} // namespace brindlet
