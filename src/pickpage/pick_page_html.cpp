/*
 * Turns a filled-in PlayerPage, or a few plain strings, into a complete UTF-8 HTML document. The
 * page builders start a string with Head, append their own body and finish with Tail, which closes
 * the tags Head leaves open. Caption and PickName return plain text that still has to be escaped,
 * while Messages, GameInfo and Legend return finished markup that must not be escaped again.
 * Nothing is kept between calls, so a page depends on its arguments and the constants here.
 */
#include "pickpage/pick_page_html.h"

#include "entry/picks.h"
#include "print/report_forms.h"

namespace kestrel::pickhtml {

namespace {

// Phone-first: one column of games, controls large enough for a thumb,
// nothing wider than 360 px.
const char* const PageStyle =
    "body{font-family:sans-serif;margin:.6em;color:#000;background:#fff;line-height:1.35;max-width:40em}\n"
    "h1{font-size:1.3em;margin:0 0 .2em}h2{font-size:1.1em;margin:.6em 0 .3em}\n"
    "p{margin:.2em 0 .5em}\n"
    "fieldset{border:1px solid #bbb;border-radius:.3em;margin:0 0 .6em;padding:.4em .6em}\n"
    "legend{font-weight:bold;padding:0 .2em}\n"
    ".info{color:#333;font-size:.95em}\n"
    "label{display:inline-block;margin:.25em 1em .25em 0;min-height:1.8em}\n"
    "input[type=radio]{width:1.2em;height:1.2em;vertical-align:middle}\n"
    "input[type=number]{width:4.5em;font-size:1em;padding:.2em}\n"
    ".closed{background:#f2f2f2}\n"
    ".saved{border-left:.4em solid #2a7;padding-left:.5em}\n"
    ".refused{border-left:.4em solid #c33;padding-left:.5em}\n"
    "ul{padding-left:1.2em}\n"
    "button{font-size:1.1em;padding:.5em 1.5em;margin:.4em 0 1em}\n";

// Takes the title as plain text and escapes it here; a title escaped beforehand would show its
// entities to the player.
QString Head(const QString& title)
{
    // The style goes between its tags with nothing added. A Content-Security-Policy hash covers
    // the exact text inside the element, so even an extra line break there would make the browser
    // drop the style.
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
                          "<meta name=\"referrer\" content=\"no-referrer\">\n<title>")
        + Escaped(title) + QStringLiteral("</title>\n<style>") + QString::fromUtf8(Style())
        + QStringLiteral("</style>\n</head>\n<body>\n");
}

const QString Tail = QStringLiteral("</body>\n</html>\n");

// Any value other than the two teams' reads as "no pick". The team name comes back unescaped.
QString PickName(const GameRow& g, int pick)
{
    if (pick == PickVisitor)
        return g.visitor;
    if (pick == PickHome)
        return g.home;
    return QStringLiteral("no pick");
}

// Week 3 with "the 2023 season" gives "Week 3 of the 2023 season", used for both the page title
// and the heading.
QString Caption(const PlayerPage& page)
{
    return QStringLiteral("Week %1 of %2").arg(page.week).arg(page.seasonCaption);
}

// Gives an empty string when there is nothing to report, so callers can append the result without
// a test of their own.
QString Messages(const PlayerPage& page)
{
    if (page.heading.isEmpty() && page.messages.isEmpty())
        return {};
    // The exact text "Saved" picks the green style; any other heading, and messages with no
    // heading, get the red one. Rewording that heading where it is set would turn a success red.
    const bool saved = page.heading == QLatin1String("Saved");
    QString h = QStringLiteral("<div class=\"%1\" role=\"status\">\n").arg(saved ? QStringLiteral("saved") : QStringLiteral("refused"));
    if (!page.heading.isEmpty())
        h += QStringLiteral("<h2>") + Escaped(page.heading) + QStringLiteral("</h2>\n");
    if (!page.messages.isEmpty()) {
        h += QStringLiteral("<ul>\n");
        for (const QString& m : page.messages)
            h += QStringLiteral("<li>") + Escaped(m) + QStringLiteral("</li>\n");
        h += QStringLiteral("</ul>\n");
    }
    return h + QStringLiteral("</div>\n");
}

// The separating dot appears only with a known kickoff, so a game without one shows its points
// text alone.
QString GameInfo(const GameRow& g)
{
    QString info = Escaped(g.points);
    if (!g.kickoff.isEmpty())
        info += QStringLiteral(" · ") + Escaped(g.kickoff);
    return QStringLiteral("<p class=\"info\">") + info + QStringLiteral("</p>\n");
}

QString Legend(const GameRow& g)
{
    // Both names go in through one arg call, which replaces %2 and %3 together. Chained calls
    // would search the visitor's name too, and a "%3" in it would be taken for the home team's
    // place.
    return QStringLiteral("<legend>Game %1: %2 @ %3</legend>\n").arg(g.game).arg(Escaped(g.visitor), Escaped(g.home));
}

} // namespace

