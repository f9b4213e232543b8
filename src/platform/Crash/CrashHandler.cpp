#include "platform/Crash/CrashHandler.h"

#include "core/JSONValue.h"
#include "core/Storage/DataRoot.h"

#include <QFile>
#include <QUuid>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <mutex>
#include <sys/stat.h>
#include <ucontext.h>
#include <unistd.h>

namespace brindlet {

namespace {

constexpr int handledSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int maximumFrames = 64;
constexpr size_t alternateStackSize = 128 * 1024;

// Made once at install and only read by the handler. The texts live on the heap for the rest of
// the process: nothing frees them.
struct Prepared {
    int folder = -1;
    QByteArray hiddenName;
    QByteArray finalName;
    QByteArray head;         // up to the first frame
    QByteArray frameHead;    // a frame up to its offset
    QByteArray beforeSignal; // after the frames, up to the signal number
    QByteArray tail;
    uintptr_t loadBias = 0;
    uintptr_t textStart = UINTPTR_MAX;
    uintptr_t textEnd = 0;
};

Prepared* prepared = nullptr;
std::atomic<bool> writing{false};

int findOwnImage(dl_phdr_info* info, size_t, void* data) {
    // The first object listed is the executable.
    auto* setup = static_cast<Prepared*>(data);
    setup->loadBias = info->dlpi_addr;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type != PT_LOAD || !(header.p_flags & PF_X))
            continue;
        setup->textStart = std::min<uintptr_t>(setup->textStart, info->dlpi_addr + header.p_vaddr);
        setup->textEnd =
            std::max<uintptr_t>(setup->textEnd, info->dlpi_addr + header.p_vaddr + header.p_memsz);
    }
    return 1;
}

QByteArray jsonText(const QString& text) {
    return JSONValue(text).encoded().value_or(QByteArrayLiteral("\"\""));
}

// False when the disk takes less than all of it (full, or gone).
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= size_t(written);
    }
    return true;
}

bool writeText(int fd, const QByteArray& text) {
    return writeAll(fd, text.constData(), size_t(text.size()));
}

bool writeNumber(int fd, uintptr_t number) {
    char digits[24];
    char* end = digits + sizeof digits;
    char* at = end;
    do {
        *--at = char('0' + number % 10);
        number /= 10;
    } while (number > 0);
    return writeAll(fd, at, size_t(end - at));
}

