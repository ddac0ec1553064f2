#pragma once

// A player's visit to the pick page over HTTP, as the fault tests and the
// load benchmark make it: open the personal link, read the form, post it
// back with the week's picks changed. The records a submission should leave
// in the season file are worked out here by hand, apart from the program.

#include "pick_form.h"

#include <httplib.h>

#include <QByteArray>
#include <QRandomGenerator>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kestrel::picktest {

inline constexpr int WeekGames = 16; // a 32-team week

// A port of the loopback nobody listens on now.
inline int FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    if (fd >= 0)
        ::close(fd);
    return port;
}

// One player's picks of a week: [game 1 .. 16] 1 home, 2 visitor, 0 none;
// confidence [game] 1 .. 16.
struct WeekPicks {
    std::array<int, WeekGames + 1> pick{};
    std::array<int, WeekGames + 1> confidence{};
    int guess = 0;

    // The records as the season file keeps them: a digit a game and the
    // two-digit guess; a character a game, 1-9 then A for 10 on.
    QString PickRecord() const
    {
        QString r;
        for (int g = 1; g <= WeekGames; ++g)
            r += QChar(u'0' + pick[static_cast<std::size_t>(g)]);
        return r + QString::number(guess).rightJustified(2, u'0');
    }
    QString ConfidenceRecord() const
    {
        static const char digits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
        QString r;
        for (int g = 1; g <= WeekGames; ++g)
            r += QLatin1Char(digits[confidence[static_cast<std::size_t>(g)]]);
        return r;
    }
};

// The fixture's open week: its first game has kicked off, the rest take picks.
inline constexpr int ClosedGame = 1;

// Random picks of the open games over what the player has stored: each
// confidence value the closed game does not hold, once; the closed game
// keeps its pick and value.
inline WeekPicks RandomPicks(const WeekPicks& stored, QRandomGenerator& rng)
{
    WeekPicks w = stored;
    std::vector<int> values;
    for (int v = 1; v <= WeekGames; ++v)
        if (v != stored.confidence[ClosedGame])
            values.push_back(v);
    std::shuffle(values.begin(), values.end(), rng);
    std::size_t i = 0;
    for (int g = ClosedGame + 1; g <= WeekGames; ++g) {
        w.pick[static_cast<std::size_t>(g)] = 1 + static_cast<int>(rng.bounded(2));
        w.confidence[static_cast<std::size_t>(g)] = values[i++];
    }
    w.guess = static_cast<int>(rng.bounded(100));
    return w;
}

// Reads records back (the fixture's and the file's).
inline std::optional<WeekPicks> ParseRecords(const QString& pickRecord, const QString& confidenceRecord)
{
    if (pickRecord.size() != WeekGames + 2 || confidenceRecord.size() != WeekGames)
        return std::nullopt;
    WeekPicks w;
    for (int g = 1; g <= WeekGames; ++g) {
        w.pick[static_cast<std::size_t>(g)] = pickRecord[g - 1].digitValue();
        const QChar c = confidenceRecord[g - 1];
        w.confidence[static_cast<std::size_t>(g)] = c.isDigit() ? c.digitValue() : c.toUpper().unicode() - u'A' + 10;
    }
    w.guess = pickRecord.right(2).toInt();
    return w;
}

struct Answer {
    int status = 0; // 0: no answer (the connection failed)
    QString body;
    httplib::Headers headers;
};

inline Answer Get(httplib::Client& client, const QString& path)
{
    Answer a;
    if (auto res = client.Get(path.toStdString())) {
        a.status = res->status;
        a.body = QString::fromStdString(res->body);
        a.headers = res->headers;
    }
    return a;
}

// Posts the form, with its own fields as the page gave them and
// overrides on top, from origin (the page's own: "http://127.0.0.1:8080").
inline Answer Post(httplib::Client& client, const QString& origin, const QString& pagePath, const PageForm& form,
                   const std::vector<std::pair<QString, QString>>& overrides)
{
    const QString action = form.action.isEmpty() ? pagePath : form.action;
    const QByteArray body = form.Body(overrides);
    httplib::Headers headers{{"Origin", origin.toStdString()}};
    Answer a;
    if (auto res = client.Post(action.toStdString(), headers, body.constData(), static_cast<size_t>(body.size()),
                               "application/x-www-form-urlencoded")) {
        a.status = res->status;
        a.body = QString::fromStdString(res->body);
        a.headers = res->headers;
    }
    return a;
}

// The page's answer to a submission it saved: the receipt, headed Saved.
inline bool SavedReceipt(const Answer& a)
{
    return a.status == 200 && a.body.contains(QLatin1String("<h2>Saved</h2>"));
}

// The form's fields that carry a week's picks: the winner, confidence and
// guess inputs the page writes.
inline QString PickFieldName(int game)
{
    return QStringLiteral("g%1").arg(game);
}
inline QString ConfidenceFieldName(int game)
{
    return QStringLiteral("c%1").arg(game);
}
inline QString GuessFieldName()
{
    return QStringLiteral("guess");
}
// The value of a winner field for a pick: the home or the visiting team.
inline QString PickFieldValue(int pick)
{
    return pick == 1 ? QStringLiteral("H") : pick == 2 ? QStringLiteral("V") : QString();
}

// The overrides that enter picks for the given games of the week.
inline std::vector<std::pair<QString, QString>> PickOverrides(const WeekPicks& w, const std::vector<int>& games)
{
    std::vector<std::pair<QString, QString>> out;
    for (int g : games) {
        out.emplace_back(PickFieldName(g), PickFieldValue(w.pick[static_cast<std::size_t>(g)]));
        out.emplace_back(ConfidenceFieldName(g), QString::number(w.confidence[static_cast<std::size_t>(g)]));
    }
    out.emplace_back(GuessFieldName(), QString::number(w.guess));
    return out;
}

} // namespace kestrel::picktest
