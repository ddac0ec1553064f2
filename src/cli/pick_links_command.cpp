// kestrel-cli pick-links: each player's personal link, for scripts and mail
// merges.

#include "cli/pick_page_commands.h"

#include "cli/report_commands.h"
#include "pickpage/pick_secrets.h"
#include "season/season_files.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace kestrel::cli {

namespace {

// Where a link points when no server of this season has said.
const QString DefaultBaseUrl = QStringLiteral("http://127.0.0.1:8080");

// Strict parsing demands http or https and a host, while a port or path may stay. A host and port
// alone fail, because the text before the colon is read as the scheme. A bare trailing question
// mark already counts as a query and is refused.
bool IsBaseUrl(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
           && !url.host().isEmpty() && !url.hasQuery() && !url.hasFragment() && url.userInfo().isEmpty()
           && !text.contains(QRegularExpression(QStringLiteral("\\s")));
}

} // namespace

// Changes both file paths together, so the default ini comes from the named season's own folder.
// The rest of the context is kept, and without the option it is returned as it came.
Context WithSeasonOption(const Context& ctx, const std::optional<QString>& season)
{
    if (!season)
        return ctx;
    Context named = ctx;
    const QFileInfo info(*season);
    named.seasonFile = info.absoluteFilePath();
    named.defaultIniFile = info.fileName().compare(QLatin1String(DefaultIniName), Qt::CaseInsensitive) == 0
        ? named.seasonFile
        : info.absoluteDir().filePath(QLatin1String(DefaultIniName));
    return named;
}

// The index is the player's number and slot 0 is skipped: the names "", "Ann", "", "Bob" give 1
// and 3.
std::vector<int> NamedPlayers(const std::vector<QString>& names)
{
    std::vector<int> named;
    for (std::size_t p = 1; p < names.size(); ++p)
        if (!names[p].isEmpty())
            named.push_back(int(p));
    return named;
}

int RunPickLinksCommand(const Invocation& args, const Context& base)
{
    ReportCommand cmd(args);
    const std::optional<QString> season = cmd.Option(QStringLiteral("--season"));
    const std::optional<QString> playerText = cmd.Option(QStringLiteral("--player"));
    const std::optional<QString> url = cmd.Option(QStringLiteral("--url"));
    const bool regenerate = cmd.Flag(QStringLiteral("--regenerate"));
    if (!cmd.ArgumentsTaken())
        return cmd.status();
    std::optional<int> player;
    if (playerText) {
        bool ok = false;
        player = playerText->toInt(&ok);
        if (!ok || *player < 1)
            return cmd.Usage(QStringLiteral("--player needs a player's number, not \"%1\"").arg(*playerText));
    }
    if (url && !IsBaseUrl(*url))
        return cmd.Usage(QStringLiteral("--url needs an address such as https://192.168.1.20:8443, not \"%1\"").arg(*url));

    // The secrets path below is made from this context, so the links belong to the season named
    // with --season.
    const Context ctx = WithSeasonOption(base, season);
    if (!cmd.Load(ctx, SeasonPart::League))
        return cmd.status();
    const std::vector<QString> names = cmd.PlayerNames();
    const std::vector<int> named = NamedPlayers(names);
    // The bounds test must come first, as it guards the lookup of the name. The cast is sound
    // because numbers below 1 were refused above.
    if (player && (std::size_t(*player) >= names.size() || names[std::size_t(*player)].isEmpty()))
        return cmd.Fail(QStringLiteral("the season has no player %1").arg(*player));
    std::vector<int> fresh;
    // With --player 3 only player 3 gets a new link; without it every named player does. An empty
    // list replaces none.
    if (regenerate)
        fresh = player ? std::vector<int>{*player} : named;

    const QString path = PickSecretsPath(ctx.seasonFile);
    SecretsResult r = ReadPickSecrets(path);
    if (!r.secrets)
        return cmd.Fail(r.error, ExitFailed);
    // Written only when a player lacks a link or one is made anew.
    const bool missing = std::any_of(named.begin(), named.end(),
                                     [&](int p) { return r.secrets->byPlayer.count(p) == 0; });
    if (missing || !fresh.empty()) {
        // The whole named list is passed even with --player, so a link lacking for another player
        // is enough to bring about this update. The result replaces r, and the lines below work
        // from the updated links.
        r = UpdatePickSecrets(path, named, fresh);
        if (!r.secrets)
            return cmd.Fail(r.error, ExitFailed);
    }

    // An address given with --url wins over the stored one, and the fixed default comes last. It
    // shapes the printed links only, as the update above is not given it.
    const QString baseUrl = url ? *url : !r.secrets->baseUrl.isEmpty() ? r.secrets->baseUrl : DefaultBaseUrl;
    QString lines;
    for (int p : player ? std::vector<int>{*player} : named) {
        const auto secret = r.secrets->byPlayer.find(p);
        // The lines are gathered first, so a failure here writes no partial list.
        if (secret == r.secrets->byPlayer.end())
            return cmd.Fail(QStringLiteral("%1 holds no link for player %2").arg(path).arg(p), ExitFailed);
        // A tab in a name would shift the columns.
        QString name = names[std::size_t(p)];
        name.replace(u'\t', u' ');
        // Name and link go in through one arg call, so a percent sign in the name cannot be taken
        // for a placeholder.
        lines += QStringLiteral("%1\t%2\t%3\n").arg(p).arg(name, PlayerLink(baseUrl, secret->second));
    }
    return WriteDocument(lines);
}

} // namespace kestrel::cli
