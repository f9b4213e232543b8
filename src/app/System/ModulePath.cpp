#include "app/System/ModulePath.h"

#include <QCoreApplication>
#include <QDir>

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

} // namespace brindlet