QByteArray Style() { return QByteArray(PageStyle); }

QString Escaped(const QString& text) { return HtmlEscaped(text); }

QByteArray PlayerPageHtml(const PlayerPage& page)
{
    // With no games there is no form, so the action, the csrf value and the base values are not
    // used. The messages are still shown, so the outcome of a last submission is not lost when the
    // week has closed.
    if (page.games.empty()) {
        QString h = Head(QStringLiteral("Your picks"));
        h += QStringLiteral("<h1>Your picks</h1>\n<p>") + Escaped(page.playerName) + QStringLiteral("</p>\n");
        h += Messages(page);
        h += QStringLiteral("<p>No week is open for picks now.</p>\n");
        return (h + Tail).toUtf8();
    }
    QString h = Head(Caption(page));
    h += QStringLiteral("<h1>") + Escaped(Caption(page)) + QStringLiteral("</h1>\n");
    h += QStringLiteral("<p>Picks of <strong>") + Escaped(page.playerName) + QStringLiteral("</strong></p>\n");
    h += Messages(page);
    h += QStringLiteral("<form method=\"post\" action=\"") + Escaped(page.action)
        + QStringLiteral("\" accept-charset=\"utf-8\">\n");
    // The hidden fields come back unchanged with the post: csrf, the week and the base values the
    // page was built from. Code that reads the submission must use these same field names.
    h += QStringLiteral("<input type=\"hidden\" name=\"csrf\" value=\"") + Escaped(page.csrf) + QStringLiteral("\">\n");
    h += QStringLiteral("<input type=\"hidden\" name=\"week\" value=\"%1\">\n").arg(page.week);
    h += QStringLiteral("<input type=\"hidden\" name=\"base\" value=\"") + Escaped(page.baseRecord) + QStringLiteral("\">\n");
    if (page.usesConfidence)
        h += QStringLiteral("<input type=\"hidden\" name=\"basec\" value=\"") + Escaped(page.baseConfidence)
            + QStringLiteral("\">\n");
    if (page.usesConfidence)
        h += QStringLiteral("<p>Give each game a confidence number from 1 to %1, each number once.</p>\n").arg(page.numGames);
    for (const GameRow& g : page.games) {
        // A closed game is shown as text with no inputs, so the browser posts neither a g nor a c
        // field for it. A reader of the post must expect those names to be absent.
        if (g.closed) {
            h += QStringLiteral("<fieldset class=\"closed\" disabled>\n") + Legend(g) + GameInfo(g);
            h += QStringLiteral("<p><strong>Closed</strong>: your pick is ") + Escaped(PickName(g, g.pick));
            if (page.usesConfidence && g.confidence > 0)
                h += QStringLiteral(", confidence %1").arg(g.confidence);
            h += QStringLiteral(".</p>\n</fieldset>\n");
            continue;
        }
        h += QStringLiteral("<fieldset>\n") + Legend(g) + GameInfo(g);
        // The game number makes the field name: game 5 posts g5 as V or H, and c5 for its
        // confidence. Sharing one name is also what makes the two radio buttons exclude each
        // other.
        const QString name = QStringLiteral("g%1").arg(g.game);
        // With no pick stored neither button is checked, and the browser then leaves the g field
        // out of the post.
        auto radio = [&](const QString& value, int pick, const QString& team) {
            return QStringLiteral("<label><input type=\"radio\" name=\"%1\" value=\"%2\"%3> %4</label>\n")
                .arg(name, value, g.pick == pick ? QStringLiteral(" checked") : QString(), Escaped(team));
        };
        h += radio(QStringLiteral("V"), PickVisitor, g.visitor) + radio(QStringLiteral("H"), PickHome, g.home);
        if (page.usesConfidence) {
            // A confidence of 0 becomes an empty box rather than "0", which lies below the
            // minimum. Being required, the box must be filled before the browser sends the form;
            // with 16 games it accepts 1 to 16.
            h += QStringLiteral("<label>Confidence <input type=\"number\" name=\"c%1\" min=\"1\" max=\"%2\" "
                                "inputmode=\"numeric\" required value=\"%3\"></label>\n")
                     .arg(g.game).arg(page.numGames)
                     .arg(g.confidence > 0 ? QString::number(g.confidence) : QString());
        }
        h += QStringLiteral("</fieldset>\n");
    }
    // The arg call belongs to the last literal only, so a percent sign in the heading text is left
    // alone.
    h += QStringLiteral("<fieldset>\n<legend>Tie-break</legend>\n<label>Total points in the ")
        + Escaped(page.tieBreakHeading)
        + QStringLiteral(" game <input type=\"number\" name=\"guess\" min=\"0\" max=\"99\" inputmode=\"numeric\" "
                         "required value=\"%1\"></label>\n</fieldset>\n")
              .arg(page.guess);
    h += QStringLiteral("<button type=\"submit\">Send my picks</button>\n</form>\n");
    return (h + Tail).toUtf8();
}

