// The pick page driven request by request on a small season file.

#include "file_bytes.h"
#include "file_size_limit.h"
#include "pick_fixture.h"

#include "pickpage/pick_closing.h"
#include "pickpage/pick_log.h"
#include "pickpage/pick_page.h"
#include "pickpage/pick_secrets.h"
#include "season/merged_save.h"
#include "season/season_keys.h"
#include "season/teams.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <map>
#include <thread>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// Expected page texts take the team's place name from the league table by number, so no name is
// spelled out in the tests. The table's text is read as Latin-1.
QString Team(int number) { return QString::fromLatin1(BuiltInLocation(ModernLeague(), number)); }

// The hidden and filled-in fields of a page's form, as a browser would send them.
struct Form {
    // Fields keep their order and may repeat a name. set() never creates a repeat, so a test that
    // wants a field twice has to append to this vector directly.
    std::vector<std::pair<QByteArray, QByteArray>> fields;
    // Returns the first field of that name. A field that is absent and one that is present but
    // empty both give an empty array, so checks with isEmpty() cannot tell the two apart.
    QByteArray value(const QByteArray& name) const
    {
        for (const auto& [n, v] : fields)
            if (n == name)
                return v;
        return {};
    }
    // Overwrites the first field of that name in place, or appends a new one. That lets a test
    // both edit a field the page offered and add one it never had, such as g1 for a closed game.
    void set(const QByteArray& name, const QByteArray& value)
    {
        for (auto& [n, v] : fields)
            if (n == name) {
                v = value;
                return;
            }
        fields.emplace_back(name, value);
    }
    // Drops each field with that name, so the posted body lacks the name altogether instead of
    // carrying it with an empty value.
    void remove(const QByteArray& name)
    {
        std::erase_if(fields, [&](const auto& f) { return f.first == name; });
    }
    QByteArray body() const
    {
        QByteArray out;
        for (const auto& [n, v] : fields) {
            if (!out.isEmpty())
                out += '&';
            // Names and values are encoded separately, before the separators go in, so an '&' or
            // '=' inside a value cannot split the body. For example g2=V and guess=44 become
            // "g2=V&guess=44".
            out += n.toPercentEncoding() + '=' + v.toPercentEncoding();
        }
        return out;
    }
};

// Every input of the form that is not disabled, with its value.
Form FormOf(const QByteArray& html)
{
    // A page without a form gives an empty Form, and value() then returns empty for any name.
    // Tests that depend on a form therefore check a field or the response status as well.
    Form form;
    const QString text = QString::fromUtf8(html);
    const qsizetype start = text.indexOf(QStringLiteral("<form"));
    const qsizetype end = text.indexOf(QStringLiteral("</form>"));
    if (start < 0 || end < 0)
        return form;
    // Only the text from the first form's opening tag up to the first closing tag is searched, so
    // inputs elsewhere on the page are not picked up.
    const QString inside = text.mid(start, end - start);
    static const QRegularExpression input(QStringLiteral("<input ([^>]*)>"));
    // The value part is optional, so a bare attribute such as checked still matches and lands in
    // the map with an empty value.
    static const QRegularExpression attr(QStringLiteral("(\\w+)(?:=\"([^\"]*)\")?"));
    for (auto it = input.globalMatch(inside); it.hasNext();) {
        std::map<QString, QString> a;
        const QString attrs = it.next().captured(1);
        for (auto at = attr.globalMatch(attrs); at.hasNext();) {
            const auto m = at.next();
            a[m.captured(1)] = m.captured(2);
        }
        // A browser sends only the chosen radio button of a group. A game with no pick therefore
        // has no g field at all, which the conflict test relies on for game 4. The test for
        // checked uses count() because the attribute has no value: being present is what matters.
        if (a[QStringLiteral("type")] == QLatin1String("radio") && !a.count(QStringLiteral("checked")))
            continue;
        // Going through set() means that a name met twice keeps its last value and appears once in
        // the body.
        form.set(a[QStringLiteral("name")].toUtf8(), a[QStringLiteral("value")].toUtf8());
    }
    return form;
}

} // namespace

// Drives a PickPage by calling Handle() directly with requests built in memory, so no network is
// involved. Qt Test runs init() before and cleanup() after each test function and each data row,
// so each starts from a new folder, season file, set of links and page. Most tests fetch a
// player's page, turn its form into a Form, change some fields, post it back, and then compare
// both the answer and the bytes of the season file. Slots ending in _data supply the rows for the
// slot of the same name.
class TestPickPage : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refusedRequests_data();
    void refusedRequests();
    void playerPage();
    void markupInANameIsText();
    void poolWithoutConfidence();
    void invalidSubmission_data();
    void invalidSubmission();
    void goodSubmissionWritesExactlyItsRecords();
    void organiserChangeIsAConflict();
    void failedSaveIsNotSaved();
    void unwritableLogSavesAndWarns();
    void organiserClosesTheWeek();
    void wrongLinksAreSlowedDown();
    void regeneratedLinkIsRefusedAtOnce();
    void linksFileOthersMayReadIsNotUsed();
    void manySubmissionsAtOnce();
    void publishedSiteShowsClosedWeeksOnly();
    void stoppedPageTakesNoSubmission();

