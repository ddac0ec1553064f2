#include "season/app_state.h"
#include "season/constants.h"
#include "app/app_style.h"
#include "app/main_window.h"
#include "storage/program_files.h"
#include "widgets/qt_platform.h"
#include "app/window_openers.h"
#include "widgets/window_setup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* Usage =
    "Usage: kestrel [--season-dir DIR] [FILE]\n"
    "Runs an office NFL football pool over one season.\n"
    "\n"
    "FILE is a season file to open (KESTREL.INI, KES*.INI or another name); its\n"
    "folder is then the season folder.\n"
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
    // The style Qt chose (the platform's, or one the user asked for), with
    // less to make before the first frame.
    QApplication::setStyle(new kestrel::AppStyle(QApplication::style()->name()));
    // The window class (WM_CLASS "kestrel", "kestrel") the desktop entry's
    // StartupWMClass names.
    QApplication::setApplicationName(QStringLiteral("kestrel"));
    // Ties the windows to the installed desktop entry and its icon (Wayland app id).
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.kestrel_pool.Kestrel"));

    QCommandLineParser parser;
    const QCommandLineOption seasonDir(QStringLiteral("season-dir"), QStringLiteral("Folder of the season files."),
                                       QStringLiteral("DIR"));
    parser.addOption(seasonDir);
    if (!parser.parse(QApplication::arguments()) || parser.positionalArguments().size() > 1) {
        const QString why = parser.errorText().isEmpty() ? QStringLiteral("Unexpected argument.") : parser.errorText();
        std::fprintf(stderr, "kestrel: %s\n\n%s", qPrintable(why), Usage);
        return 2;
    }

    QString seasonFile;
    if (!parser.positionalArguments().isEmpty()) {
        seasonFile = QFileInfo(parser.positionalArguments().constFirst()).absoluteFilePath();
        QFile file(seasonFile);
        if (!QFileInfo(seasonFile).isFile() || !file.open(QIODevice::ReadOnly)) {
            const QString why = QFileInfo(seasonFile).isDir() ? QStringLiteral("it is a folder")
                                : !QFileInfo::exists(seasonFile) ? QStringLiteral("no such file")
                                                                 : file.errorString();
            std::fprintf(stderr, "kestrel: cannot open the season file %s: %s\n",
                         qPrintable(QDir::toNativeSeparators(seasonFile)), qPrintable(why));
            return 1;
        }
    }

    // Window places and the recent seasons, in $XDG_CONFIG_HOME/kestrel.
    kestrel::SetWindowMemoryFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                 + QStringLiteral("/kestrel/desktop.conf"));

    kestrel::AppState state;
    kestrel::QtPlatform platform;

    // No splash: the window shows the season in about the time a splash
    // would take to appear; what it does not show is read behind it.
    kestrel::frmKestrel mainWindow(state, platform);
    kestrel::RegisterWindows(mainWindow);
    // The guide is there for the first start's windows too.
    platform.setHelpFile(QDir(kestrel::HelpFolder(QApplication::applicationDirPath())).filePath(QStringLiteral("index.html")));
    kestrel::InstallHelpKey(platform);
    mainWindow.Startup(parser.value(seasonDir), QApplication::applicationDirPath(), nullptr, seasonFile);
    platform.setHelpFile(state.HelpFile);
    return app.exec();
}
