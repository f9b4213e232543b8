#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

namespace brindlet {

// The command lines of a desktop entry's Exec key, as argument lists that are started directly,
// never through a shell (freedesktop Desktop Entry Specification, "The Exec key").
namespace DesktopExec {

// The Exec value split into arguments; nothing for unbalanced quotes or a bad escape.
std::optional<QStringList> split(const QString& exec);
// The argument lists to start for the URLs: one for all of them when the command takes a list
// (%F, %U), one per URL when it takes one (%f, %u), a single one without URLs otherwise.
// %f and %F give local paths and skip URLs that are not files. Nothing when the line is malformed.
std::optional<QList<QStringList>> commands(const QString& exec, const QList<QUrl>& urls,
                                           const QString& name = {}, const QString& entryPath = {});
// The keys of a desktop entry file's [Desktop Entry] group with their raw values (the first of
// a repeated key).
QHash<QString, QString> entryKeys(const QString& desktopFilePath);
// A key's value among the keys read, with its escapes undone; nothing when the key is missing.
std::optional<QString> value(const QHash<QString, QString>& keys, const QString& key);
// The Exec value of a desktop entry file's [Desktop Entry] group, with its escapes undone.
std::optional<QString> execOf(const QString& desktopFilePath);
// The Name value of that group.
QString nameOf(const QString& desktopFilePath);

} // namespace DesktopExec

} // namespace brindlet