private:
    void Start(int players = 4, bool publish = false);
    PageResponse Get(const QByteArray& target, const QString& peer = QStringLiteral("10.0.0.2"));
    PageResponse Post(const QByteArray& target, const QByteArray& body, const QByteArray& origin = "http://pool.local:8080",
                      const QByteArray& type = "application/x-www-form-urlencoded");
    // Reads secrets_, which holds the links as Start() made them. A link regenerated later is not
    // reflected here, and at() throws for a player who has none.
    QByteArray Link(int player) const { return "/p/" + secrets_.byPlayer.at(player); }

    std::unique_ptr<QTemporaryDir> dir_;
    QString season_, links_, log_;
    PickSecrets secrets_;
    // The page's clock reads now_ through the captured this pointer, so the page must not outlive
    // this object's other members.
    std::unique_ptr<PickPage> page_;
    // The page's only notion of the present. Assigning to it moves the clock of the running page,
    // with no waiting and no restart.
    QDateTime now_;
};

void TestPickPage::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // The fixture's time lies after game 1's Thursday kickoff and before the Sunday games, so week
    // 2 has one closed game and the rest open. Many expected values depend on this.
    now_ = FixtureNow();
    Start();
}

void TestPickPage::cleanup()
{
    // The page goes first because it works on files inside the folder, which is deleted with dir_.
    page_.reset();
    dir_.reset();
}

// Builds the whole setting: season file, links file and page. init() already calls it with the
// defaults; a test that needs more players or the published site calls it again, which replaces
// all three. A QVERIFY that fails in here leaves only this function, not the test that called it.
void TestPickPage::Start(int players, bool publish)
{
    // The old page is dropped before its files are replaced, so it never sees a season and a links
    // file that do not belong together.
    page_.reset();
    season_ = dir_->filePath(QStringLiteral("KESTREL.INI"));
    links_ = PickSecretsPath(season_);
    log_ = dir_->filePath(QStringLiteral("state/pick-page.log"));
    // Removing the old links file makes a second call start with links for exactly the players
    // asked for.
    QFile::remove(links_);
    QFile f(season_);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(FixtureSeason(players));
    f.close();
    std::vector<int> all;
    for (int p = 1; p <= players; ++p)
        all.push_back(p);
    const SecretsResult made = UpdatePickSecrets(links_, all);
    QVERIFY2(made.secrets, qPrintable(made.error));
    secrets_ = *made.secrets;
    PickPageOptions o;
    o.seasonPath = season_;
    o.secretsPath = links_;
    o.publishSite = publish;
    // Captures this, not a copy of the time, so a later change of now_ reaches the page.
    o.now = [this] { return now_; };
    o.log = std::make_shared<PickLog>(log_);
    page_ = std::make_unique<PickPage>(std::move(o));
}

// The peer is a parameter because wrong links are counted by address; the test for slowing down
// needs two addresses that do not affect each other.
PageResponse TestPickPage::Get(const QByteArray& target, const QString& peer)
{
    PageRequest r;
    r.method = "GET";
    r.target = target;
    r.host = "pool.local:8080";
    r.peer = peer;
    return page_->Handle(r);
}

// By default this is a well-formed submission from the page's own origin: the origin matches the
// host and the type is that of a plain form. Tests that use it then vary only the body.
PageResponse TestPickPage::Post(const QByteArray& target, const QByteArray& body, const QByteArray& origin,
                                const QByteArray& type)
{
    PageRequest r;
    r.method = "POST";
    r.target = target;
    r.host = "pool.local:8080";
    r.origin = origin;
    r.contentType = type;
    r.body = body;
    r.peer = QStringLiteral("10.0.0.2");
    return page_->Handle(r);
}

