#include "cli.h"

#include "app_state.h"
#include "loaders.h"
#include "teams.h"
#include "season_files.h"
#include "season_keys.h"
#include "settings_access.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

namespace kestrel::cli {

namespace {

// A small writer that keeps the keys in the order scripts read them in;
// arrays of numbers stay on one line. Output goes to stdout as it grows, so
// a season of any size is exported in little memory.
class JsonWriter {
public:
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }
    void key(const char* k)
    {
        separate();
        out_ += quoted(QString::fromLatin1(k)) + QStringLiteral(": ");
        afterKey_ = true;
    }
    void value(const QString& s) { scalar(quoted(s)); }
    void value(int n) { scalar(QString::number(n)); }
    void value(bool b) { scalar(b ? QStringLiteral("true") : QStringLiteral("false")); }
    template <typename Range>
    void numbers(const Range& r, int first, int last)
    {
        separate();
        QString line = QStringLiteral("[");
        for (int i = first; i <= last; ++i) {
            if (i > first)
                line += QStringLiteral(", ");
            line += QString::number(static_cast<int>(r[static_cast<std::size_t>(i)]));
        }
        out_ += line + QLatin1Char(']');
        afterKey_ = false;
        counts_.back()++;
    }
    void flags(const GameFlags& f, int maxGames)
    {
        separate();
        QString line = QStringLiteral("[");
        for (int g = FirstGame; g <= maxGames; ++g)
            line += (g > FirstGame ? QStringLiteral(", ") : QString()) + (f[static_cast<std::size_t>(g)] ? QStringLiteral("true") : QStringLiteral("false"));
        out_ += line + QLatin1Char(']');
        afterKey_ = false;
        counts_.back()++;
    }
    void finish()
    {
        out_ += QLatin1Char('\n');
        flush();
    }

private:
    static QString quoted(const QString& s)
    {
        // QJsonDocument does the escaping; strip the array brackets around it.
        const QByteArray a = QJsonDocument(QJsonArray{QJsonValue(s)}).toJson(QJsonDocument::Compact);
        return QString::fromUtf8(a.mid(1, a.size() - 2));
    }
    void flush()
    {
        PrintOut(out_);
        out_.clear();
    }
    void separate()
    {
        if (out_.size() > 65536)
            flush();
        if (afterKey_)
            return;
        if (!counts_.empty()) {
            if (counts_.back() > 0)
                out_ += QLatin1Char(',');
            out_ += QLatin1Char('\n') + QString(static_cast<qsizetype>(2 * counts_.size()), QLatin1Char(' '));
        }
    }
    void scalar(const QString& s)
    {
        separate();
        out_ += s;
        afterKey_ = false;
        counts_.back()++;
    }
    void open(char c)
    {
        separate();
        out_ += QLatin1Char(c);
        afterKey_ = false;
        if (!counts_.empty())
            counts_.back()++;
        counts_.push_back(0);
    }
    void close(char c)
    {
        const bool empty = counts_.back() == 0;
        counts_.pop_back();
        if (!empty)
            out_ += QLatin1Char('\n') + QString(static_cast<qsizetype>(2 * counts_.size()), QLatin1Char(' '));
        out_ += QLatin1Char(c);
    }

    QString out_;
    std::vector<int> counts_;
    bool afterKey_ = false;
};

} // namespace

