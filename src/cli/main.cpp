// kestrel-cli: the season file, its reports and its settings from a shell.
// The commands and their options are in command_table.cpp.

#include "command_line.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return kestrel::cli::RunCommandLine(app.arguments().mid(1), QCoreApplication::applicationDirPath());
}
