#include "report_commands.h"

#include "report_output.h"
#include "season_keys.h"

namespace kestrel::cli {

QString ReportCommand::FullUsage() const
{
    return usage_;
}

bool ReportCommand::ArgumentsTaken()
{
    if (!args_.isEmpty()) {
        status_ = RefuseLeftOver(name_, args_.Arguments(), FullUsage());
        return false;
    }
    return true;
}

std::optional<int> ReportCommand::Week(const std::optional<QString>& text)
{
    return WeekNumber(name_, text, FullUsage(), status_);
}

std::optional<int> ReportCommand::StandingsWeek(const std::optional<QString>& weekText,
                                                const std::optional<QString>& periodText, StandingsPeriod& period)
{
    if (!ArgumentsTaken())
        return std::nullopt;
    const std::optional<int> week = Week(weekText);
    if (!week)
        return std::nullopt;
    const std::optional<StandingsPeriod> named = PeriodNamed(periodText);
    if (!named) {
        status_ = Usage(QStringLiteral("unknown period \"%1\"").arg(*periodText));
        return std::nullopt;
    }
    period = *named;
    return week;
}

bool ReportCommand::Load(const Context& ctx, SeasonPart part)
{
    std::optional<LoadedSeason> loaded = LoadSeasonFile(ctx, name_, sink_, status_, part);
    if (!loaded)
        return false;
    doc_ = std::move(loaded->doc);
    season_ = std::move(loaded->season);
    seasonName_ = std::move(loaded->name);
    return true;
}

bool ReportCommand::LoadForWeek(const Context& ctx, int week, SeasonPart part)
{
    return Load(ctx, part) && WeekInSeason(name_, week, season_, status_);
}

std::optional<int> ReportCommand::LoadWeekOnly(const Context& ctx, SeasonPart part)
{
    const std::optional<QString> weekText = Option(QStringLiteral("--week"));
    if (!ArgumentsTaken())
        return std::nullopt;
    const std::optional<int> week = Week(weekText);
    if (!week || !LoadForWeek(ctx, *week, part))
        return std::nullopt;
    return week;
}

int ReportCommand::Fail(const QString& text, int status) const
{
    Refuse(name_, text);
    return status;
}

int ReportCommand::Usage(const QString& text) const
{
    return Refuse(name_, text + QStringLiteral("\nusage: ") + FullUsage());
}

std::vector<QString> ReportCommand::PlayerNames() const
{
    return ReadPlayerNames(*doc_, season_.MaxPlayers);
}

int ReportCommand::Write(const std::function<void(ReportOutput&)>& print) const
{
    // The document goes out as it is finished, in pieces, so no whole UTF-8 copy of it is made.
    ReportOutput out = ReportOutput::ToText([](const QString& doc) { WriteDocumentPieces(doc); }, season_.ConvertHalves);
    print(out);
    return ExitOk;
}

} // namespace kestrel::cli
