#pragma once

#include <QList>
#include <QString>

namespace brindlet {

class NoteLanguages;

// The note written into the notes folder the first time it is shown, in the application's language.
namespace WelcomeNote {

inline constexpr int version = 2;

struct Version {
    QString title;
    QString text;
    friend bool operator==(const Version&, const Version&) = default;
};

QString title(const NoteLanguages& languages, const QString& code);
// The current text in the language: 21 lines, no line break at the end.
QString text(const NoteLanguages& languages, const QString& code);
// Every welcome text ever shipped, in every language the application has.
QList<Version> versions(const NoteLanguages& languages);

} // namespace WelcomeNote

} // namespace brindlet
