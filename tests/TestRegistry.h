#pragma once

#include "ValueText.h" // every test shows our values in failed comparisons

#include <QObject>
#include <functional>

namespace brindlet::test {

using TestFactory = std::function<QObject*()>;

// Adds a test class to the executable's list; the shared main runs each in turn.
int registerTest(const char* name, TestFactory factory);

// A folder of artifacts (screenshots) that a reviewer looks at after a run.
QString artifactsPath(const QString& fileName);

} // namespace brindlet::test

#define BRINDLET_TEST(Class)                                                                                 \
    [[maybe_unused]] static const int brindletTestRegistration_##Class =                                     \
        ::brindlet::test::registerTest(#Class, [] { return new Class; });
