#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace brindlet {

// Opens files, links and applications in other applications. Every tool that opens something
// outside goes through it. Main thread only.
class FrontHandOff {
public:
    virtual ~FrontHandOff() = default;

    // Opens the URLs with the application given as the path of its desktop entry, or each with
    // its default application when none is given. Answers whether everything was handed over:
    // false when an address has no application to take it.
    virtual bool open(const QList<QUrl>& urls, const QString& application = {}) = 0;
    // Starts the application of a desktop entry.
    virtual bool openApplication(const QString& application) = 0;
    // Starts the application the desktop has for files of the type, with nothing to open.
    virtual bool openApplicationFor(const QString& mimeType) = 0;
    // Shows the files selected in the file manager.
    virtual void reveal(const QList<QUrl>& files) = 0;
};

} // namespace brindlet
