#include "app/Clipboard/ClipboardModule.h"

#include "app/Clipboard/ClipboardController.h"
#include "app/Clipboard/ClipboardService.h"
#include "app/Clipboard/HistoryWindowController.h"
#include "app/Environment/AppEvents.h"
#include "app/System/Await.h"
#include "platform/Pasteboard/InMemoryPasteboard.h"

namespace brindlet {

namespace {

// The test mode keeps a pasteboard of its own, so that tests never touch the user's clipboard.
std::unique_ptr<Pasteboard> makePasteboard(const LaunchOptions& options) {
    if (options.testMode)
        return std::make_unique<InMemoryPasteboard>();
    return Pasteboard::make();
}

} // namespace

ClipboardModule::ClipboardModule(const AppContext& context)
    : m_trace(context.trace), m_pasteboard(makePasteboard(context.options)),
      m_service(std::make_unique<ClipboardService>(context.trace, *m_pasteboard)) {
    connect(&context.events, &AppEvents::memoryLow, this, [this] { m_service->emptyCaches(); });
    connect(&context.events, &AppEvents::lookChanged, this, [this] {
        if (const auto column = m_column.lock())
            column->refresh();
    });
    connect(&context.events, &AppEvents::shortcutsChanged, this, [this] {
        if (m_historyWindow)
            m_historyWindow->registerHotKey();
    });
}

ClipboardModule::~ClipboardModule() = default;

void ClipboardModule::start() {
    m_service->start();
    m_historyWindow = std::make_unique<HistoryWindowController>(m_trace, *m_service);
}

std::shared_ptr<ColumnContent> ClipboardModule::makeContent(const ColumnID& id) {
    if (id != ColumnID::clipboard)
        return {};
    auto column = std::make_shared<ClipboardController>(m_trace, *m_service);
    m_column = column;
    return column;
}

void ClipboardModule::forgetDeleted() {
    if (const auto column = m_column.lock())
        column->forgetDeleted();
}

QFuture<SaveResult> ClipboardModule::flush() {
    if (!m_service->isLoaded() || m_service->savingSuspended())
        return readyFuture<SaveResult>({});
    return m_service->persist();
}

} // namespace brindlet
