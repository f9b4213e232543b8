#pragma once

#include <QTest>
#include <QtGlobal>

namespace brindlet::test {

// In CI (CI=true) a test runs everything it needs, so a broken set-up fails instead of passing
// without running.
inline bool inCI() {
    const QString ci = qEnvironmentVariable("CI");
    return ci.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || ci == QLatin1String("1");
}

} // namespace brindlet::test

// What the test needs is out of reach: it fails with the reason in CI and is skipped elsewhere.
#define BRINDLET_REQUIRE(condition, reason)                                                                  \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            if (::brindlet::test::inCI())                                                                    \
                QFAIL(reason);                                                                               \
            QSKIP(reason);                                                                                   \
        }                                                                                                    \
    } while (false)
