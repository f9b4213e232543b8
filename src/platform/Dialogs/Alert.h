#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace brindlet {

// A modal question. Its buttons answer 1000, 1001, 1002... in the order given; the first is
// the default. Without buttons it shows one "OK".
struct Alert {
    // The icon: a warning, a notice, a failure, or a question to decide.
    enum class Style { warning, informational, critical, question };

    QString message{};
    QString informativeText{};
    QStringList buttons{};
    Style style = Style::warning;
    // The checkbox ("Do not ask again"), shown when it has a title; its state is read back
    // into `checkboxChecked` when the alert ends.
    std::optional<QString> checkboxTitle{};
    bool checkboxChecked = false;
    // Text behind the "Show Details…" button, shown when present.
    std::optional<QString> detailedText{};
};

// An open panel: choose a file or a folder.
struct OpenPanel {
    QString message{};
    QString prompt{}; // the accept button's title
    QString directory{};
    bool canChooseFiles = true;
    bool canChooseDirectories = false;
    QStringList nameFilters{};

    // The message, else the prompt.
    QString title() const { return message.isEmpty() ? prompt : message; }
};

// A save panel: choose where a new file goes.
struct SavePanel {
    QString message{};
    QString prompt{};
    QString directory{};
    QString fileName{};
    QStringList nameFilters{};

    // The message, else the prompt.
    QString title() const { return message.isEmpty() ? prompt : message; }
};

} // namespace brindlet