int RunExportCommand(const Invocation&, const Context& ctx)
{
    int status = ExitOk;
    const auto doc = ReadSeasonFile(ctx, QStringLiteral("export"), status);
    if (!doc)
        return status;
    // Everything but the picks, which are streamed player by player below.
    Season s;
    StderrSink sink;
    LoadSettings(s, *doc, true);
    LoadTeams(s, *doc, sink);
    LoadSchedule(s, *doc);
    LoadSpread(s, *doc);
    LoadResults(s, *doc);
    const int currentWeek = StoredCurrentWeek(s, *doc);

    JsonWriter j;
    j.beginObject();
    j.key("seasonName");
    j.value(SeasonName(ctx.seasonFile, ctx.defaultIniFile, sink));
    j.key("settings");
    j.beginObject();
    // Only a season of the modern league names its league; a 30-team export keeps its shape.
    if (s.League.Modern()) {
        j.key("Teams"); j.value(s.League.Teams);
    }
    j.key("MaxPlayers"); j.value(s.MaxPlayers);
    j.key("MaxWeeks"); j.value(s.MaxWeeks);
    j.key("LastRegularWeek"); j.value(s.LastRegularWeek);
    j.key("CurrentWeek"); j.value(currentWeek);
    j.key("PoolSort"); j.value(s.PoolSort);
    j.key("TieBreak"); j.value(s.TieBreak);
    j.key("TieBust"); j.value(s.TieBust);
    j.key("IgnoreSpread"); j.value(s.IgnoreSpread);
    j.key("SpreadEntry"); j.value(s.SpreadEntry);
    j.key("ConvertHalves"); j.value(s.ConvertHalves);
    j.endObject();

    j.key("teams");
    j.beginArray();
    for (int t = NoTeam + 1; t <= s.League.LastTeam; ++t) {
        j.beginObject();
        j.key("team"); j.value(t);
        j.key("location"); j.value(s.TeamLocation[t]);
        j.key("shortName"); j.value(s.TeamShortName[t]);
        j.key("helmet"); j.value(s.TeamHelmet[t]);
        j.endObject();
    }
    j.endArray();

    j.key("divisions");
    j.beginArray();
    for (int d = FirstDivision; d <= s.League.LastDivision; ++d)
        j.numbers(s.DivisionSlots[static_cast<std::size_t>(d)], FirstPosition, s.League.LastPosition);
    j.endArray();

    j.key("weeks");
    j.beginArray();
    for (int w = FirstWeek; w <= s.MaxWeeks; ++w) {
        const auto wi = static_cast<std::size_t>(w);
        j.beginObject();
        j.key("week"); j.value(w);
        j.key("schedule"); j.numbers(s.Schedule[wi], FirstSlot, s.League.LastSlot);
        j.key("scores"); j.numbers(s.Scores[wi], FirstSlot, s.League.LastSlot);
        j.key("spread"); j.numbers(s.Spread[wi], FirstSlot, s.League.LastSlot);
        j.key("overtime"); j.flags(s.Overtime[wi], s.League.MaxGames);
        j.endObject();
    }
    j.endArray();

    j.key("players");
    j.beginArray();
    PlayerPicksReader reader(*doc, s.MaxWeeks, s.League);
    std::vector<PickRow> picks;
    std::vector<ConfidenceRow> confidence;
    int missingGameSlots = 0;
    for (int p = FirstPlayer; p <= s.MaxPlayers; ++p) {
        if (!reader.Read(p, picks, confidence, missingGameSlots))
            continue;
        const QString name = ReadIniString(*doc, PlayerSection(p), QLatin1String(PlayerNameKey), QString());
        if (name.isEmpty())
            continue;
        j.beginObject();
        j.key("player"); j.value(p);
        j.key("name"); j.value(name);
        j.key("picks");
        j.beginArray();
        for (int w = FirstWeek; w <= s.MaxWeeks; ++w)
            j.numbers(picks[static_cast<std::size_t>(w)], FirstGame, s.League.MaxGames);
        j.endArray();
        j.key("tieBreak");
        std::vector<int> guesses(static_cast<std::size_t>(s.MaxWeeks + 1));
        for (int w = FirstWeek; w <= s.MaxWeeks; ++w)
            guesses[static_cast<std::size_t>(w)] = picks[static_cast<std::size_t>(w)][s.League.TieBreakIndex];
        j.numbers(guesses, FirstWeek, s.MaxWeeks);
        j.key("confidence");
        j.beginArray();
        for (int w = FirstWeek; w <= s.MaxWeeks; ++w)
            j.numbers(confidence[static_cast<std::size_t>(w)], FirstGame, s.League.MaxGames);
        j.endArray();
        j.endObject();
    }
    j.endArray();
    j.key("missingGameSlots");
    j.value(missingGameSlots);
    j.endObject();
    j.finish();
    return ExitOk;
}

} // namespace kestrel::cli
