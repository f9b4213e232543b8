#include "app/Feedback/Diagnostics.h"

#include "app/Environment/ServiceTrace.h"
#include "core/Await.h"
#include "platform/Displays/Displays.h"

#include <QFile>

namespace brindlet {
namespace {

const QString unknown = QStringLiteral("?");

// The value of `NAME=value` or `NAME="value"` in an os-release file.
QString osReleaseValue(const QByteArray& text, const QByteArray& name) {
    for (const QByteArray& line : text.split('\n')) {
        if (!line.startsWith(name + '='))
            continue;
        QByteArray value = line.mid(name.size() + 1).trimmed();
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        return QString::fromUtf8(value.replace("\\\"", "\"")).trimmed();
    }
    return {};
}

// The value of the first `name : value` line of /proc/cpuinfo.
QString cpuinfoValue(const QByteArray& text, const QByteArray& name) {
    for (const QByteArray& line : text.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed() == name)
            return QString::fromUtf8(line.mid(colon + 1)).simplified();
    }
    return {};
}

} // namespace

Diagnostics::Diagnostics(Displays& displays, ServiceTrace& trace, CrashSources crashSources,
                         QString systemRoot)
    : m_displays(displays), m_crashSources(std::move(crashSources)), m_systemRoot(std::move(systemRoot)) {
    trace.note(QStringLiteral("diagnostics.make"));
}

QByteArray Diagnostics::read(const QString& path) const {
    QFile file(m_systemRoot + path);
    // /proc and /sys files report no size: read to the end, but never much.
    return file.open(QIODevice::ReadOnly) ? file.read(1 << 20) : QByteArray();
}

FeedbackLink::Machine Diagnostics::machine() const {
    QStringList screens;
    for (const DisplayInfo& display : m_displays.all())
        screens.append(
            QStringLiteral("%1×%2").arg(qint64(display.frame.width())).arg(qint64(display.frame.height())));
    return {distribution(), model(), processor(), screens};
}

QString Diagnostics::distribution() const {
    QByteArray text = read(QStringLiteral("/etc/os-release"));
    if (text.isEmpty())
        text = read(QStringLiteral("/usr/lib/os-release"));
    const QString name = osReleaseValue(text, "PRETTY_NAME");
    return name.isEmpty() ? unknown : name;
}

// Only the maker and the product name of the DMI table: its serial and UUID files identify one
// machine and stay unread.
QString Diagnostics::model() const {
    const QString vendor =
        QString::fromUtf8(read(QStringLiteral("/sys/class/dmi/id/sys_vendor"))).simplified();
    const QString product =
        QString::fromUtf8(read(QStringLiteral("/sys/class/dmi/id/product_name"))).simplified();
    const QString model = QStringList{vendor, product}.join(QLatin1Char(' ')).simplified();
    return model.isEmpty() ? unknown : model;
}

QString Diagnostics::processor() const {
    const QByteArray text = read(QStringLiteral("/proc/cpuinfo"));
    // x86 names it "model name"; many ARM kernels only "Hardware" or "Processor".
    for (const char* name : {"model name", "Hardware", "Processor", "cpu model"}) {
        const QString value = cpuinfoValue(text, name);
        if (!value.isEmpty())
            return value;
    }
    return unknown;
}

QFuture<QList<CrashReport>> Diagnostics::reports() const {
    if (!m_crashSources)
        return readyFuture(QList<CrashReport>());
    return CrashReportFolders::reports(m_crashSources());
}

} // namespace brindlet