uintptr_t faultAddress(void* context) {
    const auto* user = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return uintptr_t(user->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return uintptr_t(user->uc_mcontext.pc);
#else
    (void)user;
    return 0;
#endif
}

bool isOwn(uintptr_t address) {
    return address >= prepared->textStart && address < prepared->textEnd;
}

// The stack from the faulting instruction outwards. The frames in front of it are this handler's
// and the kernel's signal trampoline.
int crashedStack(void* context, uintptr_t* stack) {
    void* frames[maximumFrames];
    const int count = ::backtrace(frames, maximumFrames);
    const uintptr_t pc = faultAddress(context);
    int first = 0;
    while (first < count && uintptr_t(frames[first]) != pc)
        ++first;
    int taken = 0;
    if (first == count) {
        // Not found: the fault address, then what follows the trampoline (the first frame
        // outside our image after the handler's own).
        first = 0;
        while (first < count && isOwn(uintptr_t(frames[first])))
            ++first;
        ++first;
        if (pc != 0)
            stack[taken++] = pc;
    }
    for (int i = first; i < count && taken < maximumFrames; ++i)
        stack[taken++] = uintptr_t(frames[i]);
    return taken;
}

void writePayload(int signal, void* context) {
    const Prepared& p = *prepared;
    const int fd =
        ::openat(p.folder, p.hiddenName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    uintptr_t stack[maximumFrames];
    const int depth = crashedStack(context, stack);
    bool whole = writeText(fd, p.head);
    bool first = true;
    for (int i = 0; whole && i < depth; ++i) {
        if (!isOwn(stack[i]))
            continue;
        if (!first)
            whole = writeAll(fd, ",", 1);
        first = false;
        whole = whole && writeText(fd, p.frameHead) && writeNumber(fd, stack[i] - p.loadBias) &&
                writeAll(fd, "}", 1);
    }
    whole = whole && writeText(fd, p.beforeSignal) && writeNumber(fd, uintptr_t(signal)) &&
            writeText(fd, p.tail) && ::fsync(fd) == 0;
    // A report cut short is no report: only a whole one takes the name that is read later.
    if (::close(fd) != 0 || !whole ||
        ::renameat(p.folder, p.hiddenName.constData(), p.folder, p.finalName.constData()) != 0)
        ::unlinkat(p.folder, p.hiddenName.constData(), 0);
}

void onCrash(int signal, siginfo_t*, void* context) {
    if (writing.exchange(true)) {
        // Another thread writes the report and then ends the process.
        for (;;)
            ::pause();
    }
    writePayload(signal, context);
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signal, &standard, nullptr);
    // Blocked while the handler runs: delivered with the standard action once it returns.
    ::raise(signal);
}

Prepared* prepare(const CrashHandler::Setup& setup, int folder) {
    auto* p = new Prepared;
    p->folder = folder;
    const QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    p->finalName = QFile::encodeName(CrashHandler::payloadFileName(uuid));
    p->hiddenName = QFile::encodeName(QStringLiteral(".crash-%1.partial").arg(uuid));
    // The payload form with its members in sorted order; the frames and the signal go in between.
    p->head = QByteArrayLiteral("{\"crashDiagnostics\":[{\"callStackTree\":{\"callStacks\":[{"
                                "\"callStackRootFrames\":[");
    p->frameHead = "{\"binaryName\":" + jsonText(setup.appName) + ",\"offsetIntoBinaryTextSegment\":";
    p->beforeSignal = "],\"threadAttributed\":true}]},\"diagnosticMetaData\":{\"appBuildVersion\":" +
                      jsonText(setup.build) + ",\"appVersion\":" + jsonText(setup.version) +
                      ",\"bundleIdentifier\":" + jsonText(setup.bundleIdentifier) + ",\"signal\":";
    p->tail = QByteArrayLiteral("}}]}\n");
    ::dl_iterate_phdr(findOwnImage, p);
    return p;
}

std::error_code lastError() {
    return {errno, std::system_category()};
}

} // namespace

QString CrashHandler::payloadFileName(const QString& uuid) {
    return QStringLiteral("crash-%1.json").arg(uuid);
}

std::expected<void, std::error_code> CrashHandler::install(const Setup& setup) {
    static std::mutex installing;
    const std::lock_guard lock(installing);
    if (prepared)
        return {};
    if (auto made = DataRoot::makePrivateFolder(setup.folder); !made)
        return std::unexpected(made.error());
    const int folder =
        ::open(QFile::encodeName(setup.folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return std::unexpected(lastError());

    // The first call loads the unwinder, which allocates: never inside the handler.
    void* warmUp[2];
    ::backtrace(warmUp, 2);

    // For the installing (main) thread, so that running out of its stack still leaves a report.
    stack_t alternate{};
    alternate.ss_sp = new char[alternateStackSize];
    alternate.ss_size = alternateStackSize;
    if (::sigaltstack(&alternate, nullptr) != 0) {
        const std::error_code error = lastError();
        ::close(folder);
        return std::unexpected(error);
    }

    prepared = prepare(setup, folder);
    struct sigaction action {};
    action.sa_sigaction = onCrash;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    // A fault inside the handler then ends the process at once instead of entering it again.
    for (const int signal : handledSignals)
        sigaddset(&action.sa_mask, signal);
    for (const int signal : handledSignals)
        if (::sigaction(signal, &action, nullptr) != 0)
            return std::unexpected(lastError());
    return {};
}

} // namespace brindlet
