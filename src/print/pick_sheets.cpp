/*
 * Prepares and prints the weekly pick sheets. ReadPickSheetJob settles which sheets are wanted and
 * reads the comment and tear-off setting, and PrintPickSheets then lays out each sheet from the
 * job and the season. A sheet has its heading, the games, the tie-break game, a wrapped note and,
 * if asked for, a tear-off strip that repeats the games in fixed-width text. The strip is
 * collected while the games are printed, so both list them in the same order.
 */
#include "print/pick_sheets.h"

#include "print/qr_code.h"
#include "print/report_output.h"
#include "season/season_keys.h"
#include "season/settings_access.h"
#include "season/spread_text.h"
#include "season/teams.h"

#include <algorithm>

namespace kestrel {

namespace {

constexpr int MainSize = 26;
constexpr int SmallSize = 17;
// Lower the small texts within a line of main-size text, in twips.
constexpr int SpreadDrop = 50;
constexpr int AtDrop = 150;
constexpr int NoteWidth = 65;
// Four pieces of 19 characters from TearOffPiece fill one line of the strip, and four such lines
// hold 16 games. Change the piece's length and this width together, or games will be split across
// lines.
constexpr int TearOffWidth = 76;
constexpr int TearOffLines = 4;
// The link under the player's name stays clear of its code at the right.
constexpr int LinkSize = 9;
// The code stands beside the sheet's three heading lines: squares of 1.5
// points (a phone reads them from a hand's length), smaller for a long link.
constexpr int QrSideTwips = 30;
// Limits the code's height. 1110 / 30 is 37, so up to 37 rows keep the full square size, while 45
// rows get squares of 1110 / 45 = 24 twips.
constexpr int QrHeightTwips = 1110;

QString ShortName(const Season& s, int team)
{
    // A team number out of range gives three blanks instead of an index outside the table, which
    // keeps the tear-off columns in place.
    return team > NoTeam && team <= s.League.LastTeam ? s.TeamShortName[team] : QStringLiteral("   ");
}

// Prints a small text lower on the current line, then restores height and type size so that the
// line can go on. Pass the size the caller is printing in as mainSize, since that is what is set
// afterwards.
void Dropped(ReportOutput& out, int drop, const QString& text, int mainSize)
{
    out.MoveDown(drop);
    out.SetFontSize(SmallSize);
    out.PrintText(0, text);
    out.SetFontSize(mainSize);
    out.MoveDown(-drop);
}

} // namespace

QString DefaultPickSheetComment()
{
    return QStringLiteral("Note: Visitors are shown first, Underdogs are given '+' points.");
}

QString NoPlayersForSheetsMessage()
{
    return QStringLiteral("Unable to personalize Pick Sheets when there are no Players in the Pool!");
}

PickSheetJob ReadPickSheetJob(const Season& s, const IniFile& doc, int week, int copies)
{
    PickSheetJob job;
    job.Week = week;
    if (copies == 0) {
        const std::vector<QString> names = ReadPlayerNames(doc, s.MaxPlayers);
        for (int p = FirstPlayer; p < static_cast<int>(names.size()); ++p)
            if (!names[p].isEmpty()) {
                // Both lists grow together, so a sheet's index is not the player number: if only
                // players 2 and 5 have names, sheet 0 is for player 2 and sheet 1 for player 5.
                job.SheetNames.push_back(names[p]);
                job.SheetPlayers.push_back(p);
            }
    } else {
        // A negative count is treated as zero and gives a job without sheets.
        job.SheetNames.assign(static_cast<std::size_t>(std::max(copies, 0)), QString());
        job.SheetPlayers.assign(job.SheetNames.size(), 0);
    }
    job.Comment = ReadIniString(doc, QLatin1String(GeneralSection), QLatin1String(CommentKey), DefaultPickSheetComment());
    job.Tearoff = ReadFileSettings(doc).Tearoff;
    return job;
}

PickSheetJob ReadPickSheetJob(const Season& s, const QString& iniFile, int week, int copies)
{
    return ReadPickSheetJob(s, *CachedIniFile(iniFile), week, copies);
}

QStringList WrapPickSheetNote(const QString& text)
{
    QStringList pieces;
    QString rest = text;
    // A note that fits is printed whole; a longer one is cut after the last
    // blank within the width, or at the width when it has none.
    while (rest.size() > NoteWidth) {
        // The blank stays at the end of its piece, so the pieces joined together give the text
        // back. If the last blank among the first 65 characters is the 61st, a note of 70 is cut
        // into 61 and 9.
        int k = NoteWidth;
        while (k >= 1 && rest[k - 1] != u' ')
            --k;
        // Without this, a word longer than the width would give an empty piece and the loop would
        // never end.
        if (k == 0)
            k = NoteWidth;
        pieces << rest.left(k);
        rest = rest.mid(k);
    }
    // An empty note still yields one empty piece, so the sheet keeps a line for it.
    if (!rest.isEmpty() || pieces.isEmpty())
        pieces << rest;
    return pieces;
}

QString TearOffPiece(const Season& s, int week, int game)
{
    const auto [v, h] = GameSlots(game);
    // The visitor is padded on the left and the home team on the right, so both short names stand
    // next to the "@". 8 + 1 + 8 and two blanks make 19; padding does not shorten a longer text.
    const QString visitor = (SpreadText(s, week, v) + u' ' + ShortName(s, s.Schedule[week][v])).rightJustified(8, u' ');
    const QString home = (ShortName(s, s.Schedule[week][h]) + u' ' + SpreadText(s, week, h)).leftJustified(8, u' ');
    return visitor + u'@' + home + QStringLiteral("  ");
}

void PrintPickSheets(ReportOutput& out, const Season& s, const PickSheetJob& job)
{
    const int w = job.Week;
    // Guards every use of the week as an index into Schedule. For a week outside it the sheet is
    // still printed, with headings but no games.
    const bool weekExists = w >= FirstWeek && w < static_cast<int>(s.Schedule.size());
    const bool confidence = s.PoolSort == PoolSortConfidence;
    const QString confidenceBlank = confidence ? QStringLiteral("__") : QStringLiteral("  ");
    const int maxGames = s.League.MaxGames;
    const int mainSize = MainSize;
    out.SetFontName(QStringLiteral("Arial"));

    for (std::size_t sheet = 0; sheet < job.SheetNames.size(); ++sheet) {
        const QString& name = job.SheetNames[sheet];
        const QString link = sheet < job.SheetLinks.size() ? job.SheetLinks[sheet] : QString();
        // The strip of the previous sheet leaves Courier New set, so the font is chosen anew for
        // each sheet.
        out.SetFontName(QStringLiteral("Arial"));
        out.SetFontSize(SmallSize);
        out.SetEmphasis(false);
        if (!link.isEmpty()) {
            // No modules means no code is drawn, which also avoids dividing by zero below; the
            // link is still printed in words.
            const QStringList modules = QrModules(link);
            if (!modules.isEmpty())
                out.FillSquaresAtRight(std::min<int>(QrSideTwips, QrHeightTwips / static_cast<int>(modules.size())),
                                       modules);
        }
        out.PrintLine(2, QStringLiteral("Pick Sheet for ") + (name.isEmpty() ? QString(16, u'_') : name));
        if (link.isEmpty()) {
            out.PrintLine(0, QString());
        } else {
            // Where the name's line begins, in the smaller type.
            out.PrintText(2, QString());
            out.SetFontSize(LinkSize);
            out.PrintLine(0, link);
        }
        out.SetFontSize(mainSize);
        out.SetEmphasis(true);
        out.PrintLine(9, QStringLiteral("NFL Schedule Week ") + QString::number(w));
        out.SetEmphasis(false);
        out.SetFontSize(mainSize);

        int gameCount = 0;
        QString tearOff;
        // Prints one game and also adds it to the count and the strip, so the ordinary games and
        // the tie-break game must both go through here.
        auto gameLine = [&](int g) {
            const auto [v, h] = GameSlots(g);
            ++gameCount;
            tearOff += TearOffPiece(s, w, g);
            out.PrintText(2, TeamName(s, s.Schedule[w][v]));
            Dropped(out, SpreadDrop, SpreadText(s, w, v), mainSize);
            // The empty text moves to column 22 while the main size is still set; Dropped then
            // prints from that point in the smaller type.
            out.PrintText(22, QString());
            Dropped(out, AtDrop, QStringLiteral("@ "), mainSize);
            out.PrintText(24, TeamName(s, s.Schedule[w][h]));
            Dropped(out, SpreadDrop, SpreadText(s, w, h), mainSize);
            out.PrintText(43, confidenceBlank);
            out.PrintLine(0, QString());
        };
        // Stops short of slot maxGames, which is kept for the tie-break game and printed under its
        // own heading further down.
        for (int g = FirstGame; g < maxGames; ++g)
            if (weekExists && IsScheduled(s, w, g))
                gameLine(g);

        out.SetFontSize(mainSize);
        out.SetEmphasis(true);
        if (w > s.LastRegularWeek)
            out.PrintLine(10, QStringLiteral("Tie Break Football"));
        else
        {
            const QString heading = TieBreakGameHeading(s, w);
            out.PrintLine(TieBreakHeadingColumn(heading), heading);
        }
        out.SetEmphasis(false);
        if (weekExists && IsScheduled(s, w, maxGames))
            gameLine(maxGames);
        if (s.TieBreak == TieBreakTotalPoints)
            out.PrintLine(10, QStringLiteral("total points = ____"));
        else
            out.PrintLine(9, QStringLiteral("winning margin = ____"));

        out.SetFontSize(SmallSize);
        out.SetEmphasis(false);
        out.PrintLine(0, QString());
        // gameCount includes the tie-break game: 13 games above and that one give a maximum of 14.
        // The sentence is joined to the comment before wrapping, so it uses up part of the first
        // line.
        const QString note = confidence ? QStringLiteral("Max confidence this week is ") + QString::number(gameCount)
                                              + QStringLiteral(". ") + job.Comment
                                        : job.Comment;
        for (const QString& piece : WrapPickSheetNote(note))
            out.PrintLine(2, piece);

        if (job.Tearoff) {
            out.SetFontName(QStringLiteral("Courier New"));
            out.SetFontSize(16);
            out.PrintLine(0, QString());
            out.PrintLine(2, QString(24, u'-') + QStringLiteral("Week ") + QString::number(w) + QString(24, u'-'));
            out.SetFontSize(12);
            // The number of lines is fixed. With 13 games the strip has 247 characters, so three
            // lines are full and the fourth holds one game; with fewer games the later lines are
            // blank.
            for (int k = 0; k < TearOffLines; ++k)
                out.PrintLine(0, tearOff.mid(TearOffWidth * k, TearOffWidth));
        }
        out.NewPage();
    }
    out.EndDocument();
}

} // namespace kestrel
