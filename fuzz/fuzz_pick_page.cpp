// libFuzzer target: arbitrary bytes as a request to the pick page, answered
// on a scratch copy of a small season. The input reads like HTTP: a first
// line "METHOD TARGET", header lines up to an empty one, then the body. In
// the target and the body "@1" and "@2" stand for players' links and
// "@csrf" for player 1's form token, so the fuzzer gets past the gates.

#include "pick_fixture.h"

#include "pickpage/pick_log.h"
#include "pickpage/pick_page.h"
#include "pickpage/pick_secrets.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

using namespace kestrel;

namespace {

// __builtin_trap ends the process in every build, also where NDEBUG would strip an assert, and
// libFuzzer then reports the input that led there.
void check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

struct Scratch {
    QTemporaryDir dir;
    QString season, links;
    QByteArray seasonBytes;
    PickSecrets secrets;
    std::unique_ptr<PickPage> page;
    QByteArray csrf;

    // The steps build on each other: the season file and the links are made before page, and csrf
    // is read from an answer of that page.
    Scratch()
    {
        check(dir.isValid());
        season = dir.filePath(QStringLiteral("KESTREL.INI"));
        links = PickSecretsPath(season);
        seasonBytes = test::FixtureSeason(3);
        Restore();
        const SecretsResult made = UpdatePickSecrets(links, {1, 2, 3});
        check(made.secrets.has_value());
        secrets = *made.secrets;
        PickPageOptions o;
        o.seasonPath = season;
        o.secretsPath = links;
        o.publishSite = true;
        o.now = [] { return test::FixtureNow(); };
        o.log = std::make_shared<PickLog>(QStringLiteral("/dev/null"));
        page = std::make_unique<PickPage>(std::move(o));
        PageRequest get;
        get.method = "GET";
        get.target = "/p/" + secrets.byPlayer.at(1);
        get.peer = QStringLiteral("127.0.0.1");
        const PageResponse r = page->Handle(get);
        // The token is the value attribute right after name="csrf" in player 1's own page. With
        // the attributes in another order the capture is empty, and the check below stops the run
        // at its start.
        static const QRegularExpression token(QStringLiteral("name=\"csrf\" value=\"([^\"]+)\""));
        csrf = token.match(QString::fromUtf8(r.body)).captured(1).toLatin1();
        check(!csrf.isEmpty());
    }

    void Restore()
    {
        QFile f(season);
        check(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(f.write(seasonBytes) == seasonBytes.size());
    }

    // Works on its own copy of text, so the input stays as it came: a target of "/p/@1" becomes
    // the path of player 1's page, as in the constructor.
    QByteArray Fill(QByteArray text) const
    {
        return text.replace("@1", secrets.byPlayer.at(1)).replace("@2", secrets.byPlayer.at(2)).replace("@csrf", csrf);
    }
};

// Here at is the position of the line feed that ended the last line read, or -1 once the input has
// run out. With "GET /p/@1\nhost: x\n\nabc" it goes from 9 to 17 to 18, where the empty line ends
// the loop and the body is "abc".
PageRequest RequestOf(const QByteArray& input, const Scratch& scratch)
{
    PageRequest r;
    qsizetype at = input.indexOf('\n');
    const QByteArray first = input.left(at < 0 ? input.size() : at);
    const qsizetype space = first.indexOf(' ');
    r.method = space < 0 ? first : first.left(space);
    r.target = scratch.Fill(space < 0 ? QByteArray("/") : first.mid(space + 1));
    r.peer = QStringLiteral("10.9.0.1");
    while (at >= 0) {
        const qsizetype next = input.indexOf('\n', at + 1);
        const QByteArray line = input.mid(at + 1, next < 0 ? -1 : next - at - 1);
        at = next;
        if (line.isEmpty())
            break;
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = colon < 0 ? QByteArray() : line.mid(colon + 1).trimmed();
        if (name == "host")
            r.host = value;
        else if (name == "origin")
            r.origin = value;
        else if (name == "sec-fetch-site")
            r.fetchSite = value;
        else if (name == "content-type")
            r.contentType = value;
        else if (name == "x-peer")
            r.peer = QString::fromLatin1(value);
        else if (name == "x-secure")
            r.secure = value == "1";
    }
    r.body = at < 0 ? QByteArray() : scratch.Fill(input.mid(at + 1));
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built on the first input and kept for the later ones, which share its links, its token and
    // its page.
    static Scratch scratch;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const PageRequest request = RequestOf(input, scratch);
    const PageResponse response = scratch.page->Handle(request);

    check(response.status >= 200 && response.status < 600);
    // Every answer carries the page's safety headers, and no answer to a
    // request without a player's link shows one.
    bool csp = false, nosniff = false;
    for (const auto& [name, value] : response.headers) {
        csp = csp || (name == "Content-Security-Policy" && value.startsWith("default-src 'none'"));
        nosniff = nosniff || (name == "X-Content-Type-Options" && value == "nosniff");
    }
    check(csp && nosniff);
    // The input can hold this text itself, so a page that echoed it unescaped would stop here.
    check(!response.body.contains("<script"));
    for (const auto& [player, secret] : scratch.secrets.byPlayer) {
        // Only the target counts: a link that came in through the body alone must not come back in
        // the answer.
        if (!request.target.contains(secret))
            check(!response.body.contains(secret));
    }
    // A refused request wrote nothing.
    const bool changed = QFile(scratch.season).size() != scratch.seasonBytes.size() || [&] {
        // Equal sizes do not prove equal bytes, as one digit may have replaced another. A file
        // that cannot be opened counts as changed.
        QFile f(scratch.season);
        return !f.open(QIODevice::ReadOnly) || f.readAll() != scratch.seasonBytes;
    }();
    if (response.status != 200)
        check(!changed);
    // An accepted request may have written. The next input must find the season file as it was, or
    // its result would depend on the inputs before it.
    if (changed)
        scratch.Restore();
    return 0;
}
