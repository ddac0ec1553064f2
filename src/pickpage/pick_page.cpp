/*
 * Answers the pick page's requests: a personal link shows a player the open week's form, and the
 * same link takes the form back. Handle picks the route; request threads work on unchanging
 * snapshots of the season and secrets files, read anew when a file's identity changes. A posted
 * form is checked against the snapshot, queued as a job, and its thread waits for the answer. One
 * writer thread saves waiting jobs together, judging them again on the file as the save finds it.
 * Stop ends that thread and answers the jobs still queued.
 */
#include "pickpage/pick_page.h"

#include "entry/picks.h"
#include "pickpage/pick_closing.h"
#include "pickpage/pick_log.h"
#include "pickpage/pick_page_html.h"
#include "pickpage/pick_secrets.h"
#include "season/loaders.h"
#include "season/season_files.h"
#include "season/season_keys.h"
#include "season/spread_text.h"
#include "season/teams.h"
#include "site/season_site.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMessageAuthenticationCode>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

#include <sys/random.h>
#include <sys/stat.h>

namespace kestrel {

namespace {

constexpr qsizetype MostBody = 64 * 1024;
constexpr qsizetype MostTarget = 2048;
// A game has two fields, its pick and its confidence, and five more belong to the whole form, so a
// real form stays well below this.
constexpr int MostFields = 3 * MostGames + 16;
constexpr qsizetype MostFieldText = 256;
// The fifth wrong link within the window below locks its address out.
constexpr int WrongLinksAllowed = 5;
constexpr int WrongLinkWindowSeconds = 60;
constexpr std::size_t MostPeersTracked = 4096;

// Which version of a file is on disk: a save replaces the file (a new
// inode), an edit in place changes its size or time, a chmod its mode and
// change time.
struct Identity {
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    qint64 mtimeNs = 0;
    qint64 ctimeNs = 0;
    mode_t mode = 0;
    bool operator==(const Identity&) const = default;
};

// A file that cannot be looked at gives the default identity, so a missing file equals itself and
// is not tried again with each request until it appears. With follow, a link's target is judged;
// without it, the link itself.
Identity IdentityOf(const QString& path, bool follow)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(path);
    if ((follow ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) != 0)
        return {};
    return {true,
            st.st_dev,
            st.st_ino,
            st.st_size,
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec,
            st.st_mode};
}

// Not changed once published, so threads read it without a lock. When error is set, doc is null
// and the season is empty: test error before using anything else.
struct Snapshot {
    Identity id;
    QString error; // the season could not be read: why
    std::shared_ptr<const IniFile> doc;
    Season league;
    std::vector<QString> names;
    FileSettings settings;
    ClosedWeeks closed;
    QString seasonName;
};

struct SecretsSnapshot {
    Identity id;
    std::optional<PickSecrets> secrets;
    QString error;
};

// A player's week as the file holds it.
struct WeekRecords {
    PickRow picks{};
    ConfidenceRow confidence{};
    bool confidenceStored = false;
};

// Starts as Failed, so an outcome nobody filled in does not read as saved. Conflicts go with
// Conflict, closedGames with Closed, stored with Saved and reason with Failed.
struct Outcome {
    enum class Kind { Saved, Conflict, Closed, Failed } kind = Kind::Failed;
    QString reason;
    std::vector<MergeConflict> conflicts;
    std::vector<int> closedGames;
    WeekRecords stored;
};

// Shared by the request thread that waits and the writer that answers. The answer must be set
// exactly once: a second set_value throws, and a job left without one keeps its request waiting.
struct Job {
    int player = 0;
    int week = 0;
    QString peer;
    std::vector<FieldChange> changes;
    std::vector<int> changedGames; // games whose pick or confidence this changes
    bool changesGuess = false;
    // Filled in by the writer from the file just before the save, so the log tells the real change
    // and not the one the page assumed.
    WeekRecords before;
    std::promise<Outcome> answer;
};

// The key lives as long as the process, so a form opened before a restart no longer passes the
// token check and has to be opened again.
QByteArray RandomKey()
{
    QByteArray key(32, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < key.size()) {
        // getrandom may return fewer bytes than asked or be interrupted by a signal, hence the
        // loop.
        const ssize_t n = ::getrandom(key.data() + got, static_cast<size_t>(key.size() - got), 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        got += n;
    }
    // Without the random source, a key from the clock and the process is
    // still one no page has seen; the links themselves need no key.
    if (got < key.size())
        key = QCryptographicHash::hash(QByteArray::number(QDateTime::currentMSecsSinceEpoch())
                                           + QByteArray::number(qint64(::getpid())) + QByteArray::number(quintptr(&key)),
                                       QCryptographicHash::Sha256);
    return key;
}

// Goes through all bytes even after a difference, so the time taken does not tell how much of a
// guessed token was right. The early return gives away only the length.
bool SameBytes(QByteArrayView a, QByteArrayView b)
{
    if (a.size() != b.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

bool LinkChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// Only plain names reach a route: no escapes, no "..", no empty segment.
bool PlainPath(QByteArrayView path)
{
    // A path has to start with a slash, and its length is limited before it is scanned.
    if (path.isEmpty() || path.front() != '/' || path.size() > MostTarget)
        return false;
    for (char c : path) {
        if (!LinkChar(c) && c != '/' && c != '.')
            return false;
    }
    // The "/." test keeps out names that start with a dot as well as "/./".
    return !path.contains("..") && !path.contains("//") && !path.contains("/.");
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// application/x-www-form-urlencoded, strictly: printable ASCII once
// decoded, each name once, short names and values.
std::optional<std::map<QByteArray, QByteArray>> ParseForm(QByteArrayView body)
{
    std::map<QByteArray, QByteArray> fields;
    if (body.isEmpty())
        return fields;
    // Undoes the escapes of one name or value; false as soon as something does not fit.
    auto decode = [](QByteArrayView raw, QByteArray& out) {
        out.clear();
        for (qsizetype i = 0; i < raw.size(); ++i) {
            char c = raw[i];
            if (c == '+') {
                c = ' ';
            } else if (c == '%') {
                // Both hex digits must be there: "%41" at the very end passes with i + 2 one below
                // the size, while "%4" does not.
                if (i + 2 >= raw.size())
                    return false;
                const int hi = HexValue(raw[i + 1]), lo = HexValue(raw[i + 2]);
                if (hi < 0 || lo < 0)
                    return false;
                // For "%41" this gives 4 * 16 + 1 = 65, the letter A.
                c = static_cast<char>(hi * 16 + lo);
                i += 2;
            }
            // Tested after decoding, so an escaped line break such as "%0A" is refused like a
            // plain one.
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e)
                return false;
            out += c;
            if (out.size() > MostFieldText)
                return false;
        }
        return true;
    };
    int count = 0;
    qsizetype from = 0;
    // The <= lets a body that ends in '&' go through one last empty pair, which is skipped. For
    // "a=1" from becomes 4, past the size of 3, and the loop ends.
    while (from <= body.size()) {
        qsizetype to = body.indexOf('&', from);
        if (to < 0)
            to = body.size();
        const QByteArrayView pair = body.sliced(from, to - from);
        from = to + 1;
        if (pair.isEmpty())
            continue;
        if (++count > MostFields)
            return std::nullopt;
        const qsizetype eq = pair.indexOf('=');
        QByteArray name, value;
        // A name without '=' gets an empty value. Only the first '=' splits, so later ones belong
        // to the value.
        if (!decode(eq < 0 ? pair : pair.first(eq), name) || (eq >= 0 && !decode(pair.sliced(eq + 1), value)))
            return std::nullopt;
        // emplace does not replace an entry, so a repeated name shows as a failed insert. Refusing
        // it leaves no question which of the two values counts.
        if (name.isEmpty() || !fields.emplace(std::move(name), std::move(value)).second)
            return std::nullopt;
    }
    return fields;
}

// Three digits at most keep the sum at 999 or less, so it cannot overflow. Signs and blanks are
// refused, while leading zeros pass: "007" is 7.
std::optional<int> SmallNumber(const QByteArray& text, int most)
{
    if (text.isEmpty() || text.size() > 3)
        return std::nullopt;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n <= most ? std::optional<int>(n) : std::nullopt;
}

// The C locale keeps English day and month names whatever language the server runs in.
QString KickoffWords(const QDateTime& kickoff)
{
    const QDateTime local = kickoff.toTimeZone(KickoffTimeZone());
    return QLocale::c().toString(local, QStringLiteral("ddd MMM d, h:mm AP")) + QStringLiteral(" ET");
}

QString KickoffTime(const QDateTime& kickoff)
{
    const QDateTime local = kickoff.toTimeZone(KickoffTimeZone());
    return QLocale::c().toString(local, QStringLiteral("h:mm AP")) + QStringLiteral(" ET");
}

QString PointsText(const Season& s, int week, int game)
{
    // Gives the two places of the game in the week's schedule row, visitor first.
    const auto [v, h] = GameSlots(game);
    const QString visitor = TeamName(s, s.Schedule[week][v]);
    const QString home = TeamName(s, s.Schedule[week][h]);
    if (s.IgnoreSpread)
        return QStringLiteral("Picked without points");
    // Either side's text may be empty, and only the sides that have one are named.
    const QString pv = SpreadText(s, week, v), ph = SpreadText(s, week, h);
    if (!pv.isEmpty() && !ph.isEmpty())
        return QStringLiteral("%1 get %2, %3 get %4").arg(visitor, pv, home, ph);
    if (!pv.isEmpty())
        return QStringLiteral("%1 get %2").arg(visitor, pv);
    if (!ph.isEmpty())
        return QStringLiteral("%1 get %2").arg(home, ph);
    return QStringLiteral("No points");
}

QString PickLetter(int pick)
{
    return pick == PickHome ? QStringLiteral("H") : pick == PickVisitor ? QStringLiteral("V") : QStringLiteral("-");
}

QString SeasonCaption(const QString& name)
{
    return name == QLatin1String("Current") ? QStringLiteral("the current season")
                                             : QStringLiteral("the %1 season").arg(name);
}

// The page's policy allows a style block only by the hash of its exact text, so the hashes are
// taken from the finished body; a later change to a style block would make the browser ignore it.
// Each source begins with a blank, and a body without styles gives an empty result.
QByteArray StyleHashes(const QByteArray& body)
{
    QByteArray sources;
    qsizetype at = 0;
    for (;;) {
        const qsizetype open = body.indexOf("<style>", at);
        if (open < 0)
            break;
        // "<style>" is 7 characters long, and the hash covers only what stands between the tags.
        const qsizetype start = open + 7;
        const qsizetype close = body.indexOf("</style>", start);
        if (close < 0)
            break;
        sources += " 'sha256-"
            + QCryptographicHash::hash(QByteArrayView(body).sliced(start, close - start), QCryptographicHash::Sha256).toBase64()
            + "'";
        at = close;
    }
    return sources;
}

// Finish tells browsers not to guess a type, so a file kind missing here is offered as plain bytes
// and not shown.
QByteArray ContentTypeOf(const QString& name)
{
    if (name.endsWith(QLatin1String(".html")))
        return "text/html; charset=utf-8";
    if (name.endsWith(QLatin1String(".css")))
        return "text/css; charset=utf-8";
    if (name.endsWith(QLatin1String(".csv")))
        return "text/csv; charset=utf-8";
    if (name.endsWith(QLatin1String(".txt")))
        return "text/plain; charset=utf-8";
    return "application/octet-stream";
}

QString GameTitle(const Season& s, int week, int game)
{
    const auto [v, h] = GameSlots(game);
    return QStringLiteral("Game %1 (%2 @ %3)").arg(game).arg(TeamName(s, s.Schedule[week][v]), TeamName(s, s.Schedule[week][h]));
}

QString TeamOfPick(const Season& s, int week, int game, int pick)
{
    const auto [v, h] = GameSlots(game);
    if (pick == PickVisitor)
        return TeamName(s, s.Schedule[week][v]);
    if (pick == PickHome)
        return TeamName(s, s.Schedule[week][h]);
    return {};
}

// A game with a kickoff and no result yet is explained by its kickoff time; a played one, or one
// without a kickoff, is just called closed.
QString ClosedWhy(const Season& s, int week, int game)
{
    const auto kickoff = GameKickoff(s, week, game);
    if (kickoff && !IsPlayed(s, week, game))
        return GameTitle(s, week, game) + QStringLiteral(" kicked off at ") + KickoffTime(*kickoff);
    return GameTitle(s, week, game) + QStringLiteral(" is closed");
}

QString CountWords(int n)
{
    return n == 2 ? QStringLiteral("twice") : QStringLiteral("%1 times").arg(n);
}

// Games 2, 5 and 9 give "2, 5 and 9", and two games have no comma at all.
QString GameList(const std::vector<int>& games)
{
    QString out;
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (i > 0)
            out += i + 1 == games.size() ? QStringLiteral(" and ") : QStringLiteral(", ");
        out += QString::number(games[i]);
    }
    return out;
}

} // namespace

struct PickPage::Impl {
    PickPageOptions options;
    QByteArray csrfKey = RandomKey();

    // Hundreds of requests look at the snapshot at once: its lock is held
    // only to copy the pointer, never while a new one is read.
    std::mutex snapMutex;
    // Null until the first request. Replaced as a whole and not altered, so a request that still
    // holds the old one finishes on it undisturbed.
    std::shared_ptr<const Snapshot> snap;
    // Lets one thread at a time read a changed season file. It is taken before snapMutex, and no
    // code takes the two the other way round.
    std::mutex reloadMutex;

    std::shared_ptr<const Snapshot> Latest()
    {
        std::lock_guard lock(snapMutex);
        return snap;
    }
    // Unlike the season's, this lock is held while the file is read.
    std::mutex secretsMutex;
    std::shared_ptr<const SecretsSnapshot> secrets;

    // The times of recent wrong links, oldest first, and the end of a lock if there is one.
    struct Peer {
        std::deque<QDateTime> wrong;
        QDateTime lockedUntil;
    };
    std::mutex peerMutex;
    std::unordered_map<QString, Peer> peers;

    std::mutex siteMutex;
    // The snapshot and week the pages were built from. Holding the pointer keeps that snapshot
    // alive, so a new one cannot turn up at the same address and pass for it.
    std::shared_ptr<const Snapshot> siteSnap;
    int siteWeek = -1;
    std::shared_ptr<const SitePages> site;

    std::mutex queueMutex;
    std::condition_variable queueReady;
    std::deque<std::shared_ptr<Job>> queue;
    // Guarded by queueMutex like the queue: once it is set, Submit adds no further job.
    bool stopping = false;
    std::thread writer;

    explicit Impl(PickPageOptions o) : options(std::move(o))
    {
        // Started in the constructor's body, when the members are all initialised, because the
        // loop uses the mutex and the queue at once.
        writer = std::thread([this] { WriteLoop(); });
    }

    QDateTime Now() const { return options.now ? options.now() : QDateTime::currentDateTimeUtc(); }

    std::shared_ptr<const Snapshot> Current()
    {
        // The usual case costs one stat call and a pointer copy; the file is parsed only when its
        // identity has changed.
        const Identity id = IdentityOf(options.seasonPath, true);
        if (auto known = Latest(); known && known->id == id)
            return known;
        std::lock_guard lock(reloadMutex);
        // Looked at again: while this request waited, the thread before it
        // may have read the very file it would read.
        const Identity current = IdentityOf(options.seasonPath, true);
        if (auto known = Latest(); known && known->id == current)
            return known;
        auto next = std::make_shared<Snapshot>();
        // The identity was taken before the file is loaded. If a save comes in between, newer
        // contents sit under the older identity and the next request simply loads again. Taken
        // afterwards, old contents could pass for the new file.
        next->id = current;
        auto doc = std::make_shared<IniFile>(IniFile::load(options.seasonPath));
        // A failure is published like a success, so a broken file is not parsed again with each
        // request until it changes.
        if (doc->loadState() != IniFile::LoadState::Read) {
            next->error = doc->loadState() == IniFile::LoadState::Missing
                              ? QStringLiteral("The season file is not there.")
                              : doc->loadError();
        } else {
            SilentSink sink;
            LoadLeagueSeason(next->league, *doc, true, sink);
            next->names = ReadPlayerNames(*doc, next->league.MaxPlayers);
            next->settings = ReadFileSettings(*doc);
            next->closed = ReadClosedWeeks(*doc, next->league.MaxWeeks);
            const QString folder = QFileInfo(options.seasonPath).absolutePath();
            next->seasonName = SeasonName(options.seasonPath, folder + QLatin1Char('/') + QLatin1String(DefaultIniName), sink);
            next->doc = std::move(doc);
        }
        std::shared_ptr<const Snapshot> made = std::move(next);
        std::lock_guard lock2(snapMutex);
        snap = made;
        return made;
    }

    std::shared_ptr<const SecretsSnapshot> CurrentSecrets()
    {
        // The link itself is looked at here, not its target. The mode belongs to the identity, so
        // a chmod alone has the file read again.
        const Identity id = IdentityOf(options.secretsPath, false);
        std::lock_guard lock(secretsMutex);
        if (secrets && secrets->id == id)
            return secrets;
        auto next = std::make_shared<SecretsSnapshot>();
        next->id = id;
        SecretsResult r = ReadPickSecrets(options.secretsPath);
        next->secrets = std::move(r.secrets);
        next->error = std::move(r.error);
        secrets = std::move(next);
        return secrets;
    }

    // Wrong links --------------------------------------------------------

    int LockedFor(const QString& peer, const QDateTime& now)
    {
        std::lock_guard lock(peerMutex);
        auto it = peers.find(peer);
        if (it == peers.end() || !it->second.lockedUntil.isValid() || now >= it->second.lockedUntil)
            return 0;
        // secsTo cuts off fractions, so the last part of a second would come out as 0, which means
        // not locked; hence at least 1.
        return std::max<int>(1, static_cast<int>(now.secsTo(it->second.lockedUntil)));
    }

    // Counts one wrong link against its address and locks the address when the window holds too
    // many. The log is written after the lock is released, so a slow disk does not hold up other
    // requests.
    void NoteWrongLink(const QString& peer, const QDateTime& now)
    {
        int wrongLinks = 0;
        {
            std::lock_guard lock(peerMutex);
            // Cleaning up only when the table is full keeps the usual call short; if that frees
            // nothing, entries are dropped regardless.
            if (peers.size() >= MostPeersTracked)
                Forget(now);
            // Addresses without end (a spray of IPv6 ones) must not fill the
            // memory: the table stays bounded, whatever it then forgets.
            while (peers.size() >= MostPeersTracked)
                peers.erase(peers.begin());
            Peer& p = peers[peer];
            // Takes off the times that have left the window, so what remains is the count of the
            // last 60 seconds.
            while (!p.wrong.empty() && p.wrong.front().secsTo(now) >= WrongLinkWindowSeconds)
                p.wrong.pop_front();
            p.wrong.push_back(now);
            if (static_cast<int>(p.wrong.size()) >= WrongLinksAllowed) {
                // The lock runs from the oldest wrong link of the window. Links at seconds 0, 10,
                // 20, 30 and 40 lock at 40 until 60, so the wait is 20 seconds.
                p.lockedUntil = p.wrong.front().addSecs(WrongLinkWindowSeconds);
                // Makes sure that the lock lasts at least a second.
                if (p.lockedUntil <= now)
                    p.lockedUntil = now.addSecs(1);
                wrongLinks = static_cast<int>(p.wrong.size());
                // Counting begins afresh after the lock. The number was taken before this, for the
                // log.
                p.wrong.clear();
            }
        }
        if (wrongLinks > 0 && options.log)
            if (!options.log->SlowDown(now, peer, wrongLinks))
                WarnLogFailed();
    }

    // Drops the peers nothing is held against any more (peerMutex held).
    void Forget(const QDateTime& now)
    {
        for (auto it = peers.begin(); it != peers.end();) {
            const Peer& p = it->second;
            const bool locked = p.lockedUntil.isValid() && now < p.lockedUntil;
            // The newest wrong link decides: if even that one has left the window, the older ones
            // have too.
            const bool recent = !p.wrong.empty() && p.wrong.back().secsTo(now) < WrongLinkWindowSeconds;
            it = locked || recent ? std::next(it) : peers.erase(it);
        }
    }

    // CSRF ---------------------------------------------------------------

    QByteArray Token(int player, int week) const
    {
        // An HMAC over player and week, so a form passes only for the player and week it was given
        // out for. The colon keeps pairs apart: without it player 1 in week 12 and player 11 in
        // week 2 would both be "112". Nothing has to be stored, since Submit computes it again.
        return QMessageAuthenticationCode::hash(QByteArray::number(player) + ':' + QByteArray::number(week), csrfKey,
                                                QCryptographicHash::Sha256)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    }

    // Reading a player's records ------------------------------------------

    static WeekRecords ReadWeek(const IniFile& doc, const Season& league, int player, int week)
    {
        WeekRecords r;
        std::vector<PickRow> picks;
        std::vector<ConfidenceRow> confidence;
        int missing = 0;
        PlayerPicksReader reader(doc, league.MaxWeeks, league.League);
        // The reader gives all weeks of the player; the size tests keep a week outside the file's
        // records from being read past the end. In that case there are no picks and each
        // confidence is 1.
        if (reader.Read(player, picks, confidence, missing) && week >= FirstWeek
            && week < static_cast<int>(picks.size()) && week < static_cast<int>(confidence.size())) {
            r.picks = picks[static_cast<std::size_t>(week)];
            r.confidence = confidence[static_cast<std::size_t>(week)];
        } else {
            for (int g = FirstGame; g <= league.League.MaxGames; ++g)
                r.confidence[g] = 1;
        }
        // Tells a confidence that was stored from one that was merely filled in, which PageView
        // needs to decide whether to show the fields blank.
        r.confidenceStored = doc.value(PlayerSection(player), ConfidenceKey(week)).has_value();
        return r;
    }

    // Turns a player's records into what the HTML code needs. It serves the open form, the receipt
    // and the refusals alike, and depends on the caller having checked that player is within
    // names.
    pickhtml::PlayerPage PageView(const Snapshot& sn, int player, int week, const QByteArray& secret,
                                  const WeekRecords& records, const QDateTime& now) const
    {
        const Season& s = sn.league;
        pickhtml::PlayerPage page;
        page.seasonCaption = SeasonCaption(sn.seasonName);
        page.week = week;
        page.playerName = sn.names[static_cast<std::size_t>(player)];
        page.action = QStringLiteral("/p/") + QString::fromLatin1(secret);
        // Week 0 means that no week is open. The page then has a name and a caption but no games
        // and no token.
        if (week < FirstWeek)
            return page;
        const WeekSetup setup = SetUpWeek(s, week);
        const int maxGames = s.League.MaxGames;
        page.usesConfidence = UsesConfidence(s, sn.settings);
        page.numGames = setup.numGames;
        page.tieBreakHeading = TieBreakGameHeading(s, week);
        // The tie-break guess shares the row with the picks, in a place of its own.
        page.guess = records.picks[static_cast<std::size_t>(s.League.TieBreakIndex)];
        page.csrf = QString::fromLatin1(Token(player, week));
        // The records as shown travel with the form. Submit compares against them, so it sees what
        // the player changed even if the organiser has altered the file meanwhile.
        page.baseRecord = EncodePickRecord(records.picks, maxGames);
        page.baseConfidence = EncodeConfidenceRecord(records.confidence, maxGames);
        // Judged over the whole week and not game by game, so the confidence fields are either all
        // blank or all filled.
        const bool blank = ConfidenceNeverStored(records.confidenceStored, records.confidence, setup.shown, maxGames)
                           || ConfidenceNotEntered(records.picks, records.confidence, setup.shown, maxGames);
        for (int g = FirstGame; g <= maxGames; ++g) {
            if (!setup.shown[g])
                continue;
            const auto [v, h] = GameSlots(g);
            pickhtml::GameRow row;
            row.game = g;
            row.visitor = TeamName(s, s.Schedule[week][v]);
            row.home = TeamName(s, s.Schedule[week][h]);
            row.points = PointsText(s, week, g);
            if (const auto k = GameKickoff(s, week, g))
                row.kickoff = KickoffWords(*k);
            row.closed = GameClosed(s, sn.closed, week, g, now);
            row.pick = records.picks[g];
            // 0 stands for not entered, as real confidences start at 1.
            row.confidence = blank ? 0 : records.confidence[g];
            page.games.push_back(std::move(row));
        }
        return page;
    }

    // Responses ----------------------------------------------------------

    static PageResponse Respond(int status, QByteArray body, bool personal)
    {
        PageResponse r;
        r.status = status;
        r.body = std::move(body);
        return Finish(std::move(r), personal);
    }

    // Adds the headers that pages and site files share. It must see the final body, because the
    // style hashes are computed from it.
    static PageResponse Finish(PageResponse r, bool personal)
    {
        const QByteArray styles = StyleHashes(r.body);
        r.headers.emplace_back("Content-Security-Policy",
                               "default-src 'none'; style-src " + (styles.isEmpty() ? QByteArray(" 'none'") : styles).trimmed()
                                   + "; img-src 'self' data:; form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
        r.headers.emplace_back("X-Content-Type-Options", "nosniff");
        // The secret is part of a personal page's address, and this keeps the browser from passing
        // the address on when a link is followed.
        r.headers.emplace_back("Referrer-Policy", "no-referrer");
        // Keeps a player's picks out of browser and proxy caches, and makes going back to the form
        // fetch it anew.
        if (personal)
            r.headers.emplace_back("Cache-Control", "no-store");
        return r;
    }

    static PageResponse Note(int status, const QString& title, const QStringList& text, bool personal = true)
    {
        return Respond(status, pickhtml::NotePage(title, text), personal);
    }

    PageResponse Home()
    {
        if (options.publishSite)
            return Respond(200, pickhtml::NotePage(QStringLiteral("Pick page"),
                                                   {QStringLiteral("Open your personal link to enter your picks.")},
                                                   QStringLiteral("The pool's standings"), QStringLiteral("/site/")),
                           false);
        return Respond(200, pickhtml::NotePage(QStringLiteral("Pick page"),
                                               {QStringLiteral("Open your personal link to enter your picks.")}),
                       false);
    }

    // Serves the pool's pages up to the last week in which all games are closed, so no pick can be
    // seen while others may still be made.
    PageResponse Site(const QString& rest)
    {
        const auto sn = Current();
        if (!sn->error.isEmpty())
            return Note(503, QStringLiteral("Not available"), {QStringLiteral("The pool's pages cannot be shown now.")}, false);
        const int week = LastClosedWeek(sn->league, sn->closed, Now());
        if (week < FirstWeek)
            return Note(404, QStringLiteral("Nothing to show yet"),
                        {QStringLiteral("The pool's pages appear once the first week's games have kicked off.")}, false);
        std::shared_ptr<const SitePages> pages;
        {
            // Held while the pages are built, so simultaneous visitors wait for one build and do
            // not each start their own.
            std::lock_guard lock(siteMutex);
            // Rebuilt when the season file has changed, or when time alone has closed another week
            // on an unchanged file.
            if (siteSnap != sn || siteWeek != week) {
                Season whole;
                SilentSink sink;
                // The snapshot holds only what the form needs, so the full season is loaded here
                // from the same document.
                LoadWholeSeason(whole, *sn->doc, true, sink);
                const QString folder = QFileInfo(options.seasonPath).absolutePath();
                site = std::make_shared<const SitePages>(
                    BuildSeasonSite(whole, sn->settings, sn->names, week, sn->seasonName, Now(), sink,
                                    folder + QLatin1Char('/') + QLatin1String(DefaultIniName)));
                siteSnap = sn;
                siteWeek = week;
            }
            pages = site;
        }
        // An empty rest becomes "index.html" and "x/" becomes "x/index.html".
        QString name = rest;
        if (name.isEmpty() || name.endsWith(QLatin1Char('/')))
            name += QStringLiteral("index.html");
        // The name is looked up among the built pages and not on the disk, so no path can reach
        // another file.
        const auto it = pages->find(name);
        if (it == pages->end() || name == QLatin1String(SiteListName))
            return NotFound();
        PageResponse r;
        r.body = it->second;
        r.contentType = ContentTypeOf(name);
        return Finish(std::move(r), false);
    }

    static PageResponse NotFound()
    {
        return Note(404, QStringLiteral("Not found"), {QStringLiteral("There is no such page.")}, false);
    }

    // Resolves a personal link to its player, then shows the form or takes it. Trouble with the
    // files gives 503 and is not counted against the visitor; only a secret that belongs to nobody
    // is.
    PageResponse Personal(const PageRequest& req, const QByteArray& secret)
    {
        const QDateTime now = Now();
        // Asked before the secret is looked up, so a locked address learns nothing from further
        // tries. A right link from that address has to wait as well.
        if (const int wait = LockedFor(req.peer, now); wait > 0) {
            PageResponse r = Note(429, QStringLiteral("Slow down"),
                                  {QStringLiteral("Too many wrong links came from your address. Try again in a minute.")});
            r.headers.emplace_back("Retry-After", QByteArray::number(wait));
            return r;
        }
        const auto sec = CurrentSecrets();
        if (!sec->secrets)
            return Note(503, QStringLiteral("Not available"),
                        {QStringLiteral("The personal links cannot be checked now; tell the organiser.")});
        const int player = sec->secrets->PlayerOf(secret);
        const auto sn = Current();
        // Worked out in one place with the bounds first: the && chain does not touch names until
        // the number is known to lie inside it.
        const bool named = player >= FirstPlayer && sn->error.isEmpty()
                           && player < static_cast<int>(sn->names.size())
                           && !sn->names[static_cast<std::size_t>(player)].isEmpty();
        // 0 means that no player has this secret. This comes before the season's own error, so a
        // wrong link is counted even while the season cannot be read.
        if (player == 0) {
            NoteWrongLink(req.peer, now);
            return Note(403, QStringLiteral("Not a valid link"),
                        {QStringLiteral("This link is not valid. Ask the organiser for your personal link.")});
        }
        if (!sn->error.isEmpty())
            return Note(503, QStringLiteral("Not available"), {QStringLiteral("The season cannot be read now; try again soon.")});
        if (!named)
            return Note(403, QStringLiteral("Not a valid link"),
                        {QStringLiteral("This link belongs to no player of the season. Ask the organiser.")});
        if (req.method == "POST")
            return Submit(req, *sn, player, secret, now);
        // With no week open this is 0; the records then stay empty and PageView shows a page
        // without games.
        const int week = OpenWeek(sn->league, sn->closed, now);
        const WeekRecords records = week >= FirstWeek ? ReadWeek(*sn->doc, sn->league, player, week) : WeekRecords{};
        return Respond(200, pickhtml::PlayerPageHtml(PageView(*sn, player, week, secret, records, now)), true);
    }

    bool SameOrigin(const PageRequest& req) const
    {
        // A browser that says where the form came from is believed: the
        // page's own referrer policy makes it send "Origin: null" with its
        // own forms, and only Sec-Fetch-Site tells those from a stranger's.
        if (!req.fetchSite.isEmpty() && req.fetchSite.compare("same-origin", Qt::CaseInsensitive) != 0)
            return false;
        // A client may send no Origin at all. The form still needs a valid token further on.
        if (req.origin.isEmpty())
            return true;
        // By now a fetchSite that is present can only be same-origin, so its presence is enough.
        if (req.origin == "null")
            return !req.fetchSite.isEmpty();
        if (req.host.isEmpty())
            return false;
        // The scheme counts as well as the host: a page on http is not the same origin as one on
        // https.
        const QByteArray expected = (req.secure ? QByteArray("https://") : QByteArray("http://")) + req.host;
        return req.origin.compare(expected, Qt::CaseInsensitive) == 0;
    }

    // Shows the form again on the given records, which become its new base. Sending it again is
    // thus judged against what the player now sees.
    PageResponse Refused(int status, const Snapshot& sn, int player, int week, const QByteArray& secret,
                         const WeekRecords& shown, const QStringList& messages, const QDateTime& now)
    {
        pickhtml::PlayerPage page = PageView(sn, player, week, secret, shown, now);
        page.heading = QStringLiteral("Not saved");
        page.messages = messages;
        return Respond(status, pickhtml::PlayerPageHtml(page), true);
    }

    // Checks a posted form and, if it holds, has the writer save it. The cheap tests on type, size
    // and origin come first, then the token, and only then are the fields looked at. Problems with
    // picks are gathered and shown together. Everything before the queue works on the snapshot, so
    // the writer still judges closing and conflicts on the file itself.
    PageResponse Submit(const PageRequest& req, const Snapshot& sn, int player, const QByteArray& secret,
                        const QDateTime& now)
    {
        const Season& s = sn.league;
        const int maxGames = s.League.MaxGames;
        // Drops parameters such as "; charset=UTF-8" before the comparison.
        const auto type = req.contentType.split(';').front().trimmed().toLower();
        if (type != "application/x-www-form-urlencoded")
            return Note(415, QStringLiteral("Not saved"), {QStringLiteral("The form came in a form this page does not take.")});
        if (req.body.size() > MostBody)
            return Note(413, QStringLiteral("Not saved"), {QStringLiteral("The form is too large.")});
        if (!SameOrigin(req))
            return Note(403, QStringLiteral("Not saved"), {QStringLiteral("The form came from another site; nothing was saved.")});
        const auto form = ParseForm(req.body);
        if (!form)
            return Note(400, QStringLiteral("Not saved"), {QStringLiteral("The form could not be read; nothing was saved.")});
        auto field = [&](const QByteArray& name) -> const QByteArray* {
            const auto it = form->find(name);
            return it == form->end() ? nullptr : &it->second;
        };
        const QByteArray* weekText = field("week");
        const QByteArray* token = field("csrf");
        // Bounded by the season's weeks before it is used anywhere as an index.
        const auto week = weekText ? SmallNumber(*weekText, s.MaxWeeks) : std::nullopt;
        if (!token || !week || !SameBytes(*token, Token(player, *week)))
            return Note(403, QStringLiteral("Not saved"),
                        {QStringLiteral("This form is not one this page gave out; open your link again.")});
        for (const auto& [name, value] : *form) {
            // Named fields are tried before the letter rule, as "guess" starts with g too. "g0"
            // and a lone "g" both come to 0, below FirstGame, and count as unknown.
            const bool known = name == "csrf" || name == "week" || name == "base" || name == "basec" || name == "guess"
                               || ((name.startsWith('g') || name.startsWith('c'))
                                   && SmallNumber(name.mid(1), maxGames).value_or(0) >= FirstGame);
            if (!known)
                return Note(400, QStringLiteral("Not saved"), {QStringLiteral("The form holds a field this page does not know.")});
        }

        const WeekRecords stored = ReadWeek(*sn.doc, s, player, *week);
        // The open week may have moved on since the form was opened. The answer then shows the
        // week that is open now, with that week's records.
        if (*week != OpenWeek(s, sn.closed, now)) {
            const int open = OpenWeek(s, sn.closed, now);
            const WeekRecords current = open >= FirstWeek ? ReadWeek(*sn.doc, s, player, open) : WeekRecords{};
            return Refused(409, sn, player, open, secret, current,
                           {QStringLiteral("Week %1 has closed since you opened this page; nothing was saved.").arg(*week)}, now);
        }

        // What the page showed: the records it was built from.
        const bool usesConfidence = UsesConfidence(s, sn.settings);
        WeekRecords base;
        const QByteArray* baseText = field("base");
        // The base comes back from the browser and is not covered by the token, so its length and
        // digits are checked before it is decoded.
        if (!baseText || baseText->size() != maxGames + 2
            || !std::all_of(baseText->begin(), baseText->end(), [](char c) { return c >= '0' && c <= '9'; }))
            return Note(400, QStringLiteral("Not saved"), {QStringLiteral("The form could not be read; nothing was saved.")});
        DecodePickRecord(std::string_view(baseText->constData(), static_cast<std::size_t>(baseText->size())), base.picks, s.League);
        // Without confidence in use, base and mine both carry the stored values, so no difference
        // can arise from them.
        base.confidence = stored.confidence;
        if (usesConfidence) {
            const QByteArray* baseConf = field("basec");
            if (!baseConf || baseConf->size() != maxGames)
                return Note(400, QStringLiteral("Not saved"), {QStringLiteral("The form could not be read; nothing was saved.")});
            // Games count from 1 and characters from 0, so game 1 is character 0.
            for (int g = FirstGame; g <= maxGames; ++g) {
                const int v = CharToConfidence(QString(QChar::fromLatin1((*baseConf)[g - 1])));
                base.confidence[g] = static_cast<std::int16_t>(v);
            }
        }

        const WeekSetup setup = SetUpWeek(s, *week);
        // Starts as a copy, so that whatever the form may not change stays equal to the base and
        // is not taken for a change.
        WeekRecords mine = base;
        QStringList problems;
        std::vector<int> changedGames;
        // The confidence that counts for each game, closed ones included; 0 marks a game without a
        // usable one.
        std::array<int, MostGames + 1> values{};
        for (int g = FirstGame; g <= maxGames; ++g) {
            if (!setup.shown[g]) {
                // A game that is not shown has no field in the page's form, so one sent for it is
                // reported and not just ignored.
                if (field("g" + QByteArray::number(g)) || field("c" + QByteArray::number(g)))
                    problems << QStringLiteral("Game %1 is not one of this week's games.").arg(g);
                continue;
            }
            const QByteArray* pickText = field("g" + QByteArray::number(g));
            const QByteArray* confText = field("c" + QByteArray::number(g));
            // A closed game takes its stored values on both sides, base and mine, so it adds no
            // change. A field sent for it is a problem only if it differs from what is stored, as
            // when the game closed while the form was open.
            if (GameClosed(s, sn.closed, *week, g, now)) {
                // Not in the form: what the file holds stays, and is what counts.
                mine.picks[g] = stored.picks[g];
                mine.confidence[g] = stored.confidence[g];
                base.picks[g] = stored.picks[g];
                base.confidence[g] = stored.confidence[g];
                values[g] = stored.confidence[g];
                if (pickText) {
                    const int sent = *pickText == "V" ? PickVisitor : *pickText == "H" ? PickHome : -1;
                    if (sent != stored.picks[g]) {
                        const QString team = TeamOfPick(s, *week, g, stored.picks[g]);
                        problems << ClosedWhy(s, *week, g)
                                        + (team.isEmpty() ? QStringLiteral("; it keeps no pick.")
                                                          : QStringLiteral("; its pick stays %1.").arg(team));
                    }
                }
                if (usesConfidence && confText && SmallNumber(*confText, 99) != std::optional<int>(stored.confidence[g]))
                    problems << ClosedWhy(s, *week, g) + QStringLiteral("; its confidence stays %1.").arg(stored.confidence[g]);
                continue;
            }
            // A missing or empty field means no pick, which is allowed: a player may come back for
            // the rest later.
            int pick = PickNone;
            if (pickText) {
                if (*pickText == "V")
                    pick = PickVisitor;
                else if (*pickText == "H")
                    pick = PickHome;
                else if (!pickText->isEmpty())
                    problems << QStringLiteral("The pick of game %1 must be the visitor or the home team.").arg(g);
            }
            mine.picks[g] = static_cast<std::int16_t>(pick);
            if (usesConfidence) {
                // The highest confidence is the number of games in the week, so 14 games allow 1
                // to 14.
                const auto v = confText ? SmallNumber(*confText, setup.numGames) : std::nullopt;
                if (!v || *v < 1)
                    problems << QStringLiteral("The confidence of game %1 must be a number from 1 to %2.").arg(g).arg(setup.numGames);
                else
                    mine.confidence[g] = static_cast<std::int16_t>(*v);
                // A value outside the range counts as 0 here and stays out of the search for
                // duplicates, so one slip is not reported twice.
                values[g] = v.value_or(0);
            }
            // The writer checks just these games for closing. A game the player left alone does
            // not block the save if it kicks off meanwhile.
            if (mine.picks[g] != base.picks[g] || mine.confidence[g] != base.confidence[g])
                changedGames.push_back(g);
        }
        if (usesConfidence) {
            // Closed games take part, so a confidence already bound to one cannot be given out
            // again. The map sorts the messages by confidence, as in "Confidence 5 is used twice:
            // games 2 and 7."
            std::map<int, std::vector<int>> holders;
            for (int g = FirstGame; g <= maxGames; ++g) {
                if (setup.shown[g] && values[g] >= 1)
                    holders[values[g]].push_back(g);
            }
            for (const auto& [value, games] : holders) {
                if (games.size() > 1)
                    problems << QStringLiteral("Confidence %1 is used %2: games %3.")
                                    .arg(value).arg(CountWords(static_cast<int>(games.size())), GameList(games));
            }
        }
        const QByteArray* guessText = field("guess");
        const auto guess = guessText ? SmallNumber(guessText->trimmed(), 99) : std::nullopt;
        // SmallNumber takes up to three digits and would pass "007", so the length is tested as
        // well.
        if (!guess || guessText->trimmed().size() > 2)
            problems << QStringLiteral("The tie-break guess must be a number from 0 to 99.");
        else
            mine.picks[static_cast<std::size_t>(s.League.TieBreakIndex)] = static_cast<std::int16_t>(*guess);
        if (!problems.isEmpty()) {
            // The form keeps what was sent, on the base the page was built from.
            mine.confidenceStored = true;
            // PageView takes the records it is given as the base too. That would be the sent
            // values here, and the next try would then find nothing changed, so both base fields
            // are put back below.
            pickhtml::PlayerPage page = PageView(sn, player, *week, secret, mine, now);
            page.baseRecord = EncodePickRecord(base.picks, maxGames);
            page.baseConfidence = EncodeConfidenceRecord(base.confidence, maxGames);
            page.heading = QStringLiteral("Not saved");
            page.messages = problems;
            return Respond(422, pickhtml::PlayerPageHtml(page), true);
        }

        // The records as the page showed them and as the player left them.
        const auto p = static_cast<std::size_t>(player);
        const auto w = static_cast<std::size_t>(*week);
        // Indexed by player and week, and made just large enough for this one row; the other rows
        // stay empty.
        PicksArray openingPicks(p + 1), picks(p + 1);
        ConfidenceArray openingConf(p + 1), conf(p + 1);
        openingPicks[p].assign(w + 1, PickRow{});
        picks[p].assign(w + 1, PickRow{});
        openingConf[p].assign(w + 1, ConfidenceRow{});
        conf[p].assign(w + 1, ConfidenceRow{});
        openingPicks[p][w] = base.picks;
        picks[p][w] = mine.picks;
        // When confidence is not in use both sides stay zero, so ChangedRecords finds no change in
        // them.
        if (usesConfidence) {
            openingConf[p][w] = base.confidence;
            conf[p][w] = mine.confidence;
        }
        auto job = std::make_shared<Job>();
        job->player = player;
        job->week = *week;
        job->peer = req.peer;
        job->changes = ChangedRecords({player}, *week, openingPicks, openingConf, picks, conf, maxGames);
        job->changedGames = std::move(changedGames);
        // Fetched before the job is queued, because from then on the writer may answer at any
        // moment.
        std::future<Outcome> answer = job->answer.get_future();
        {
            std::lock_guard lock(queueMutex);
            // Tested under the same lock as the push. Stop sets the flag and empties the queue
            // under it too, so no job can slip in behind it and wait for an answer nobody gives.
            if (stopping)
                return Note(503, QStringLiteral("Not saved"),
                            {QStringLiteral("Not saved, try again. (The pick page is stopping.)")});
            queue.push_back(job);
        }
        queueReady.notify_one();
        // Waits for the writer or for Stop. This thread holds the job as well, so a job dropped
        // without an answer would not break the promise but leave this call waiting for good.
        Outcome out = answer.get();

        // Looked up again, since the save has just replaced the file. If it cannot be read at this
        // moment, the snapshot from the start of the request serves.
        const auto fresh = Current();
        const Snapshot& shownFrom = fresh->error.isEmpty() ? *fresh : sn;
        switch (out.kind) {
        case Outcome::Kind::Saved: {
            pickhtml::PlayerPage page = PageView(shownFrom, player, *week, secret, out.stored, now);
            page.heading = QStringLiteral("Saved");
            PageResponse r = Respond(200, pickhtml::ReceiptHtml(page), true);
            return r;
        }
        case Outcome::Kind::Conflict: {
            QStringList messages;
            for (const MergeConflict& c : out.conflicts) {
                const bool confidence = c.key.compare(ConfidenceKey(*week), Qt::CaseInsensitive) == 0;
                // A conflict counts its fields from 0, so field 0 is game 1. In the picks, the
                // field after the last game is the guess: field 16 with 16 games.
                const int game = c.field + 1;
                QString what;
                if (confidence)
                    what = QStringLiteral("your confidence of game %1").arg(game);
                else if (c.field == maxGames)
                    what = QStringLiteral("your tie-break guess");
                else
                    what = QStringLiteral("your pick of game %1").arg(game);
                messages << QStringLiteral("The organiser changed %1 since you opened this page; here it is now: check and send again.").arg(what);
            }
            // The fresh values become the form's base, so if the player sends them again the same
            // change by the organiser is no longer a conflict.
            const WeekRecords current = ReadWeek(*shownFrom.doc, shownFrom.league, player, *week);
            return Refused(409, shownFrom, player, *week, secret, current, messages, now);
        }
        case Outcome::Kind::Closed: {
            QStringList messages;
            for (int g : out.closedGames)
                messages << ClosedWhy(s, *week, g) + QStringLiteral("; it takes no more picks.");
            const WeekRecords current = ReadWeek(*shownFrom.doc, shownFrom.league, player, *week);
            return Refused(422, shownFrom, player, *week, secret, current, messages, now);
        }
        case Outcome::Kind::Failed:
            break;
        }
        return Note(503, QStringLiteral("Not saved"), {QStringLiteral("Not saved, try again. (%1)").arg(out.reason)});
    }

    // The writer ----------------------------------------------------------

    void WriteLoop()
    {
        for (;;) {
            std::vector<std::shared_ptr<Job>> batch;
            {
                std::unique_lock lock(queueMutex);
                // The condition is tested again after each wake-up, so a spurious one, or a notice
                // sent before the wait began, does no harm.
                queueReady.wait(lock, [this] { return stopping || !queue.empty(); });
                // An empty queue here means stopping is set. Jobs still queued at that time are
                // worked off first.
                if (queue.empty())
                    return;
                // Takes all the waiting jobs at once. During a rush before kickoff many players
                // then share one write of the file.
                batch.assign(queue.begin(), queue.end());
                queue.clear();
            }
            std::vector<std::shared_ptr<Job>> later = SaveBatch(batch);
            if (!later.empty()) {
                std::lock_guard lock(queueMutex);
                // Put back at the front, ahead of what came in meanwhile, so a player's
                // submissions keep their order. Stop may have run by now; these jobs are still
                // saved, because the loop does not end on a filled queue.
                queue.insert(queue.begin(), later.begin(), later.end());
            }
        }
    }

    // Gives the log text, such as "game 3 pick V->H, conf 5->7, guess 0->41". A missing pick is
    // written as "-".
    static QString ChangesText(const WeekRecords& before, const WeekRecords& after, int maxGames, bool confidence)
    {
        QStringList parts;
        for (int g = FirstGame; g <= maxGames; ++g) {
            QStringList game;
            if (before.picks[g] != after.picks[g])
                game << QStringLiteral("pick %1->%2").arg(PickLetter(before.picks[g]), PickLetter(after.picks[g]));
            if (confidence && before.confidence[g] != after.confidence[g])
                game << QStringLiteral("conf %1->%2").arg(before.confidence[g]).arg(after.confidence[g]);
            if (!game.isEmpty())
                parts << QStringLiteral("game %1 ").arg(g) + game.join(QStringLiteral(", "));
        }
        // The guess stands right behind the last game: place 17 with 16 games.
        const auto t = static_cast<std::size_t>(maxGames + 1);
        if (before.picks[t] != after.picks[t])
            parts << QStringLiteral("guess %1->%2").arg(before.picks[t]).arg(after.picks[t]);
        return parts.isEmpty() ? QStringLiteral("no change") : parts.join(QStringLiteral(", "));
    }

    // Saves what of batch may be saved in one write; returns the jobs that
    // must wait for the next (a second submission of a player already in it).
    std::vector<std::shared_ptr<Job>> SaveBatch(const std::vector<std::shared_ptr<Job>>& batch)
    {
        std::vector<std::shared_ptr<Job>> later, accepted;
        std::vector<std::pair<std::shared_ptr<Job>, Outcome>> refused;
        // Stays false if the save never gets as far as calling the plan. The lists below are then
        // empty although nobody has been answered.
        bool planned = false;
        // What closes a game is read from the file as the save finds it
        // under the season lock, not from a snapshot that may be a moment
        // old; a file the save cannot read fails the save below.
        Season s;
        bool confidence = false;
        // Chooses, from the file as it is under the lock, which jobs go into this write, and gives
        // their edits. It fills the lists outside it and clears them first, so being run again
        // would not count a job twice.
        const MergePlan plan = [&](const IniFile& now) {
            planned = true;
            later.clear();
            accepted.clear();
            refused.clear();
            SilentSink sink;
            s = Season();
            LoadLeagueSeason(s, now, true, sink);
            confidence = UsesConfidence(s, ReadFileSettings(now));
            const ClosedWeeks closed = ReadClosedWeeks(now, s.MaxWeeks);
            const QDateTime t = Now();
            std::set<int> players;
            std::vector<Edit> edits;
            for (const auto& job : batch) {
                // The changes of a second job would be compared with the file as it was before the
                // first one's edits. It waits for the next round and is merged with the first
                // already saved.
                if (!players.insert(job->player).second) {
                    later.push_back(job);
                    continue;
                }
                Outcome o;
                // Checked again because a game may have kicked off, or the organiser may have
                // closed the week, while the job was waiting. One closed game refuses the whole
                // submission, not just that game.
                for (int g : job->changedGames) {
                    if (GameClosed(s, closed, job->week, g, t))
                        o.closedGames.push_back(g);
                }
                if (!o.closedGames.empty()) {
                    o.kind = Outcome::Kind::Closed;
                    refused.emplace_back(job, std::move(o));
                    continue;
                }
                // A conflict also refuses the whole job, and its edits are dropped with it, so the
                // other players in the batch are not affected.
                std::vector<Edit> mine = MergeChanges(now, job->changes, {}, o.conflicts);
                if (!o.conflicts.empty()) {
                    o.kind = Outcome::Kind::Conflict;
                    refused.emplace_back(job, std::move(o));
                    continue;
                }
                // Read before the edits are applied; this is the "before" side of the log line.
                job->before = ReadWeek(now, s, job->player, job->week);
                edits.insert(edits.end(), mine.begin(), mine.end());
                accepted.push_back(job);
            }
            return ForcedChanges(now, edits);
        };
        const MergedSave saved = SaveMerged(options.seasonPath, plan, {}, true);
        // These were decided by the file's state and not by the write, so they are answered
        // whether or not the save succeeds.
        for (auto& [job, o] : refused)
            job->answer.set_value(std::move(o));
        // Without a plan the jobs were not sorted at all, so the whole batch gets the failure and
        // none is put off.
        if (!planned) {
            accepted = batch;
            later.clear();
        }
        if (!planned || saved.status != MergedSave::Status::Saved) {
            QString why = saved.status == MergedSave::Status::FileGone ? QStringLiteral("The season file is not there.")
                          : saved.status == MergedSave::Status::Conflicts
                              ? QStringLiteral("Another program changed the same picks.")
                          : saved.result.error.isEmpty() ? QStringLiteral("The season file could not be read.")
                                                         : saved.result.error;
            for (const auto& job : accepted)
                job->answer.set_value({Outcome::Kind::Failed, why, {}, {}, {}});
            // Those put off were not part of the failed write and get a try of their own.
            return later;
        }
        if (!accepted.empty()) {
            // Read back from the disk, so the receipt shows what the file really holds and not
            // what was meant to be written.
            const IniFile after = IniFile::load(options.seasonPath);
            std::vector<PickLog::SubmissionLine> lines;
            for (const auto& job : accepted) {
                Outcome o;
                o.kind = Outcome::Kind::Saved;
                o.stored = ReadWeek(after, s, job->player, job->week);
                // The log line is made before the outcome is moved into the answer, after which
                // its records may no longer be used.
                if (options.log)
                    lines.push_back({Now(), job->player, job->week,
                                     ChangesText(job->before, o.stored, s.League.MaxGames, confidence), job->peer});
                job->answer.set_value(std::move(o));
            }
            // After the answers, in one write: the players do not wait for the log.
            if (options.log && !options.log->Submissions(lines))
                WarnLogFailed();
        }
        return later;
    }

    // Said once a run: the picks are saved all the same, only their record is not.
    std::atomic<bool> logWarned{false};
    void WarnLogFailed()
    {
        // exchange returns the old value in one step, so if a request thread and the writer fail
        // together just one of them warns.
        if (!logWarned.exchange(true))
            qWarning().noquote() << QStringLiteral("The pick page's log could not be written; submissions are saved "
                                                   "but not logged: %1").arg(options.log->error());
    }

    // May be called more than once: a second call finds the queue empty and the thread no longer
    // joinable. A batch the writer has already taken is finished and answered by the writer
    // itself.
    void Stop()
    {
        std::deque<std::shared_ptr<Job>> dropped;
        {
            std::lock_guard lock(queueMutex);
            stopping = true;
            dropped.swap(queue);
        }
        queueReady.notify_all();
        // Done outside the lock and before the join, so the waiting requests are released at once
        // and not after the last save.
        for (const auto& job : dropped)
            job->answer.set_value({Outcome::Kind::Failed, QStringLiteral("The pick page is stopping."), {}, {}, {}});
        // A thread that joins itself would wait for its own end, hence the comparison.
        if (writer.joinable() && writer.get_id() != std::this_thread::get_id())
            writer.join();
    }
};

PickPage::PickPage(PickPageOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// The thread has to be joined before Impl goes, since destroying a std::thread that is still
// joinable ends the program.
PickPage::~PickPage() { impl_->Stop(); }

void PickPage::Stop() { impl_->Stop(); }

// Checks method and path, then chooses the route. Called from several threads at once; its own
// variables are local, and what the routes share is guarded inside Impl.
PageResponse PickPage::Handle(const PageRequest& request)
{
    const QByteArray& m = request.method;
    if (m != "GET" && m != "HEAD" && m != "POST") {
        PageResponse r = Impl::Note(405, QStringLiteral("Not allowed"), {QStringLiteral("This page takes GET and POST only.")}, false);
        r.headers.emplace_back("Allow", "GET, HEAD, POST");
        return r;
    }
    QByteArray path = request.target;
    // The query is cut off and not looked at, so something added to a link behind '?' does not
    // break it.
    if (const qsizetype q = path.indexOf('?'); q >= 0)
        path.truncate(q);
    if (!PlainPath(path))
        return Impl::NotFound();
    PageResponse r;
    // Fills r with a refusal and returns true for a POST, so a route that takes no form skips its
    // own work.
    auto getOnly = [&]() {
        if (m != "POST")
            return false;
        r = Impl::Note(405, QStringLiteral("Not allowed"), {QStringLiteral("This page takes no form.")}, false);
        r.headers.emplace_back("Allow", "GET, HEAD");
        return true;
    };
    if (path == "/") {
        if (!getOnly())
            r = impl_->Home();
    } else if (path.startsWith("/p/")) {
        const QByteArray secret = path.mid(3);
        // Text that cannot be a secret at all gets the plain 404 before any file is looked at, and
        // is not counted as a wrong link.
        if (secret.isEmpty() || secret.size() > 128 || !std::all_of(secret.begin(), secret.end(), LinkChar))
            r = Impl::NotFound();
        else
            r = impl_->Personal(request, secret);
    } else if (impl_->options.publishSite && (path == "/site" || path.startsWith("/site/"))) {
        if (!getOnly())
            r = path == "/site" ? impl_->Site(QString()) : impl_->Site(QString::fromLatin1(path.mid(6)));
    } else {
        r = Impl::NotFound();
    }
    // HEAD goes through the same steps as GET, so its status and headers match, style hashes
    // included; just the body is left out.
    if (m == "HEAD")
        r.body.clear();
    return r;
}

} // namespace kestrel
