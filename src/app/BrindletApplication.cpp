/*
 * Takes the process from its command line to the event loop, in an order where each step prepares
 * the next. Help and version are answered before a display is needed, the display platform is
 * prepared before QApplication connects to it, and language and dialogs are in place before the
 * delegate is made. The exit status is 0 after such an answer, 2 when the display platform reports
 * a problem, and otherwise the event loop's own.
 */
#include "app/BrindletApplication.h"

#include "app/AppDelegate.h"
#include "app/System/SignalQuit.h"
#include "core/FreedMemory.h"
#include "core/LaunchOptions.h"
#include "platform/Desktop/DisplayPlatform.h"
#include "platform/Dialogs/Dialogs.h"
#include "platform/Language/AppLanguage.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace brindlet {

namespace {

// "--help" and "--version" answer without a display and end the process; false otherwise.
bool answeredHelpOrVersion(int argc, char** argv, const BuildInfo& build) {
    // Taken from argv directly, because Qt's own argument list needs an application object and
    // none exists yet.
    QStringList arguments;
    for (int index = 0; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    const QStringList asked{QStringLiteral("--help"), QStringLiteral("-h"), QStringLiteral("--version"),
                            QStringLiteral("-v")};
    // The search starts after the program's name, so argv holds at least that. Whole arguments are
    // compared: "-v" is answered here, while "-vh" is not and goes on to a normal start.
    if (std::none_of(arguments.begin() + 1, arguments.end(),
                     [&](const QString& a) { return asked.contains(a); }))
        return false;
    // A core application needs no display. From here on the function returns true and run() ends,
    // so this object and the QApplication never exist together.
    QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brindlet"));
    AppLanguage language(AppLanguage::preferencesFolder(build.bundleIdentifier));
    // Installed before the first translate() call below, or the help would come out untranslated.
    language.install();
    // Version 1.4 with build 230 reads "1.4 (230)".
    QCoreApplication::setApplicationVersion(QStringLiteral("%1 (%2)").arg(build.version, build.build));
    QCommandLineParser parser;
    parser.setApplicationDescription(QCoreApplication::translate(
        "BrindletApplication", "Brindlet: a panel that drops down from the top of the screen with your "
                               "files, notes, clipboard history, calendar and web pages."));
    parser.addHelpOption();
    parser.addVersionOption();
    // The options from here on are declared for the help text only; run() reads the real ones
    // through LaunchOptions::parse(). An option added there needs an entry here to be listed.
    parser.addOption(
        {QStringLiteral("wait-for-pid"),
         QCoreApplication::translate("BrindletApplication",
                                     "Start once the copy with this process id has ended (a restart)."),
         QStringLiteral("pid")});
    if (build.flavor == BuildFlavor::test) {
        parser.addOption(
            {QStringLiteral("test-mode"),
             QCoreApplication::translate("BrindletApplication", "Run with in-memory services.")});
        parser.addOption(
            {QStringLiteral("reset-data"),
             QCoreApplication::translate("BrindletApplication", "Start with an empty data folder.")});
        parser.addOption(
            {QStringLiteral("remote-control"),
             QCoreApplication::translate("BrindletApplication", "Answer a test program on a local socket.")});
    }
    if (build.flavor == BuildFlavor::new_)
        parser.addOption(
            {QStringLiteral("new-user"),
             QCoreApplication::translate("BrindletApplication", "Start as someone new to Brindlet.")});
    // parse() and not process(), which would print and end the process by itself. Its result is
    // not used, so an unknown option beside "--help" does not stop the answer. If both help and
    // version are asked for, the version wins.
    parser.parse(arguments);
    if (parser.isSet(QStringLiteral("version"))) {
        std::fprintf(stdout, "brindlet %s\n", qPrintable(QCoreApplication::applicationVersion()));
        return true;
    }
    std::fprintf(stdout, "%s", qPrintable(parser.helpText()));
    return true;
}

} // namespace

int BrindletApplication::run(int argc, char** argv, DistributionChannel channel,
                             AppController::MakeUpdateDriver updates, std::shared_ptr<PasteDriver> paste) {
    tuneAllocator();
    const BuildInfo build = BuildInfo::current(channel);
    if (answeredHelpOrVersion(argc, argv, build))
        return 0;
    // Comes before QApplication, because Qt chooses and connects to its display platform while
    // that object is constructed.
    if (const std::optional<QString> problem = DisplayPlatform::prepare()) {
        std::fprintf(stderr, "%s\n", qPrintable(*problem));
        return 2;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brindlet"));
    QApplication::setApplicationVersion(build.version);
    QGuiApplication::setDesktopFileName(build.bundleIdentifier);
    // A tray application: closing its last window does not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    // Before any window or menu exists, so that every text is made in the language.
    auto language = std::make_shared<AppLanguage>(AppLanguage::preferencesFolder(build.bundleIdentifier));
    language->install();

    // Read after QApplication is made: Qt has by then taken out the options it handles itself, so
    // they are not reported as unknown below.
    const LaunchOptions options =
        LaunchOptions::parse(QCoreApplication::arguments(), QCoreApplication::applicationPid())
            .allowedIn(build);
    // An unknown option is only reported; the start goes on without it.
    for (const QString& unknown : options.unknown)
        std::fprintf(stderr, "%s\n",
                     qPrintable(QCoreApplication::translate("BrindletApplication",
                                                            "brindlet: unknown option %1 ignored")
                                    .arg(unknown)));
    // Before the delegate, because services look up Dialogs::current() while they are put
    // together, as the login items of test mode do.
    Dialogs::install(Dialogs::make(options));

    AppDelegate::Environment environment;
    // Hands over the language installed above, so that AppPlatform::complete() finds it set and
    // makes no second one.
    environment.platform.language = language;
    AppDelegate delegate(build, options, std::move(updates), std::move(paste), std::move(environment));
    SignalQuit quitSignals;
    // Connected before install(), so that no quit signal is received without a listener. Being
    // declared after the delegate, quitSignals is also destroyed before it.
    QObject::connect(&quitSignals, &SignalQuit::received, &delegate, &AppDelegate::terminateWithoutAsking);
    quitSignals.install();
    delegate.applicationDidFinishLaunching();
    return QApplication::exec();
}

} // namespace brindlet
