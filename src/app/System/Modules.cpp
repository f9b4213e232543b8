#include "app/System/Modules.h"

#include "core/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace brindlet {

QString modulePath(const QString& fileName) {
    const QString appFolder = QCoreApplication::applicationDirPath();
    // Only a program of the build tree loads the build tree's modules.
    const QString buildTree = QDir::cleanPath(QStringLiteral(BRINDLET_BUILD_TREE));
    if (appFolder == buildTree || appFolder.startsWith(buildTree + u'/'))
        return QDir(QStringLiteral(BRINDLET_MODULE_BUILD_FOLDER)).filePath(fileName);
    return QDir::cleanPath(QDir(appFolder).filePath(QStringLiteral(BRINDLET_MODULE_INSTALL_FOLDER)) + u'/' +
                           fileName);
}

QFunctionPointer moduleEntry(const QString& fileName, const char* entry) {
    QLibrary module(modulePath(fileName));
    // A missing symbol fails the load with its name rather than the process later; what the module
    // made may live as long as the program.
    module.setLoadHints(QLibrary::ResolveAllSymbolsHint | QLibrary::PreventUnloadHint);
    const QFunctionPointer found = module.resolve(entry);
    if (!found)
        qCCritical(Log::app()).noquote()
            << "The module" << fileName << "cannot be loaded:" << module.errorString();
    return found;
}

} // namespace brindlet