// Each row is meant to be wrong in one way. The change guess=44 is a valid edit, used where the
// fault lies in the link, origin, type or method and not in the form.
void TestPickPage::refusedRequests_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target"); // {1}, {2}: the players' links
    QTest::addColumn<QByteArray>("form");   // whose page's form is sent: 1, 2; "" for none
    QTest::addColumn<QByteArray>("change"); // what is done to it
    QTest::addColumn<QByteArray>("origin");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<int>("status");
    const QByteArray own = "http://pool.local:8080";
    const QByteArray form = "application/x-www-form-urlencoded";
    QTest::newRow("wrong secret") << QByteArray("POST") << QByteArray("/p/AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA")
                                  << QByteArray("1") << QByteArray("guess=44") << own << form << 403;
    // These two rows cross the players over: the token from one player's page must not work on the
    // other player's link, in either direction, although both links are real.
    QTest::newRow("another player's form on this link") << QByteArray("POST") << QByteArray("{1}") << QByteArray("2")
                                                        << QByteArray("guess=44") << own << form << 403;
    QTest::newRow("this player's form on another link") << QByteArray("POST") << QByteArray("{2}") << QByteArray("1")
                                                        << QByteArray("guess=44") << own << form << 403;
    QTest::newRow("missing token") << QByteArray("POST") << QByteArray("{1}") << QByteArray("1")
                                   << QByteArray("nocsrf") << own << form << 403;
    QTest::newRow("forged token") << QByteArray("POST") << QByteArray("{1}") << QByteArray("1")
                                  << QByteArray("csrf=AAAA") << own << form << 403;
    QTest::newRow("other origin") << QByteArray("POST") << QByteArray("{1}") << QByteArray("1") << QByteArray("guess=44")
                                  << QByteArray("https://evil.example") << form << 403;
    QTest::newRow("cross-site fetch") << QByteArray("POST") << QByteArray("{1}") << QByteArray("1")
                                      << QByteArray("guess=44") << QByteArray("fetch:cross-site") << form << 403;
    QTest::newRow("null origin") << QByteArray("POST") << QByteArray("{1}") << QByteArray("1") << QByteArray("guess=44")
                                 << QByteArray("null") << form << 403;
    // The plus sign joins an Origin value and a fetch site for refusedRequests() to take apart.
    // This row and the next show that a same-site fetch does not make up for a null origin, and
    // that the right origin does not make up for a cross-site fetch.
    QTest::newRow("null origin, same-site fetch") << QByteArray("POST") << QByteArray("{1}") << QByteArray("1")
                                                  << QByteArray("guess=44") << QByteArray("null+fetch:same-site") << form
                                                  << 403;
    QTest::newRow("own origin, cross-site fetch") << QByteArray("POST") << QByteArray("{1}") << QByteArray("1")
                                                  << QByteArray("guess=44") << own + "+fetch:cross-site" << form << 403;
    QTest::newRow("not a form") << QByteArray("POST") << QByteArray("{1}") << QByteArray("1") << QByteArray("guess=44")
                                << own << QByteArray("text/plain") << 415;
    QTest::newRow("multipart") << QByteArray("POST") << QByteArray("{1}") << QByteArray("1") << QByteArray("guess=44")
                               << own << QByteArray("multipart/form-data; boundary=x") << 415;
    // The filler is also a field the page does not know, which alone would give 400. Expecting 413
    // fixes the order: the size is judged before the fields.
    QTest::newRow("oversized body") << QByteArray("POST") << QByteArray("{1}") << QByteArray("1") << QByteArray("huge")
                                    << own << form << 413;
    QTest::newRow("field it does not know") << QByteArray("POST") << QByteArray("{1}") << QByteArray("1")
                                            << QByteArray("player=2") << own << form << 400;
    // The second g3 repeats the stored pick, H, so the two copies agree. The form is still
    // refused, because the repetition itself is the error.
    QTest::newRow("field twice") << QByteArray("POST") << QByteArray("{1}") << QByteArray("1")
                                 << QByteArray("twice") << own << form << 400;
    QTest::newRow("other method") << QByteArray("PUT") << QByteArray("{1}") << QByteArray("1") << QByteArray("guess=44")
                                  << own << form << 405;
    QTest::newRow("form sent to the front page") << QByteArray("POST") << QByteArray("/") << QByteArray("1")
                                                 << QByteArray("guess=44") << own << form << 405;
    QTest::newRow("traversal") << QByteArray("GET") << QByteArray("/p/../KESTREL.INI") << QByteArray() << QByteArray()
                               << QByteArray() << QByteArray() << 404;
    QTest::newRow("site traversal") << QByteArray("GET") << QByteArray("/site/../../KESTREL.INI") << QByteArray()
                                    << QByteArray() << QByteArray() << QByteArray() << 404;
    QTest::newRow("escaped dots") << QByteArray("GET") << QByteArray("/%2e%2e/KESTREL.INI") << QByteArray() << QByteArray()
                                  << QByteArray() << QByteArray() << 404;
    QTest::newRow("escaped dots upper") << QByteArray("GET") << QByteArray("/p/%2E%2E%2FKESTREL.INI") << QByteArray()
                                        << QByteArray() << QByteArray() << QByteArray() << 404;
    QTest::newRow("backslash") << QByteArray("GET") << QByteArray("/p\\..\\KESTREL.INI") << QByteArray() << QByteArray()
                               << QByteArray() << QByteArray() << 404;
    // The length is given because a QByteArray made from the literal alone would stop at the NUL.
    // Once the placeholder is filled in, the target starts with a real link, so this checks that
    // the page does not cut the path off at the NUL and serve the player.
    QTest::newRow("NUL") << QByteArray("GET") << QByteArray("/p/{1}\0.html", 13) << QByteArray() << QByteArray()
                         << QByteArray() << QByteArray() << 404;
    QTest::newRow("the season file by name") << QByteArray("GET") << QByteArray("/KESTREL.INI") << QByteArray()
                                             << QByteArray() << QByteArray() << QByteArray() << 404;
    QTest::newRow("the links file by name") << QByteArray("GET") << QByteArray("/KESTREL.INI.pick-links") << QByteArray()
                                            << QByteArray() << QByteArray() << QByteArray() << 404;
    QTest::newRow("site when not published") << QByteArray("GET") << QByteArray("/site/index.html") << QByteArray()
                                             << QByteArray() << QByteArray() << QByteArray() << 404;
}

void TestPickPage::refusedRequests()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, form);
    QFETCH(QByteArray, change);
    QFETCH(QByteArray, origin);
    QFETCH(QByteArray, type);
    QFETCH(int, status);
    const QByteArray before = ReadAll(season_);
    // A target that is just a placeholder becomes that player's whole link: "{2}" gives the digit
    // 2 and so Link(2). In a longer target only the secret is put in, since the row already has
    // the path around it.
    if (target == "{1}" || target == "{2}")
        target = Link(target.mid(1, 1).toInt());
    else
        target.replace("{1}", secrets_.byPlayer.at(1));
    QByteArray body;
    if (!form.isEmpty()) {
        const PageResponse page = Get(Link(form.toInt()));
        QCOMPARE(page.status, 200);
        Form f = FormOf(page.body);
        // Without this check the rows for a missing or forged token could pass on a page that had
        // no token to begin with.
        QVERIFY(!f.value("csrf").isEmpty());
        // Player 1's stored pick of game 2 is H, so this is a real change. If a request were
        // wrongly accepted, the comparison of the season file below would show it.
        f.set("g2", "V");
        if (change == "nocsrf")
            f.remove("csrf");
        else if (change == "twice")
            f.fields.emplace_back("g3", "H");
        else if (change != "huge") {
            const QList<QByteArray> kv = change.split('=');
            f.set(kv[0], kv[1]);
        }
        body = f.body();
        if (change == "huge")
            body += "&guess2=" + QByteArray(70 * 1024, 'x');
    }
    PageRequest r;
    r.method = method;
    r.target = target;
    r.host = "pool.local:8080";
    // "ORIGIN+fetch:SITE", "fetch:SITE" or "ORIGIN".
    const qsizetype fetch = origin.indexOf("fetch:");
    // For "null+fetch:same-site" the marker is found at 5: the site starts at 11 and the origin is
    // the first 4 characters, "null", without the plus. For "fetch:cross-site" it is found at 0,
    // and max() keeps the length from going below zero, which leaves the origin empty.
    if (fetch >= 0)
        r.fetchSite = origin.mid(fetch + 6);
    r.origin = fetch >= 0 ? origin.left(std::max<qsizetype>(0, fetch - 1)) : origin;
    r.contentType = type;
    r.body = body;
    r.peer = QStringLiteral("10.0.0.3");
    const PageResponse answer = page_->Handle(r);
    QCOMPARE(answer.status, status);
    // A refusal must leave the season file the same byte for byte, whatever the status.
    QCOMPARE(ReadAll(season_), before);
    // No answer may give away player 2's secret, not even where the request's own target held it.
    // Rows that send player 2's form are exempt.
    QVERIFY(!answer.body.contains(secrets_.byPlayer.at(2)) || form == "2");
}

