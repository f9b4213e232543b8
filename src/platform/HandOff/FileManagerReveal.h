#pragma once

#include <QList>
#include <QUrl>

namespace brindlet {

// Shows files selected in the desktop's file manager (org.freedesktop.FileManager1), else opens
// the folder of the first one.
namespace FileManagerReveal {
void show(const QList<QUrl>& files);
} // namespace FileManagerReveal

} // namespace brindlet
