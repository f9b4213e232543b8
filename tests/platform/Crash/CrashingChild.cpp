// Installs the crash handler, prints where the faulting function starts within the executable,
// then fails as asked: "null" writes through a null pointer, "abort" calls abort(), "overflow"
// runs out of stack.
#include "platform/Crash/CrashHandler.h"

#include <QFileInfo>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/resource.h>

// In a sanitized build the signals stay ours (the handler under test must see them), and the
// failing functions are left uninstrumented so that the fault lies where the test looks for it.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:handle_abort=0:handle_sigbus=0:handle_sigfpe=0";
}
#endif
#define PLAIN [[gnu::noinline, gnu::no_sanitize("address", "undefined")]]

namespace {

int* volatile nowhere = nullptr;

PLAIN void touchNull() {
    *nowhere = 42;
}

PLAIN void giveUp() {
    std::abort();
}

volatile bool deeper = true;

PLAIN void overflowStack() {
    volatile char pad[512];
    pad[0] = 1;
    if (deeper)
        overflowStack();
    pad[1] = pad[0];
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3)
        return 2;
    // No core file: the test wants only our payload.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    const brindlet::CrashHandler::Setup setup{
        .folder = QString::fromLocal8Bit(argv[1]),
        .appName = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName(),
        .version = QStringLiteral("1.0"),
        .build = QStringLiteral("2026.1100.0"),
        .bundleIdentifier = QStringLiteral("app.brindlet.Brindlet.test"),
    };
    if (!brindlet::CrashHandler::install(setup))
        return 3;
    void (*fail)() = std::strcmp(argv[2], "abort") == 0      ? giveUp
                     : std::strcmp(argv[2], "overflow") == 0 ? overflowStack
                                                             : touchNull;
    Dl_info image{};
    if (dladdr(reinterpret_cast<void*>(fail), &image) == 0)
        return 4;
    std::printf("%zu\n", size_t(reinterpret_cast<char*>(fail) - static_cast<char*>(image.dli_fbase)));
    std::fflush(stdout);
    fail();
    return 0;
}
