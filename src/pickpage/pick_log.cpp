/*
 * Appends lines about saved picks and slowed-down clients to a text file. The public methods put
 * their arguments into one line per event, passing free text through a filter for control
 * characters and long secrets, and hand the result to a single append routine. That routine opens
 * and closes the file for each call, so a log that was moved away is started anew. A mutex guards
 * the last error, which threads may set and read at once.
 */
#include "pickpage/pick_log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace kestrel {

namespace {

bool SecretChar(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-') || c == QLatin1Char('_');
}

// One line of plain text: control characters become blanks, so a peer or a
// change can never start a line of its own; a run as long as a secret is
// hidden, so no caller can leak one into the log by mistake.
QString Clean(const QString& text)
{
    // Shorter than the 43 characters of a full secret, so one that lost a few characters at an end
    // is still caught.
    constexpr int SecretLength = 40; // 32 bytes in base64url are 43 characters
    QString out;
    out.reserve(text.size());
    int run = 0;
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QChar(0x2028) || c == QChar(0x2029))
            c = QLatin1Char(' ');
        out += c;
        // The run counts secret characters in a row. At the 40th, those 40 already in out are
        // replaced by "[hidden]"; each one after that is added and taken off again. A 43-character
        // secret thus leaves just "[hidden]", and a blank or a colon starts the count afresh.
        run = SecretChar(c) ? run + 1 : 0;
        if (run == SecretLength) {
            out.chop(SecretLength);
            out += QStringLiteral("[hidden]");
        } else if (run > SecretLength) {
            out.chop(1);
        }
    }
    return out;
}

// UTC keeps the lines in order when the local clock changes between summer and winter time.
QString Stamp(const QDateTime& when) { return when.toUTC().toString(Qt::ISODate); }

} // namespace

QString DefaultPickLogPath()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/kestrel/pick-page.log");
}

PickLog::PickLog(QString path) : path_(std::move(path)) {}

bool PickLog::Submission(const QDateTime& when, int player, int week, const QString& changes, const QString& peer)
{
    return Submissions({{when, player, week, changes, peer}});
}

bool PickLog::Submissions(const std::vector<SubmissionLine>& lines)
{
    QStringList text;
    for (const SubmissionLine& l : lines)
        text << QStringLiteral("%1 saved player %2 week %3: %4 from %5")
                    .arg(Stamp(l.when)).arg(l.player).arg(l.week).arg(Clean(l.changes), Clean(l.peer));
    // Nothing to write counts as success, and the file is not even made. The lines are joined
    // here, and Append adds the last line break.
    return text.isEmpty() || Append(text.join(QLatin1Char('\n')));
}

bool PickLog::SlowDown(const QDateTime& when, const QString& peer, int wrongLinks)
{
    // The peer is filled in before the count in a separate step, so a number in the count's place
    // cannot be taken for part of it.
    return Append(QStringLiteral("%1 slowed down %2 after %3 wrong links").arg(Stamp(when), Clean(peer)).arg(wrongLinks));
}

QString PickLog::error() const
{
    std::lock_guard lock(mutex_);
    return error_;
}

bool PickLog::Append(const QString& line)
{
    // Held through the write, so error_ belongs to the call that set it last.
    std::lock_guard lock(mutex_);
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder)) {
        error_ = QStringLiteral("The pick page's log folder %1 could not be made.").arg(folder);
        return false;
    }
    const QByteArray name = QFile::encodeName(path_);
    // O_APPEND moves to the end of the file with each write, even when another program has added
    // to it. O_NOFOLLOW refuses a symbolic link in the log's place. The mode 0600 applies only
    // when the file is made here.
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error_ = QStringLiteral("The pick page's log %1 could not be opened: %2.").arg(path_, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // One write of the whole line, so lines of two programs never interleave.
    const QByteArray bytes = line.toUtf8() + '\n';
    ssize_t n;
    do {
        n = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size()));
    } while (n < 0 && errno == EINTR);
    // Kept before close, which may set errno itself.
    const int writeErr = errno;
    const bool closed = ::close(fd) == 0;
    // A short write sets no errno, so the text for a full disk is used for it. close is checked
    // too, as some file systems report a failed write only then.
    if (n != bytes.size() || !closed) {
        error_ = QStringLiteral("The pick page's log %1 could not be written: %2.")
                     .arg(path_, QString::fromLocal8Bit(std::strerror(n < 0 ? writeErr : ENOSPC)));
        return false;
    }
    // After a success, error() no longer tells of an earlier failure.
    error_.clear();
    return true;
}

} // namespace kestrel
