#pragma once

#include <QCoreApplication>
#include <QString>

namespace brindlet {

// The file worker's own errors.
struct FileOperationError {
    Q_DECLARE_TR_FUNCTIONS(FileOperationError)

public:
    enum class Kind { failed, undoBlocked };

    Kind kind = Kind::failed;
    QString name;
    QString why; // failed only

    static FileOperationError failed(const QString& name, const QString& why) {
        return {Kind::failed, name, why};
    }
    static FileOperationError undoBlocked(const QString& name) { return {Kind::undoBlocked, name, {}}; }

    QString description() const;
    // Why an item could not be changed, following "could not be changed:".
    static QString notTrashedReason();
    static QString holdsReason(const QString& name);
};

} // namespace brindlet