// Expects the picks as read back after the save, not as submitted, since the page tells the player
// that this is what the file holds.
QByteArray ReceiptHtml(const PlayerPage& stored)
{
    QString h = Head(QStringLiteral("Saved: ") + Caption(stored));
    h += QStringLiteral("<h1>") + Escaped(Caption(stored)) + QStringLiteral("</h1>\n");
    h += QStringLiteral("<p>Picks of <strong>") + Escaped(stored.playerName) + QStringLiteral("</strong></p>\n");
    h += Messages(stored);
    h += QStringLiteral("<p>This is what the season file holds now:</p>\n<ul>\n");
    for (const GameRow& g : stored.games) {
        h += QStringLiteral("<li>Game %1 (%2 @ %3): ").arg(g.game).arg(Escaped(g.visitor), Escaped(g.home))
            + Escaped(PickName(g, g.pick));
        if (stored.usesConfidence)
            h += QStringLiteral(", confidence %1").arg(g.confidence);
        h += QStringLiteral("</li>\n");
    }
    h += QStringLiteral("<li>Tie-break guess: %1</li>\n</ul>\n").arg(stored.guess);
    // The address the form posts to also serves as the way back to the page.
    h += QStringLiteral("<p><a href=\"") + Escaped(stored.action) + QStringLiteral("\">Back to your picks</a></p>\n");
    return (h + Tail).toUtf8();
}

QByteArray NotePage(const QString& title, const QStringList& paragraphs, const QString& linkText, const QString& href)
{
    QString h = Head(title);
    h += QStringLiteral("<h1>") + Escaped(title) + QStringLiteral("</h1>\n");
    for (const QString& p : paragraphs)
        h += QStringLiteral("<p>") + Escaped(p) + QStringLiteral("</p>\n");
    // The link text is ignored when there is no address.
    if (!href.isEmpty())
        h += QStringLiteral("<p><a href=\"") + Escaped(href) + QStringLiteral("\">") + Escaped(linkText)
            + QStringLiteral("</a></p>\n");
    return (h + Tail).toUtf8();
}

} // namespace kestrel::pickhtml