void TestPickPage::playerPage()
{
    const PageResponse r = Get(Link(1));
    QCOMPARE(r.status, 200);
    const QString html = QString::fromUtf8(r.body);
    QVERIFY(html.contains(QStringLiteral("Week 2 of the current season")));
    QVERIFY(html.contains(QStringLiteral("Player 1")));
    // Game 1, Thursday night, has kicked off: shown closed with its stored pick, out of the form.
    const QString game1 = QStringLiteral("Game 1: %1 @ %2").arg(Team(3), Team(16));
    QVERIFY2(html.contains(game1), qPrintable(html));
    const qsizetype closedAt = html.indexOf(game1);
    // Cuts out the part from the game's heading to the end of its fieldset, so the checks below
    // speak of game 1 alone and not of the open games, which do have inputs.
    const QString closed = html.mid(closedAt, html.indexOf(QStringLiteral("</fieldset>"), closedAt) - closedAt);
    QVERIFY(closed.contains(QStringLiteral("Closed")));
    QVERIFY(closed.contains(QStringLiteral("your pick is %1").arg(Team(3))));
    QVERIFY(closed.contains(QStringLiteral("Thu Sep 12, 8:15 PM ET")));
    QVERIFY(!closed.contains(QStringLiteral("<input")));
    // The opening tag comes before the heading, so it is looked for backwards from there. Forty
    // characters are enough to reach its disabled attribute.
    QVERIFY(html.mid(html.lastIndexOf(QStringLiteral("<fieldset"), closedAt), 40).contains(QStringLiteral("disabled")));
    // Game 2: the visitor gets nine points; game 3 the home team five.
    QVERIFY(html.contains(QStringLiteral("Game 2: %1 @ %2").arg(Team(14), Team(31))));
    QVERIFY(html.contains(QStringLiteral("%1 get +9 · Sun Sep 15, 1:00 PM ET").arg(Team(14))));
    QVERIFY(html.contains(QStringLiteral("%1 get +5 · Sun Sep 15, 1:00 PM ET").arg(Team(30))));
    QVERIFY(html.contains(QStringLiteral("Total points in the Monday Night Football game")));
    const Form f = FormOf(r.body);
    // Stored: home in game 2 (the record's 1), confidence 2; the guess 31.
    QCOMPARE(f.value("g2"), QByteArray("H"));
    QCOMPARE(f.value("c2"), QByteArray("2"));
    QCOMPARE(f.value("c16"), QByteArray("16"));
    QCOMPARE(f.value("guess"), QByteArray("31"));
    QCOMPARE(f.value("week"), QByteArray("2"));
    // The stored record travels in the form as it was when the page was made: one digit for each
    // of 16 games, then two for the guess. 2 is the visitor, 1 the home team and 0 no pick, so
    // this reads visitor in game 1, home in games 2 to 16, guess 31.
    QCOMPARE(f.value("base"), QByteArray("211111111111111131"));
    // One character for each game, with letters going on after 9: A is 10 and G is 16. It agrees
    // with c16 being 16 above.
    QCOMPARE(f.value("basec"), QByteArray("123456789ABCDEFG"));
    QVERIFY(f.value("g1").isEmpty() && f.value("c1").isEmpty());
    QVERIFY(html.contains(QStringLiteral("max=\"16\"")));
    QVERIFY(!html.contains(QStringLiteral("<script")));

    // In a map a missing header reads as an empty value, so the comparisons below fail on it
    // instead of reading past the end.
    std::map<QByteArray, QByteArray> headers(r.headers.begin(), r.headers.end());
    QVERIFY(headers["Content-Security-Policy"].startsWith("default-src 'none'; style-src 'sha256-"));
    QVERIFY(headers["Content-Security-Policy"].contains("frame-ancestors 'none'"));
    QCOMPARE(headers["X-Content-Type-Options"], QByteArray("nosniff"));
    QCOMPARE(headers["Referrer-Policy"], QByteArray("no-referrer"));
    QCOMPARE(headers["Cache-Control"], QByteArray("no-store"));

    // The front page points to personal links only.
    const PageResponse home = Get("/");
    QCOMPARE(home.status, 200);
    QVERIFY(home.body.contains("Open your personal link to enter your picks."));
    QVERIFY(!home.body.contains("/site/"));
}

// Player 2's name in the fixture holds tags, an ampersand and quotes. The page must show them
// escaped, and the raw tag must not appear anywhere.
void TestPickPage::markupInANameIsText()
{
    const PageResponse r = Get(Link(2));
    QCOMPARE(r.status, 200);
    QVERIFY(r.body.contains("&lt;b&gt;Bob&lt;/b&gt; &amp; &quot;Co&quot;"));
    QVERIFY(!r.body.contains("<b>Bob"));
}

