// Prints the settings table, one line per key: name, default JSON and summary, separated by tabs.

#include "core/Settings/Setting.h"

#include <QTextStream>

int main() {
    QTextStream out(stdout);
    for (const brindlet::AnySettingKey& key : brindlet::Setting::all()) {
        const auto json = key.defaultJSON().encoded(brindlet::JSONValue::Layout::Compact);
        out << key.name() << '\t' << (json ? QString::fromUtf8(*json) : QStringLiteral("?")) << '\t'
            << key.summary() << '\n';
    }
    return 0;
}
