/*
 * Decides whether a drop copies or moves and whether the target folder must refuse the item.
 * refusal() resolves both paths and hands them to refusalOfResolved(), which compares plain text
 * and so relies on resolved input.
 */
#include "core/Files/DropRules.h"

#include <QDir>
#include <QFileInfo>

namespace brindlet {

TransferKind DropRules::transfer(bool sameVolume, bool copyKeyHeld, bool moveKeyHeld) {
    // The copy key is asked first and wins when both keys are held.
    if (copyKeyHeld)
        return TransferKind::copy;
    return sameVolume || moveKeyHeld ? TransferKind::move : TransferKind::copy;
}

QString DropRules::resolvedPath(const QString& path) {
    const QString clean = QDir::cleanPath(path);
    // Resolve the longest part that exists; the rest stays as written.
    QString head = clean;
    QString tail;
    while (!head.isEmpty()) {
        const QString canonical = QFileInfo(head).canonicalFilePath();
        // If "/a/link" leads to "/b" and "new" does not exist there, "/a/link/new/x" is shortened
        // twice, the tail grows to "new/x", and the result is "/b/new/x".
        if (!canonical.isEmpty())
            return tail.isEmpty() ? canonical : QDir::cleanPath(canonical + u'/' + tail);
        const qsizetype slash = head.lastIndexOf(u'/');
        if (slash < 0)
            break;
        const QString name = head.mid(slash + 1);
        tail = tail.isEmpty() ? name : name + u'/' + tail;
        head = slash == 0 ? QStringLiteral("/") : head.left(slash);
    }
    return clean;
}

std::optional<DropRules::Refusal> DropRules::refusal(const QString& item, const QString& folder,
                                                     TransferKind kind) {
    return refusalOfResolved(resolvedPath(item), resolvedPath(folder), kind);
}

std::optional<DropRules::Refusal> DropRules::refusalOfResolved(const QString& itemPath,
                                                               const QString& folderPath, TransferKind kind) {
    if (folderPath == itemPath)
        return Refusal::intoItself;
    // The closing slash keeps "/a/bc" from counting as inside "/a/b"; the root already ends in
    // one.
    const QString itemPrefix = itemPath.endsWith(u'/') ? itemPath : itemPath + u'/';
    if (folderPath.startsWith(itemPrefix))
        return Refusal::intoItself;
    // A copy into the folder the item is already in is allowed; only a move there would change
    // nothing.
    if (kind == TransferKind::copy)
        return std::nullopt;
    const qsizetype slash = itemPath.lastIndexOf(u'/');
    const QString parent = slash <= 0 ? QStringLiteral("/") : itemPath.left(slash);
    if (parent == folderPath)
        return Refusal::alreadyThere;
    return std::nullopt;
}

} // namespace brindlet