void TestPickPage::poolWithoutConfidence()
{
    // Start() always writes a season with confidence, so the file and the page are set up by hand
    // here. The links file stays as it is, which keeps Link(3) valid. No log is given either, so
    // the submission also shows that the page saves without one.
    page_.reset();
    QFile f(season_);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(FixtureSeason(4, false));
    f.close();
    PickPageOptions o;
    o.seasonPath = season_;
    o.secretsPath = links_;
    o.now = [this] { return now_; };
    page_ = std::make_unique<PickPage>(std::move(o));
    const QByteArray before = ReadAll(season_);

    const PageResponse r = Get(Link(3));
    QCOMPARE(r.status, 200);
    QVERIFY(!r.body.contains("Confidence") && !r.body.contains("name=\"c2\""));
    Form form = FormOf(r.body);
    QVERIFY(form.value("basec").isEmpty());
    form.set("g2", "V");
    form.set("g16", "H");
    form.set("guess", "7");
    QCOMPARE(Post(Link(3), form.body()).status, 200);
    // Player 3 had no records: now the week's picks, and still no confidence record.
    QByteArray expected = before;
    // Game 1 is closed and stays 0, game 2 is the visitor (2), games 3 to 15 have no pick, game 16
    // is the home team (1), and the guess 7 is padded to 07. Everything outside this new line must
    // stay as it was.
    expected.replace("[PLAYER3]\r\nName=Player 3\r\n", "[PLAYER3]\r\nName=Player 3\r\nWeek2=020000000000000107\r\n");
    QCOMPARE(ReadAll(season_), expected);
}

void TestPickPage::invalidSubmission_data()
{
    QTest::addColumn<QByteArrayList>("changes"); // name=value, or -name to leave it out
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("status");
    QTest::newRow("closed game's pick")
        << QByteArrayList{"g1=H"}
        << QStringLiteral("Game 1 (%1 @ %2) kicked off at 8:15 PM ET; its pick stays %1.").arg(Team(3), Team(16)) << 422;
    QTest::newRow("closed game's confidence")
        << QByteArrayList{"c1=9"}
        << QStringLiteral("Game 1 (%1 @ %2) kicked off at 8:15 PM ET; its confidence stays 1.").arg(Team(3), Team(16)) << 422;
    // Stored confidences equal the game numbers. Games 2 and 7 both get 5, and game 5 takes 2 so
    // that it no longer holds 5 itself; otherwise the message would have to name three games.
    QTest::newRow("confidence twice") << QByteArrayList{"c2=5", "c7=5", "c5=2"}
                                      << QStringLiteral("Confidence 5 is used twice: games 2 and 7.") << 422;
    // Game 1 is closed and holds 1: an open game may not take it.
    QTest::newRow("a closed game's confidence") << QByteArrayList{"c2=1", "c16=2"}
                                                << QStringLiteral("Confidence 1 is used twice: games 1 and 2.") << 422;
    // Game 2 keeps its stored 2, which makes three games with the same value and calls for the
    // other wording of the message.
    QTest::newRow("confidence thrice") << QByteArrayList{"c3=2", "c4=2"}
                                       << QStringLiteral("Confidence 2 is used 3 times: games 2, 3 and 4.") << 422;
    QTest::newRow("confidence out of range") << QByteArrayList{"c2=17"}
                                             << QStringLiteral("The confidence of game 2 must be a number from 1 to 16.") << 422;
    // A confidence that is left out is answered like one out of range; it is not filled in from
    // the stored record.
    QTest::newRow("confidence missing") << QByteArrayList{"-c2"}
                                        << QStringLiteral("The confidence of game 2 must be a number from 1 to 16.") << 422;
    // The guess has two digits in the record, so 99 is the largest that fits and 100 the first to
    // be refused.
    QTest::newRow("guess too large") << QByteArrayList{"guess=100"}
                                     << QStringLiteral("The tie-break guess must be a number from 0 to 99.") << 422;
    QTest::newRow("guess not a number") << QByteArrayList{"guess=4x"}
                                        << QStringLiteral("The tie-break guess must be a number from 0 to 99.") << 422;
    QTest::newRow("guess negative") << QByteArrayList{"guess=-1"}
                                    << QStringLiteral("The tie-break guess must be a number from 0 to 99.") << 422;
    QTest::newRow("pick of neither team") << QByteArrayList{"g5=X"}
                                          << QStringLiteral("The pick of game 5 must be the visitor or the home team.") << 422;
}

void TestPickPage::invalidSubmission()
{
    QFETCH(QByteArrayList, changes);
    QFETCH(QString, message);
    QFETCH(int, status);
    const QByteArray before = ReadAll(season_);
    Form f = FormOf(Get(Link(1)).body);
    // A valid pick beside the invalid field. Since the file must not change at all, this shows
    // that a form is saved whole or not at all.
    f.set("g9", "V"); // a change that must not be saved either
    for (const QByteArray& c : changes) {
        // A leading minus marks a field to leave out. It is tested before the split at '=' because
        // such an entry has no value part.
        if (c.startsWith('-')) {
            f.remove(c.mid(1));
            continue;
        }
        const QList<QByteArray> kv = c.split('=');
        f.set(kv[0], kv[1]);
    }
    const PageResponse r = Post(Link(1), f.body());
    QCOMPARE(r.status, status);
    const QString html = QString::fromUtf8(r.body);
    QVERIFY(html.contains(QStringLiteral("Not saved")));
    // The page escapes its text, so the expected message is escaped the same way before the
    // search.
    QVERIFY2(html.contains(message.toHtmlEscaped()), qPrintable(html));
    QCOMPARE(ReadAll(season_), before);
}

