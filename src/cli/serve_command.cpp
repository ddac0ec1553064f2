// kestrel-cli serve: the pick page on the network until SIGINT or SIGTERM.

#include "cli/pick_page_commands.h"

#include "cli/report_commands.h"
#include "pickpage/pick_log.h"
#include "pickpage/pick_page.h"
#include "pickpage/pick_secrets.h"
#include "pickpage/pick_server.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace kestrel::cli {

namespace {

// SIGINT and SIGTERM blocked in every thread (the server's threads are
// started after, and inherit the mask), and read from a descriptor: no
// handler runs at a time it could do harm.
class StopSignals {
public:
    StopSignals()
    {
        sigemptyset(&set_);
        sigaddset(&set_, SIGINT);
        sigaddset(&set_, SIGTERM);
        blocked_ = ::pthread_sigmask(SIG_BLOCK, &set_, &old_) == 0;
        fd_ = blocked_ ? ::signalfd(-1, &set_, SFD_CLOEXEC) : -1;
        error_ = errno;
    }
    ~StopSignals()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    bool ok() const { return fd_ >= 0; }
    QString error() const { return QString::fromLocal8Bit(std::strerror(error_)); }
    // Before it is waited for: the signals act as before.
    void Release()
    {
        if (blocked_)
            ::pthread_sigmask(SIG_SETMASK, &old_, nullptr);
        blocked_ = false;
    }
    // The signal that came.
    int Wait()
    {
        signalfd_siginfo info{};
        for (;;) {
            const ssize_t n = ::read(fd_, &info, sizeof info);
            if (n == ssize_t(sizeof info))
                return int(info.ssi_signo);
            if (n < 0 && errno != EINTR)
                return 0;
        }
    }

private:
    sigset_t set_{}, old_{};
    bool blocked_ = false;
    int fd_ = -1;
    int error_ = 0;
};

} // namespace

int RunServeCommand(const Invocation& args, const Context& base)
{
    ReportCommand cmd(args);
    const std::optional<QString> season = cmd.Option(QStringLiteral("--season"));
    const std::optional<QString> listen = cmd.Option(QStringLiteral("--listen"));
    const std::optional<QString> cert = cmd.Option(QStringLiteral("--cert"));
    const std::optional<QString> key = cmd.Option(QStringLiteral("--key"));
    const bool insecure = cmd.Flag(QStringLiteral("--insecure-http"));
    const bool publish = cmd.Flag(QStringLiteral("--publish-site"));
    if (!cmd.ArgumentsTaken())
        return cmd.status();
    if (cert.has_value() != key.has_value())
        return cmd.Usage(QStringLiteral("--cert and --key go together"));

    const Context ctx = WithSeasonOption(base, season);
    if (!cmd.Load(ctx, SeasonPart::League))
        return cmd.status();
    const std::vector<int> named = NamedPlayers(cmd.PlayerNames());
    cmd.ReleaseDocument();
    const QString secretsPath = PickSecretsPath(ctx.seasonFile);
    // Every named player has a link before the first request.
    if (const SecretsResult r = UpdatePickSecrets(secretsPath, named); !r.secrets)
        return cmd.Fail(r.error, ExitFailed);

    StopSignals stopSignals;
    if (!stopSignals.ok()) {
        stopSignals.Release();
        return cmd.Fail(QStringLiteral("cannot wait for Ctrl+C: %1").arg(stopSignals.error()), ExitFailed);
    }
    PickPageOptions options;
    options.seasonPath = ctx.seasonFile;
    options.secretsPath = secretsPath;
    options.publishSite = publish;
    options.log = std::make_shared<PickLog>(DefaultPickLogPath());
    PickPage page(options);
    PickServer server;
    ServeOptions serve;
    if (listen)
        serve.listen = *listen;
    serve.certFile = cert.value_or(QString());
    serve.keyFile = key.value_or(QString());
    serve.insecureHttp = insecure;
    if (const QString why = server.Start(serve, page); !why.isEmpty()) {
        stopSignals.Release();
        return cmd.Fail(why, ExitFailed);
    }
    // pick-links prints links to where this server is.
    if (const SecretsResult r = UpdatePickSecrets(secretsPath, named, {}, server.BaseUrl()); !r.secrets) {
        server.Stop();
        stopSignals.Release();
        return cmd.Fail(r.error, ExitFailed);
    }

    QString said = QStringLiteral("Pick page at %1\n").arg(server.BaseUrl());
    if (!server.Fingerprint().isEmpty())
        said += QStringLiteral("Certificate SHA-256 fingerprint: %1\n").arg(server.Fingerprint());
    for (const QString& warning : server.Warnings())
        PrintError(QStringLiteral("kestrel-cli: serve: ") + warning);
    said += QStringLiteral("Press Ctrl+C to stop.\n");
    WriteDocument(said);
    // Said now, not when the program ends; told of at the end when it failed.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        server.Stop();
        return ExitFailed;
    }

    const int signal = stopSignals.Wait();
    const int waitError = errno;
    server.Stop();
    if (!signal)
        return cmd.Fail(QStringLiteral("stopped: cannot wait for Ctrl+C: %1")
                            .arg(QString::fromLocal8Bit(std::strerror(waitError))),
                        ExitFailed);
    PrintError(QStringLiteral("kestrel-cli: serve: stopped by SIG%1").arg(QString::fromLatin1(sigabbrev_np(signal))));
    return ExitOk;
}

} // namespace kestrel::cli
