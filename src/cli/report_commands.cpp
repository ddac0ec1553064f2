/*
 * Carries a report command from its arguments to its output. Steps that can refuse print the
 * reason, store the exit status in status_ and return false or nullopt, so the caller just returns
 * status(). Loading fills the season, document and name together, and the later steps read from
 * them. Write picks the output form and hands the caller's print function a ReportOutput suited to
 * it.
 */
#include "cli/report_commands.h"

#include "print/report_output.h"
#include "season/season_keys.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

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
    // The order fixes which refusal the user sees when several apply: left-over arguments, then
    // the week, then the period.
    if (!ArgumentsTaken())
        return std::nullopt;
    const std::optional<int> week = Week(weekText);
    if (!week)
        return std::nullopt;
    const std::optional<StandingsPeriod> named = PeriodNamed(periodText);
    if (!named) {
        // Reading *periodText relies on PeriodNamed accepting an absent period, so that only a
        // given text can end up here.
        status_ = Usage(QStringLiteral("unknown period \"%1\"").arg(*periodText));
        return std::nullopt;
    }
    // The caller's period is written only on success; after a refusal it keeps its old value.
    period = *named;
    return week;
}

bool ReportCommand::Load(const Context& ctx, SeasonPart part)
{
    std::optional<LoadedSeason> loaded = LoadSeasonFile(ctx, name_, sink_, status_, part);
    if (!loaded)
        return false;
    // The members change only once the load has succeeded, so a failed load leaves them as they
    // were.
    doc_ = std::move(loaded->doc);
    season_ = std::move(loaded->season);
    seasonName_ = std::move(loaded->name);
    return true;
}

bool ReportCommand::LoadForWeek(const Context& ctx, int week, SeasonPart part)
{
    // Load must come first: the week is checked against the season_ it has just filled.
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
    // Only prints and returns: status_ is not touched, so a step that reports through status()
    // must assign the result itself.
    Refuse(name_, text);
    return status;
}

int ReportCommand::Usage(const QString& text) const
{
    return Refuse(name_, text + QStringLiteral("\nusage: ") + FullUsage());
}

std::vector<QString> ReportCommand::PlayerNames() const
{
    // Needs a loaded document, so call it after Load and before ReleaseDocument, which leaves doc_
    // null.
    return ReadPlayerNames(*doc_, season_.MaxPlayers);
}

std::optional<ReportFormat> ReportCommand::Format()
{
    const QString name = Option(QStringLiteral("--format")).value_or(QStringLiteral("text"));
    const std::optional<ReportFormat> format = ReportFormatNamed(name);
    const OptionEntry* option = args_.command().option(QStringLiteral("--format"));
    // A known format is still refused when the command's own table entry does not list it. A
    // command without a --format entry has no such list to pass.
    if (!format || (option && !option->choices.contains(name))) {
        status_ = Usage(QStringLiteral("unknown format \"%1\"").arg(name));
        return std::nullopt;
    }
    // A terminal shows a PDF's bytes as noise and can be left in a bad state.
    if (*format == ReportFormat::Pdf && OutputIsTerminal()) {
        status_ = Fail(QStringLiteral("a PDF is not written to a terminal; give --output FILE, or redirect"));
        return std::nullopt;
    }
    return format;
}

int ReportCommand::Write(const std::function<void(ReportOutput&)>& print)
{
    // The format is worked out here even if the caller has already asked for it, so Write can be
    // called without a prior Format().
    const std::optional<ReportFormat> format = Format();
    if (!format)
        return status_;
    switch (*format) {
    case ReportFormat::Text: {
        // The document goes out as it is finished, in pieces, so no whole UTF-8 copy of it is made.
        ReportOutput out = ReportOutput::ToText([](const QString& doc) { WriteDocumentPieces(doc); }, season_.ConvertHalves);
        print(out);
        return ExitOk;
    }
    case ReportFormat::Pdf: {
        // The printer code writes a file; it is passed on whole once finished.
        QTemporaryDir dir;
        if (!dir.isValid())
            return Fail(QStringLiteral("no temporary folder for the PDF: ") + dir.errorString(), ExitFailed);
        const QString path = dir.filePath(QStringLiteral("report.pdf"));
        {
            // The inner block destroys the output before the file is opened for reading below.
            ReportOutput out = ReportOutput::ToPdfFile(path, name_);
            print(out);
            if (out.failed())
                return Fail(out.error(), ExitFailed);
        }
        QFile pdf(path);
        if (!pdf.open(QIODevice::ReadOnly))
            return Fail(QStringLiteral("the PDF could not be read back: ") + pdf.errorString(), ExitFailed);
        WriteOut(pdf.readAll());
        return ExitOk;
    }
    case ReportFormat::Html:
    case ReportFormat::Csv: {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        ReportOutput out = ReportOutput::ToFormDevice(*format, buffer);
        print(out);
        // Nothing has reached stdout yet, so a failed form leaves no partial document there.
        if (out.failed())
            return Fail(out.error(), ExitFailed);
        WriteOut(buffer.data());
        return ExitOk;
    }
    }
    return ExitFailed;
}

} // namespace kestrel::cli