void TestPickPage::goodSubmissionWritesExactlyItsRecords()
{
    const QByteArray before = ReadAll(season_);
    Form f = FormOf(Get(Link(1)).body);
    // Visitor in the even games, home in the odd ones; confidence 16 down to 2
    // from game 2 on (game 1 is closed and keeps its 1); the guess 44.
    for (int g = 2; g <= 16; ++g) {
        f.set("g" + QByteArray::number(g), g % 2 == 0 ? "V" : "H");
        // 18 - g gives 16 for game 2 and 2 for game 16. Each value from 2 to 16 is used once, and
        // the 1 stays with closed game 1.
        f.set("c" + QByteArray::number(g), QByteArray::number(18 - g));
    }
    f.set("guess", "44");
    const PageResponse r = Post(Link(1), f.body());
    QCOMPARE(r.status, 200);
    const QString html = QString::fromUtf8(r.body);
    QVERIFY(html.contains(QStringLiteral("Saved")));
    QVERIFY(html.contains(QStringLiteral("Game 2 (%1 @ %2): %1, confidence 16").arg(Team(14), Team(31))));
    QVERIFY(html.contains(QStringLiteral("Game 3 (%1 @ %2): %2, confidence 15").arg(Team(24), Team(30))));
    QVERIFY(html.contains(QStringLiteral("Tie-break guess: 44")));

    // Only player 1's two records of week 2 changed, to exactly these.
    const QList<QByteArray> old = before.split('\n');
    const QList<QByteArray> now = ReadAll(season_).split('\n');
    // Both records exist already and are replaced in place, so the number of lines stays the same.
    // The loop below also needs this, as it reads both lists with one index.
    QCOMPARE(now.size(), old.size());
    for (qsizetype i = 0; i < old.size(); ++i) {
        // Splitting at the line feed leaves the carriage return on each line, hence the \r in the
        // expected records. The Conf2 test names no player, so it relies on the fixture having
        // such a record for player 1 only.
        if (old[i].startsWith("Week2=211111111111111131"))
            QCOMPARE(now[i], QByteArray("Week2=221212121212121244\r"));
        else if (old[i].startsWith("Conf2="))
            QCOMPARE(now[i], QByteArray("Conf2=1GFEDCBA98765432\r"));
        else
            QCOMPARE(now[i], old[i]);
    }

    const QByteArray log = ReadAll(log_);
    QVERIFY2(log.contains("player 1 week 2: game 2 pick H->V, conf 2->16, game 3 conf 3->15"), log);
    // Game 3 was H and still is, so only its confidence is logged. An entry for an unchanged pick
    // would mean the log lists more than the differences.
    QVERIFY(!log.contains("game 3 pick"));
    QVERIFY(log.contains("guess 31->44 from 10.0.0.2"));
    // A link is all a player needs to get in, so no player's secret may end up in the log.
    for (const auto& [p, secret] : secrets_.byPlayer)
        QVERIFY(!log.contains(secret));
}

void TestPickPage::organiserChangeIsAConflict()
{
    const Form opened = FormOf(Get(Link(1)).body);
    // The organiser takes the pick of game 4 (the home team) away.
    FieldChange desk;
    desk.section = PlayerSection(1);
    desk.key = WeekKey(2);
    desk.base = QStringLiteral("211111111111111131");
    desk.mine = QStringLiteral("211011111111111131");
    // Splits the 18 characters into fields of one character each. The merge can then see that only
    // the fourth character, game 4, differs between base and mine.
    desk.fields = EvenFields(18, 1, [](int i) { return QStringLiteral("field %1").arg(i); });
    desk.missing = QStringLiteral("000000000000000000");
    const MergedSave saved = SaveMerged(season_, [&](const IniFile&) { return std::vector<FieldChange>{desk}; }, {}, true);
    QCOMPARE(saved.status, MergedSave::Status::Saved);
    const QByteArray afterDesk = ReadAll(season_);

    // The player, on the page opened before, picks the visitor there.
    Form f = opened;
    f.set("g4", "V");
    f.set("g5", "V");
    const PageResponse r = Post(Link(1), f.body());
    // Game 4 was changed on both sides since the form's base, so the whole submission is held
    // back. The pick of game 5, which clashes with nothing, is not saved either.
    QCOMPARE(r.status, 409);
    QVERIFY2(r.body.contains("The organiser changed your pick of game 4 since you opened this page; here it is now: "
                             "check and send again."),
             r.body);
    QCOMPARE(ReadAll(season_), afterDesk);
    // The page shows the organiser's pick now, on a new base.
    const Form again = FormOf(r.body);
    // The organiser left a 0 for game 4, so neither radio button is checked and the form has no
    // g4.
    QVERIFY(again.value("g4").isEmpty());
    QCOMPARE(again.value("base"), QByteArray("211011111111111131"));

    // A change that leaves game 4 alone merges beside the organiser's.
    Form other = opened;
    // This form still carries the old base and the old H for game 4. Since that H equals the base
    // it counts as no change by the player, so the organiser's 0 stands and only game 5 becomes 2:
    // 21102 and so on.
    other.set("g5", "V");
    QCOMPARE(Post(Link(1), other.body()).status, 200);
    QVERIFY(ReadAll(season_).contains("Week2=211021111111111131\r\n"));
}

