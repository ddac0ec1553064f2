#include "about_box.h"
#include "app_state.h"
#include "constants.h"
#include "main_window.h"
#include "qt_platform.h"
#include "window_openers.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* Usage =
    "Usage: kestrel [--season-dir DIR]\n"
    "Runs an office NFL football pool over one season.\n"
    "\n"
    "Options:\n"
    "  --season-dir DIR  use the season files in DIR (KESTREL.INI, archived KES*.INI)\n"
    "  --version         print the version and exit\n"
    "  --help            print this help and exit\n"
    "\n"
    "Without --season-dir, KESTREL.INI is looked for beside the program, then in\n"
    "the user's data folder; its INIPath key may point to another folder.\n";

} // namespace

int main(int argc, char* argv[])
{
    // Answered before any window system is needed.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", kestrel::ApplicationName, kestrel::ApplicationVersion);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(Usage, stdout);
            return 0;
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kestrel::ApplicationName));
    // Ties the windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.kestrel_pool.Kestrel"));

    QCommandLineParser parser;
    const QCommandLineOption seasonDir(QStringLiteral("season-dir"), QStringLiteral("Folder of the season files."),
                                       QStringLiteral("DIR"));
    parser.addOption(seasonDir);
    if (!parser.parse(QApplication::arguments()) || !parser.positionalArguments().isEmpty()) {
        const QString why = parser.errorText().isEmpty() ? QStringLiteral("Unexpected argument.") : parser.errorText();
        std::fprintf(stderr, "kestrel: %s\n\n%s", qPrintable(why), Usage);
        return 2;
    }

    kestrel::AppState state;
    kestrel::QtPlatform platform;

    kestrel::frmAbout splash(kestrel::frmAbout::Mode::Splash);
    splash.show();
    splash.repaint();
    QApplication::processEvents();

    kestrel::frmKestrel mainWindow(state, platform);
    kestrel::RegisterWindows(mainWindow);
    mainWindow.Startup(parser.value(seasonDir), QApplication::applicationDirPath(), &splash);
    platform.setHelpFile(state.HelpFile);
    return app.exec();
}
