#include "report_commands.h"

#include "report_output.h"
#include "season_keys.h"

namespace kestrel::cli {

QString ReportCommand::FullUsage() const
{
    return QStringLiteral("kestrel-cli [--season PATH] ") + usage_;
}

std::optional<QString> ReportCommand::Option(const QString& name)
{
    return TakeOption(args_, name, missingValue_);
}

bool ReportCommand::Flag(const QString& name)
{
    return TakeFlag(args_, name);
}

bool ReportCommand::ArgumentsTaken()
{
    if (missingValue_) {
        status_ = ExitUsage;
        return false;
    }
    if (!args_.isEmpty()) {
        status_ = RefuseLeftOver(name_, args_, FullUsage());
        return false;
    }
    return true;
}

std::optional<int> ReportCommand::Week(const std::optional<QString>& text)
{
    return WeekNumber(name_, text, FullUsage(), status_);
}

std::optional<StandingsPeriod> ReportCommand::Period(const std::optional<QString>& text)
{
    const std::optional<StandingsPeriod> period = PeriodNamed(text);
    if (!period)
        status_ = Usage(QStringLiteral("unknown period \"%1\"").arg(*text));
    return period;
}

bool ReportCommand::Load(const Context& ctx)
{
    std::optional<LoadedSeason> loaded = LoadSeasonFile(ctx, name_, sink_, status_);
    if (!loaded)
        return false;
    doc_ = std::move(loaded->doc);
    season_ = std::move(loaded->season);
    seasonName_ = std::move(loaded->name);
    return true;
}

bool ReportCommand::LoadForWeek(const Context& ctx, int week)
{
    return Load(ctx) && WeekInSeason(name_, week, season_, status_);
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
    QString document;
    {
        ReportOutput out = ReportOutput::ToText([&document](const QString& doc) { document = doc; }, season_.ConvertHalves);
        print(out);
    }
    return WriteDocument(document);
}

} // namespace kestrel::cli