void TestPickPage::failedSaveIsNotSaved()
{
    const QByteArray before = ReadAll(season_);
    Form f = FormOf(Get(Link(1)).body);
    f.set("g2", "V");
    PageResponse r;
    {
        // A disk that takes no file as large as the season.
        const FileSizeLimit full(static_cast<rlim_t>(before.size() / 2));
        QVERIFY(full.active());
        r = Post(Link(1), f.body());
    }
    QCOMPARE(r.status, 503);
    QVERIFY2(r.body.contains("Not saved, try again. ("), r.body);
    QVERIFY2(r.body.contains("File too large"), r.body);
    QCOMPARE(ReadAll(season_), before);
    // Once there is room, the same form saves.
    QCOMPARE(Post(Link(1), f.body()).status, 200);
}

void TestPickPage::organiserClosesTheWeek()
{
    // After Monday night week 3 is open: its games have no kickoffs.
    now_ = QDateTime(QDate(2024, 9, 17), QTime(9, 0), Eastern());
    const PageResponse open = Get(Link(1));
    QVERIFY(open.body.contains("Week 3 of the current season"));
    Form f = FormOf(open.body);
    QCOMPARE(f.value("week"), QByteArray("3"));
    // Week 3 has no confidences yet, so they are filled in to make a form that would otherwise be
    // accepted. The later refusal is then due to the closing alone.
    for (int g = 1; g <= 16; ++g)
        f.set("c" + QByteArray::number(g), QByteArray::number(g));
    f.set("g1", "H");

    const MergedSave closed = SaveMerged(season_, [](const IniFile& now) { return ForcedChanges(now, {CloseWeekEdit(3)}); },
                                         {}, true);
    QCOMPARE(closed.status, MergedSave::Status::Saved);
    const QByteArray before = ReadAll(season_);
    QVERIFY(before.contains("[PICKPAGE]\r\nClosed3=1\r\n"));
    QVERIFY(Get(Link(1)).body.contains("No week is open for picks now."));
    const PageResponse late = Post(Link(1), f.body());
    // The form names its own week, so the page can tell that it was meant for week 3 and does not
    // take it for some other one.
    QCOMPARE(late.status, 409);
    QVERIFY(late.body.contains("Week 3 has closed since you opened this page; nothing was saved."));
    QCOMPARE(ReadAll(season_), before);
}

void TestPickPage::wrongLinksAreSlowedDown()
{
    const QString peer = QStringLiteral("10.0.0.66");
    for (int i = 0; i < 5; ++i) {
        // Five different wrong links, each still answered with 403. The limit counts wrong
        // attempts from one address, not repeats of one link; the sixth gets 429.
        const QByteArray wrong = "/p/wrong" + QByteArray::number(i) + "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
        QCOMPARE(Get(wrong, peer).status, 403);
    }
    const PageResponse slowed = Get("/p/wrong5AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", peer);
    QCOMPARE(slowed.status, 429);
    std::map<QByteArray, QByteArray> headers(slowed.headers.begin(), slowed.headers.end());
    const int retry = headers["Retry-After"].toInt();
    QVERIFY2(retry >= 1 && retry <= 60, headers["Retry-After"]);
    // Even the right link waits from that address; another address is served.
    QCOMPARE(Get(Link(1), peer).status, 429);
    QCOMPARE(Get(Link(1), QStringLiteral("10.0.0.67")).status, 200);
    const QByteArray log = ReadAll(log_);
    // Two requests have been turned away with 429 by now, yet the log has one line: it records the
    // start of the slowdown, not each refusal.
    QCOMPARE(log.count("slowed down"), 1);
    QVERIFY(log.contains("slowed down 10.0.0.66 after 5 wrong links"));
    // After the minute the address is served again.
    now_ = now_.addSecs(61);
    QCOMPARE(Get(Link(1), peer).status, 200);
}

void TestPickPage::regeneratedLinkIsRefusedAtOnce()
{
    QCOMPARE(Get(Link(3)).status, 200);
    const QByteArray old = Link(3);
    // The links file is changed behind the back of a running page. The page has to go by the file
    // on its next request, with no restart and no grace period for the old link.
    const SecretsResult r = UpdatePickSecrets(links_, {}, {3});
    QVERIFY(r.secrets);
    QCOMPARE(Get(old).status, 403);
    // The new link comes from the result of the update; secrets_, and so Link(3), still has the
    // old one.
    QCOMPARE(Get("/p/" + r.secrets->byPlayer.at(3)).status, 200);
}

