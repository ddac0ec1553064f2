#pragma once

// The pick page's log: each submission (time, player number, week, what
// changed, the client's address) and each slow-down of wrong links, one
// line each. It never holds a secret.

#include <QDateTime>
#include <QString>

#include <mutex>
#include <vector>

namespace kestrel {

// $XDG_STATE_HOME/kestrel/pick-page.log (~/.local/state when not set).
QString DefaultPickLogPath();

class PickLog {
public:
    explicit PickLog(QString path);
    // Appends one line; false, with error() saying why, when it could not.
    bool Submission(const QDateTime& when, int player, int week, const QString& changes, const QString& peer);
    // Several at once, in one write: a save of many players' picks.
    struct SubmissionLine {
        QDateTime when;
        int player = 0, week = 0;
        QString changes, peer;
    };
    bool Submissions(const std::vector<SubmissionLine>& lines);
    bool SlowDown(const QDateTime& when, const QString& peer, int wrongLinks);
    QString path() const { return path_; }
    QString error() const;

private:
    bool Append(const QString& line);
    QString path_;
    mutable std::mutex mutex_;
    QString error_;
};

} // namespace kestrel
