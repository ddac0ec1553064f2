// kestrel-cli-docs: writes the man pages' scdoc source and the bash
// completion from the command table, at build time.
//   kestrel-cli-docs man TEMPLATE OUT
//   kestrel-cli-docs bash-completion OUT

#include "cli/command_docs.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString text;
    if (args.size() == 3 && args[0] == QLatin1String("man")) {
        QFile in(args[1]);
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "kestrel-cli-docs: %s: %s\n", qPrintable(args[1]), qPrintable(in.errorString()));
            return 1;
        }
        text = kestrel::cli::FillManPage(QString::fromUtf8(in.readAll()));
    } else if (args.size() == 2 && args[0] == QLatin1String("bash-completion")) {
        text = kestrel::cli::BashCompletion();
    } else {
        std::fputs("usage: kestrel-cli-docs man TEMPLATE OUT | bash-completion OUT\n", stderr);
        return 2;
    }
    QSaveFile out(args.last());
    const QByteArray bytes = text.toUtf8();
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        std::fprintf(stderr, "kestrel-cli-docs: %s: %s\n", qPrintable(args.last()), qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