void TestPickPage::linksFileOthersMayReadIsNotUsed()
{
    QCOMPARE(Get(Link(1)).status, 200);
    QVERIFY(QFile::setPermissions(links_, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    const PageResponse r = Get(Link(1));
    // While others may read the file, even a right link is refused, and with 503, since the
    // trouble is the server's and not the player's. Once the permissions are narrowed again the
    // same page serves the same link.
    QCOMPARE(r.status, 503);
    QVERIFY(!r.body.contains(secrets_.byPlayer.at(1)));
    QVERIFY(QFile::setPermissions(links_, QFile::ReadOwner | QFile::WriteOwner));
    QCOMPARE(Get(Link(1)).status, 200);
}

void TestPickPage::manySubmissionsAtOnce()
{
    constexpr int Players = 50, Rounds = 4;
    Start(Players);
    std::vector<std::thread> threads;
    std::atomic<int> answered{0};
    // Sized before any thread starts, with slot 0 unused. Each thread appends to its own player's
    // list only and the outer vector never grows, so no lock is needed here.
    std::vector<std::vector<int>> statuses(Players + 1);
    for (int p = 1; p <= Players; ++p) {
        // The player number is captured by value because the loop goes on changing p while the
        // threads run. The statuses are only collected here and compared after all threads have
        // been joined.
        threads.emplace_back([this, p, &answered, &statuses] {
            for (int round = 1; round <= Rounds; ++round) {
                PageRequest get;
                get.method = "GET";
                get.target = Link(p);
                get.peer = QStringLiteral("10.1.0.%1").arg(p);
                // Each round starts from a newly fetched page, so its base includes the player's
                // previous save and the rounds of one player do not conflict with each other.
                Form f = FormOf(page_->Handle(get).body);
                for (int g = 2; g <= 16; ++g) {
                    // The sum's parity flips from one round to the next, so each round changes all
                    // 15 open picks and there is something to save each time.
                    f.set("g" + QByteArray::number(g), (g + round + p) % 2 ? "V" : "H");
                    f.set("c" + QByteArray::number(g), QByteArray::number(g));
                }
                f.set("guess", QByteArray::number(p + round));
                // The copy keeps the target and the peer. It has no Origin and no fetch site, and
                // is still expected to be accepted on the strength of the form's token.
                PageRequest post = get;
                post.method = "POST";
                post.contentType = "application/x-www-form-urlencoded";
                post.body = f.body();
                statuses[static_cast<std::size_t>(p)].push_back(page_->Handle(post).status);
                ++answered;
            }
        });
    }
    for (auto& t : threads)
        t.join();
    QCOMPARE(answered.load(), Players * Rounds);
    const IniFile doc = IniFile::load(season_);
    QCOMPARE(doc.loadState(), IniFile::LoadState::Read);
    for (int p = 1; p <= Players; ++p) {
        QCOMPARE(statuses[static_cast<std::size_t>(p)], std::vector<int>(Rounds, 200));
        // The last round's picks, written out by hand from the rule above.
        QString expected = p == 1 ? QStringLiteral("2") : QStringLiteral("0");
        for (int g = 2; g <= 16; ++g)
            expected += (g + Rounds + p) % 2 ? QStringLiteral("2") : QStringLiteral("1");
        expected += QStringLiteral("%1").arg(p + Rounds, 2, 10, QLatin1Char('0'));
        QCOMPARE(doc.value(PlayerSection(p), WeekKey(2)).value_or(QString()), expected);
        // The form sends confidences for games 2 to 16 only, yet the record of each player must be
        // complete, with 1 standing for closed game 1.
        QCOMPARE(doc.value(PlayerSection(p), ConfidenceKey(2)).value_or(QString()), QStringLiteral("123456789ABCDEFG"));
    }
    // One line for each accepted submission, 200 in all, so lines written at the same time are
    // neither lost nor run together.
    QCOMPARE(ReadAll(log_).count("saved player"), Players * Rounds);
}

void TestPickPage::publishedSiteShowsClosedWeeksOnly()
{
    // Replaces the page from init() with one that publishes the site; only then does the front
    // page link to it.
    Start(4, true);
    const PageResponse home = Get("/");
    QVERIFY(home.body.contains("href=\"/site/\""));
    const PageResponse index = Get("/site/");
    QCOMPARE(index.status, 200);
    QVERIFY(index.body.contains("<html"));
    QCOMPARE(Get("/site/week-1/pick-summary.html").status, 200);
    // Week 2 has open games: none of its pages, and no picks of it anywhere.
    QCOMPARE(Get("/site/week-2/pick-summary.html").status, 404);
    QCOMPARE(Get("/site/week-2/standings.html").status, 404);
    std::map<QByteArray, QByteArray> headers(index.headers.begin(), index.headers.end());
    QVERIFY(headers["Content-Security-Policy"].contains("style-src 'sha256-"));
    // Once week 2 is over, it is shown.
    now_ = QDateTime(QDate(2024, 9, 17), QTime(9, 0), Eastern());
    QCOMPARE(Get("/site/week-2/pick-summary.html").status, 200);
}

void TestPickPage::stoppedPageTakesNoSubmission()
{
    const QByteArray before = ReadAll(season_);
    Form f = FormOf(Get(Link(1)).body);
    f.set("g2", "V");
    // Stopping ends the saving, not the reading: the post is refused with the wording of a failed
    // save, while the same link still shows its page.
    page_->Stop();
    const PageResponse r = Post(Link(1), f.body());
    QCOMPARE(r.status, 503);
    QVERIFY(r.body.contains("Not saved, try again."));
    QCOMPARE(ReadAll(season_), before);
    QCOMPARE(Get(Link(1)).status, 200);
    page_->Stop(); // twice is fine
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include must stay in
// this file, because the class with Q_OBJECT is declared here and not in a header.
QTEST_GUILESS_MAIN(TestPickPage)
#include "test_pick_page.moc"

// The log is a record of the saves, not a part of them: a log that cannot be
// written leaves the picks saved, and the organiser is told once.
void TestPickPage::unwritableLogSavesAndWarns()
{
    // A folder of that name cannot be opened as a file, so writing the log fails whatever rights
    // the user running the test has.
    QVERIFY(QDir().mkpath(log_)); // a folder where the log would go
    Form f = FormOf(Get(Link(1)).body);
    f.set("g2", "V");
    f.set("guess", "44");
    // Must be set before the post that causes the warning. Qt Test also fails the test if the
    // announced message never comes, so this line is the check that the organiser is told.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^The pick page's log could not be written; "
                                                                         "submissions are saved but not logged: .*pick-page.log")));
    const PageResponse r = Post(Link(1), f.body());
    QCOMPARE(r.status, 200);
    // The first 2 is the closed game's stored visitor pick, the second the new pick of game 2: the
    // save went through although the log did not.
    QVERIFY(ReadAll(season_).contains("Week2=22"));
    // Once: the next submission says nothing more.
    f = FormOf(Get(Link(1)).body);
    f.set("guess", "45");
    QCOMPARE(Post(Link(1), f.body()).status, 200);
}
