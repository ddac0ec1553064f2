/*
 * Lists the players' personal links in two forms: tab-separated text with one line for each
 * player, and a printed page in fixed-width type. Both pass names and links through OneField, so a
 * stray tab or line break cannot split a line. The printed form first describes its content as a
 * table of columns and rows, then draws the same data as text.
 */
#include "print/player_links_report.h"

#include "print/report_forms.h"
#include "print/report_output.h"

#include <algorithm>

namespace kestrel {

namespace {

// Tabs and line breaks in a name would break the lines a script reads.
QString OneField(QString text)
{
    // Each character is replaced by a single blank, so the length stays the same.
    for (QChar& c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return text;
}

} // namespace

QString PlayerLinksText(const std::vector<PlayerLinkLine>& lines)
{
    QString text;
    for (const PlayerLinkLine& l : lines)
        text += QString::number(l.player) + u'\t' + OneField(l.name) + u'\t' + OneField(l.link) + u'\n';
    return text;
}

void PrintPlayerLinks(ReportOutput& out, const std::vector<PlayerLinkLine>& lines, const QString& subtitle,
                      const QString& dateLine)
{
    ReportForms forms;
    forms.Title = QStringLiteral("Player Links");
    forms.Headings = {subtitle, dateLine};
    FormBlock block;
    block.Columns = {{QStringLiteral("Player"), true}, {QStringLiteral("Name"), false}, {QStringLiteral("Link"), false}};
    for (const PlayerLinkLine& l : lines)
        block.Rows.push_back({QString::number(l.player), l.name, l.link});
    forms.Blocks.push_back(std::move(block));
    out.Describe(forms);

    // Starts at the width of the heading "Name", so the heading fits even when the names are
    // shorter or the list is empty.
    int nameWidth = 4;
    for (const PlayerLinkLine& l : lines)
        nameWidth = std::max(nameWidth, static_cast<int>(OneField(l.name).size()));
    out.SetFontName(QStringLiteral("Courier New"));
    out.SetFontSize(14);
    out.SetEmphasis(true);
    out.PrintLine(2, forms.Title);
    out.SetEmphasis(false);
    out.SetFontSize(10);
    out.PrintLine(2, subtitle);
    out.PrintLine(2, dateLine);
    out.PrintLine(0, QString());
    out.SetEmphasis(true);
    // "  # " is four characters wide, matching a number padded to three and the blank after it in
    // the rows below.
    out.PrintLine(2, QStringLiteral("  # ") + QStringLiteral("Name").leftJustified(nameWidth + 2) + QStringLiteral("Link"));
    out.SetEmphasis(false);
    for (const PlayerLinkLine& l : lines)
        out.PrintLine(2, QString::number(l.player).rightJustified(3) + u' ' + OneField(l.name).leftJustified(nameWidth + 2)
                             + OneField(l.link));
    out.NewPage();
    out.EndDocument();
}

} // namespace kestrel
