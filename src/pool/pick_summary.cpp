/*
 * Lays out a week's picks as fixed-width text: six header rows, then one or two rows for each
 * player shown. A pass over the games makes the team and spread cells, and a pass over the players
 * copies those cells into their rows while counting the picks. The player count and the percentage
 * row are finished last, since they need the totals. Columns line up only because the name field
 * is NameWidth wide and each game takes PickCellWidth characters in every row.
 */
#include "pool/pick_summary.h"

#include <algorithm>

namespace kestrel {

namespace {

const QString BlankCell(PickCellWidth, u' ');

// Gives exactly three characters, padded or cut, so that one leading space makes a full cell: "GB"
// becomes "GB " and then " GB ".
QString ShortName(const Season& s, int team)
{
    if (team <= NoTeam || team > s.League.LastTeam)
        return QStringLiteral("   ");
    return s.TeamShortName[team].leftJustified(3, u' ', true);
}

// Right-aligned in the width, longer numbers shown whole.
QString RightAligned(int value, int width)
{
    return QString::number(value).rightJustified(width, u' ');
}

// Writes value right-aligned into the width ending at end, without allocating.
void WriteRightAligned(QString& row, qsizetype end, int value, int width)
{
    const bool negative = value < 0;
    // Negating as unsigned also works for the smallest int, whose positive value an int cannot
    // hold.
    unsigned magnitude = negative ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    qsizetype at = end;
    // The digits are written from the right: 12 in a cell ending at 22 puts "2" at 21 and "1" at
    // 20. Testing at the end of the loop lets zero write its one digit.
    do {
        row[--at] = QChar(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && at > end - width);
    if (magnitude != 0) {
        // Wider than its cell: shown whole, as a format pattern does.
        row.replace(end - width, width, RightAligned(value, width));
        return;
    }
    if (negative && at > end - width)
        row[--at] = u'-';
}

// Writes text over the start of row without making it longer.
void Overwrite(QString& row, const QString& text)
{
    for (qsizetype i = 0; i < text.size() && i < row.size(); ++i)
        row[i] = text[i];
}

} // namespace

// Spreads of 0 for the visitor and 35 for the home side give "+03.5", which becomes "+ 3½ " and is
// cut into the cells "  + " and "  3½". A difference of -70 gives "  - " and "  7 ".
SpreadCells PickSummarySpreadCells(int visitorSpread, int homeSpread)
{
    // The difference in tenths as sign, two whole digits, point, tenth;
    // blank when even.
    const int d = homeSpread - visitorSpread;
    QString text;
    if (d != 0) {
        const int magnitude = d < 0 ? -d : d;
        text = QString(d < 0 ? u'-' : u'+') + QString::number(magnitude / 10).rightJustified(2, u'0') + u'.'
               + QString::number(magnitude % 10);
    }
    // An even game becomes five spaces here, so the indexing below has characters to read and both
    // cells come out blank.
    text = text.leftJustified(5, u' ', true);
    if (text[1] == u'0')
        text[1] = u' ';
    // Halves show as "½"; any other tenths are dropped.
    if (text[4] == u'5') {
        text[3] = QChar(0x00BD);
        text[4] = u' ';
    } else {
        text[3] = u' ';
        text[4] = u' ';
    }
    return {QStringLiteral("  ") + text[0] + u' ', u' ' + text.mid(1, 3)};
}

PickSummary BuildPickSummary(const Season& s, const std::vector<QString>& names, int week, PickFilter filter,
                             bool showConfidence)
{
    PickSummary m;
    std::array<int, MostGames + 1> pickCount{};
    std::array<int, MostGames + 1> visitorPickCount{};
    std::array<bool, MostGames + 1> scheduled{};
    std::array<QString, MostGames + 1> visitorCell;
    std::array<QString, MostGames + 1> homeCell;
    const bool weekExists = week >= FirstWeek && week < static_cast<int>(s.Schedule.size());

    for (QString& row : m.Header)
        row = QString(NameWidth, u' ');
    for (int g = FirstGame; g <= s.League.MaxGames; ++g) {
        const auto [v, h] = GameSlots(g);
        const int visitor = weekExists ? s.Schedule[week][v] : NoTeam;
        const int home = weekExists ? s.Schedule[week][h] : NoTeam;
        // A game without both teams is left blank everywhere and counts for nothing.
        scheduled[g] = GameScheduled(visitor, home);
        if (!scheduled[g]) {
            visitorCell[g] = homeCell[g] = BlankCell;
            // Row 0 is left out because it is written whole once the picks are counted.
            for (int r = 1; r < PickHeaderRows; ++r)
                m.Header[r] += BlankCell;
            continue;
        }
        // Visitors are in lower case and home teams in upper case, so a player's row shows which
        // side was picked without a further mark.
        visitorCell[g] = u' ' + ShortName(s, visitor).toLower();
        homeCell[g] = u' ' + ShortName(s, home).toUpper();
        m.Header[1] += visitorCell[g];
        m.Header[2] += ShortName(s, visitor) == QStringLiteral("   ") ? BlankCell : QStringLiteral("  @ ");
        m.Header[3] += homeCell[g];
        const SpreadCells spread = PickSummarySpreadCells(s.Spread[week][v], s.Spread[week][h]);
        m.Header[4] += spread.Sign;
        m.Header[5] += spread.Points;
    }
    // The labels replace the start of the blank name field instead of being added, so the cells
    // behind them keep their columns.
    Overwrite(m.Header[1], QStringLiteral("          visitor   "));
    Overwrite(m.Header[3], QStringLiteral("             HOME   "));
    m.Header[5] += QStringLiteral(" T/B");

    // Entry 0 of names is no player, hence the minus one. An empty list gives -1, which the next
    // line raises to 0 because a negative count cast to size_t would be enormous.
    const int players = std::min<int>(s.MaxPlayers, static_cast<int>(names.size()) - 1);
    m.Rows.reserve(static_cast<std::size_t>(std::max(players, 0)) * (showConfidence ? 2 : 1));
    for (int p = FirstPlayer; p <= players; ++p) {
        const QString& name = names[p];
        if (name.isEmpty())
            continue;
        // Picks may hold fewer players or weeks than asked for; such a player counts as out
        // instead of being read past the end.
        const bool hasPicks = weekExists && p < static_cast<int>(s.Picks.size())
                              && week < static_cast<int>(s.Picks[p].size());
        // Rows are filled in place: one allocation each, whatever the pool's size.
        const qsizetype cellsEnd = NameWidth + PickCellWidth * s.League.MaxGames;
        QString pickRow;
        pickRow.reserve(cellsEnd + 3);
        pickRow.resize(cellsEnd, u' ');
        QString confidenceRow;
        // A longer name is cut so that it cannot run into the first game's cell.
        const QString nameField = name.left(NameWidth);
        std::copy(nameField.begin(), nameField.end(), pickRow.begin());
        // Copied after the name is in place and before any picks, so the second row repeats the
        // name and starts with blank cells.
        if (showConfidence)
            confidenceRow = pickRow;
        bool in = false;
        for (int g = FirstGame; g <= s.League.MaxGames; ++g) {
            // Code 1 is the home team and 2 the visitor; anything else is no pick. Picks for
            // unscheduled games are ignored, so they do not make a player count as in.
            const int code = hasPicks && scheduled[g] ? s.Picks[p][week][g] : 0;
            if (code != 1 && code != 2)
                continue;
            // Game 1 starts right after the name field and game 3 starts 8 characters further on.
            const qsizetype at = NameWidth + PickCellWidth * (g - 1);
            const QString& cell = code == 1 ? homeCell[g] : visitorCell[g];
            std::copy(cell.begin(), cell.end(), pickRow.begin() + at);
            if (showConfidence)
                WriteRightAligned(confidenceRow, at + PickCellWidth, s.Confidence[p][week][g], PickCellWidth);
            ++pickCount[g];
            if (code == 2)
                ++visitorPickCount[g];
            in = true;
        }
        Q_ASSERT(pickRow.size() == cellsEnd);
        // A player is in only if hasPicks held, so the guess can be read without testing the sizes
        // again.
        if (in) {
            ++m.PlayersIn;
            // Everyone who entered picks has a guess to show under "T/B".
            pickRow += u' ' + RightAligned(s.Picks[p][week][s.League.TieBreakIndex], 2);
        }
        // The filter decides only whether the rows are listed. Hidden players are still counted,
        // so the percentages and totals cover everyone with a name.
        const bool shown = filter == PickFilter::All || (filter == PickFilter::In) == in;
        if (shown) {
            m.Rows.push_back({std::move(pickRow), p});
            if (in && showConfidence)
                m.Rows.push_back({std::move(confidenceRow), p});
        }
        ++m.NamedPlayers;
    }

    const int n = filter == PickFilter::All ? m.NamedPlayers
                  : filter == PickFilter::In ? m.PlayersIn
                                             : m.NamedPlayers - m.PlayersIn;
    // Written here because the counts are now complete, for example "Players (12 of 30)".
    Overwrite(m.Header[5],
              QStringLiteral("Players (") + QString::number(n) + QStringLiteral(" of ")
                  + QString::number(m.NamedPlayers) + u')');

    // This text replaces the blank name field, so it must be exactly NameWidth characters long for
    // the percentages to stand over their games.
    m.Header[0] = QStringLiteral("                %   ");
    for (int g = FirstGame; g <= s.League.MaxGames; ++g) {
        // Without picks the cell stays blank, which also avoids dividing by zero. One visitor pick
        // out of 8 gives (200 + 8) / 16 = 13, from 12.5.
        if (pickCount[g] == 0) {
            m.Header[0] += BlankCell;
            continue;
        }
        // Whole percent, halves rounded up.
        const int percent = (200 * visitorPickCount[g] + pickCount[g]) / (2 * pickCount[g]);
        m.Header[0] += RightAligned(percent, PickCellWidth);
    }
    return m;
}

} // namespace kestrel
