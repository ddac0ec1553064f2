/*
 * Keeps the players' link secrets in a small text file of key=value lines, and finds the player a
 * secret belongs to. Reading goes from ReadPath, which opens the file, through ReadOpen, which
 * checks the open descriptor, to Parse; a result holds either the secrets or a sentence saying why
 * not. UpdatePickSecrets does its read, change and replacement under one lock, so that two writers
 * cannot lose each other's changes. Readers take no lock: the file is replaced by a rename, so
 * they see the old contents or the new, not a mixture.
 */
#include "pickpage/pick_secrets.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrel {

namespace {

// 32 bytes come out as 43 characters of unpadded base64, well within the 256 that ValidSecretText
// allows.
constexpr int SecretBytes = 32;
// A secrets file is a few lines a player; anything far larger is not one.
constexpr qint64 MostSecretsFileSize = 4 << 20;
// Parse and Serialize share this key. It is tested before the key is read as a player number.
constexpr const char* BaseUrlKey = "baseUrl";

QString SystemReason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

QString Native(const QString& path) { return QFileInfo(path).filePath(); }

// Closes on every path out.
struct Fd {
    // -1 means nothing to close. An Fd must not be copied, as both copies would close the same
    // descriptor.
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// A write may take only part of the bytes, so the loop goes on from where the last one stopped. On
// false, errno still holds the reason, and the caller reads it.
bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

// Accepts just the alphabet NewPickSecret produces, which also needs no escaping in a link's path.
// An equals sign is refused, so a padded secret would make the file unreadable.
bool ValidSecretText(QByteArrayView text)
{
    if (text.isEmpty() || text.size() > 256)
        return false;
    for (char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok)
            return false;
    }
    return true;
}

// One bad line refuses the whole file, so a damaged file is not taken for one with fewer players.
// The message gives the line number but not the line, which may hold a secret.
SecretsResult Parse(const QString& path, const QByteArray& bytes)
{
    PickSecrets secrets;
    int lineNo = 0;
    for (const QByteArray& whole : bytes.split('\n')) {
        QByteArrayView line = whole;
        // Counted before blank lines and comments are skipped, so the number matches what an
        // editor shows.
        ++lineNo;
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Splits at the first equals sign, so an address may contain more of them. A line with
        // none gives -1 and one with an empty key gives 0; both are refused.
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0)
            return {std::nullopt, QStringLiteral("The pick links file %1 cannot be read: line %2 is not a setting.")
                                      .arg(Native(path)).arg(lineNo)};
        const QByteArrayView key = line.first(eq).trimmed();
        const QByteArrayView value = line.sliced(eq + 1).trimmed();
        if (key == BaseUrlKey) {
            secrets.baseUrl = QString::fromUtf8(value);
            continue;
        }
        bool ok = false;
        const int player = key.toByteArray().toInt(&ok);
        if (!ok || player <= 0 || !ValidSecretText(value))
            return {std::nullopt, QStringLiteral("The pick links file %1 cannot be read: line %2 is not a player's link.")
                                      .arg(Native(path)).arg(lineNo)};
        // emplace keeps an existing entry, so for a player listed twice the first line counts. For
        // a repeated baseUrl the last one does.
        secrets.byPlayer.emplace(player, value.toByteArray());
    }
    return {std::move(secrets), {}};
}

// Writes what Parse reads back. Only the heading, the address and the secrets are written, so
// comments added to the file by hand are gone after the next change.
QByteArray Serialize(const PickSecrets& secrets)
{
    QByteArray out = "# Kestrel pick page: each player's personal link. Keep this file private.\n";
    if (!secrets.baseUrl.isEmpty())
        out += QByteArray(BaseUrlKey) + '=' + secrets.baseUrl.toUtf8() + '\n';
    for (const auto& [player, secret] : secrets.byPlayer)
        out += QByteArray::number(player) + '=' + secret + '\n';
    return out;
}

// Reads the file through fd, refusing what others may see.
SecretsResult ReadOpen(const QString& path, int fd)
{
    // The checks ask the descriptor, not the path, so they describe the very file that is then
    // read, even if the name is given to another one meanwhile.
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return {std::nullopt, QStringLiteral("The pick links file %1 cannot be read: %2.").arg(Native(path), SystemReason(errno))};
    if (!S_ISREG(st.st_mode))
        return {std::nullopt, QStringLiteral("The pick links file %1 is not a regular file; it is not used.").arg(Native(path))};
    // Any group or other permission bit is enough to refuse: 0600 and 0400 pass, 0640 does not.
    // The mode is printed as four octal digits, such as 0644.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return {std::nullopt, QStringLiteral("The pick links file %1 may be read or changed by others (mode %2); "
                                             "it is not used. Make it readable by you alone (chmod 600).")
                                  .arg(Native(path)).arg(st.st_mode & 0777, 4, 8, QLatin1Char('0'))};
    if (st.st_uid != ::geteuid())
        return {std::nullopt, QStringLiteral("The pick links file %1 belongs to another user; it is not used.").arg(Native(path))};
    if (st.st_size > MostSecretsFileSize)
        return {std::nullopt, QStringLiteral("The pick links file %1 is too large to be one; it is not used.").arg(Native(path))};
    QByteArray bytes;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return {std::nullopt, QStringLiteral("The pick links file %1 cannot be read: %2.").arg(Native(path), SystemReason(errno))};
        }
        if (n == 0)
            break;
        bytes.append(buffer, n);
        // Checked again while reading, because the file can grow after fstat gave its size.
        if (bytes.size() > MostSecretsFileSize)
            return {std::nullopt, QStringLiteral("The pick links file %1 is too large to be one; it is not used.").arg(Native(path))};
    }
    return Parse(path, bytes);
}

SecretsResult ReadPath(const QString& path)
{
    const QByteArray file = QFile::encodeName(path);
    Fd f;
    // O_NOFOLLOW makes a symbolic link in the last part of the path fail with ELOOP. O_NONBLOCK
    // keeps the open from waiting on a pipe with no writer; ReadOpen then refuses it as not a
    // regular file.
    f.fd = ::open(file.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (f.fd < 0) {
        const int err = errno;
        // A missing file counts as an empty set of secrets, not as an error, which lets
        // UpdatePickSecrets create the first one.
        if (err == ENOENT)
            return {PickSecrets{}, {}};
        if (err == ELOOP)
            return {std::nullopt, QStringLiteral("The pick links file %1 is a symbolic link; it is not used.").arg(Native(path))};
        return {std::nullopt, QStringLiteral("The pick links file %1 cannot be read: %2.").arg(Native(path), SystemReason(err))};
    }
    return ReadOpen(path, f.fd);
}

QString SaveFailure(const QString& path, int err)
{
    return QStringLiteral("The pick links file %1 could not be saved: %2.").arg(Native(path), SystemReason(err));
}

} // namespace

QString PickSecretsPath(const QString& seasonPath) { return seasonPath + QStringLiteral(".pick-links"); }

// Returns 0 when nobody matches, which cannot be a player since Parse and UpdatePickSecrets keep
// only positive numbers. The loop runs through all the players even after a match.
int PickSecrets::PlayerOf(QByteArrayView secret) const
{
    if (secret.isEmpty())
        return 0;
    // Hashing first makes every comparison the same length, whatever was sent.
    const QByteArray sent = QCryptographicHash::hash(secret, QCryptographicHash::Sha256);
    int found = 0;
    for (const auto& [player, stored] : byPlayer) {
        const QByteArray mine = QCryptographicHash::hash(stored, QCryptographicHash::Sha256);
        unsigned char diff = 0;
        for (qsizetype i = 0; i < sent.size(); ++i)
            diff |= static_cast<unsigned char>(sent[i] ^ mine[i]);
        // Branch-free pick of the match, so no player is found faster than another.
        const int match = -static_cast<int>(diff == 0 && !stored.isEmpty());
        // match is -1, all bits set, for the right player and 0 otherwise. With found at 0 and
        // player 7 matching, found becomes 7; the next player's match of 0 leaves it at 7.
        found = (found & ~match) | (player & match);
    }
    return found;
}

SecretsResult ReadPickSecrets(const QString& path) { return ReadPath(path); }

// Returns an empty array when the system gives no random bytes; callers must test for that before
// storing the result.
QByteArray NewPickSecret()
{
    unsigned char raw[SecretBytes];
    size_t got = 0;
    while (got < sizeof raw) {
        const ssize_t n = ::getrandom(raw + got, sizeof raw - got, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return {};
        }
        got += static_cast<size_t>(n);
    }
    const QByteArray bytes(reinterpret_cast<const char*>(raw), sizeof raw);
    std::memset(raw, 0, sizeof raw);
    // The URL alphabet has no slash or plus sign, and the padding is left off because
    // ValidSecretText refuses it.
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Gives a secret to each listed player who has none, replaces those of the players in regenerate,
// and returns the resulting set. An error before the rename leaves the old file as it was.
SecretsResult UpdatePickSecrets(const QString& path, const std::vector<int>& players, const std::vector<int>& regenerate,
                                const QString& baseUrl)
{
    // A lock file beside it: the secrets file itself is replaced by a rename,
    // so a lock on it would not hold the next writer back.
    const QByteArray lockName = QFile::encodeName(path + QStringLiteral(".lock"));
    // Declared before the other descriptors, so it is closed last, and closing it releases the
    // lock. The lock file stays on disk: if it were removed, a newcomer could lock a new file
    // while another writer still held the old one.
    Fd lock;
    lock.fd = ::open(lockName.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock.fd < 0)
        return {std::nullopt, SaveFailure(path, errno)};
    while (::flock(lock.fd, LOCK_EX) != 0) {
        if (errno != EINTR)
            return {std::nullopt, SaveFailure(path, errno)};
    }

    // Read only once the lock is held; an earlier read could miss another writer's change and then
    // overwrite it. A file that is refused ends the update here and is not replaced.
    SecretsResult now = ReadPath(path);
    if (!now.secrets)
        return now;
    PickSecrets secrets = std::move(*now.secrets);
    bool changed = false;
    // False means only that the random source failed. Numbers of 0 or less are passed over as
    // done, because Parse would refuse the file if they were written.
    auto give = [&](int player, bool replace) {
        if (player <= 0)
            return true;
        auto it = secrets.byPlayer.find(player);
        if (it != secrets.byPlayer.end() && !replace)
            return true;
        QByteArray secret = NewPickSecret();
        if (secret.isEmpty())
            return false;
        secrets.byPlayer[player] = std::move(secret);
        changed = true;
        return true;
    };
    for (int p : players) {
        if (!give(p, false))
            return {std::nullopt, QStringLiteral("No new link could be made: the system's random source failed.")};
    }
    for (int p : regenerate) {
        if (!give(p, true))
            return {std::nullopt, QStringLiteral("No new link could be made: the system's random source failed.")};
    }
    // An empty address means keep the stored one, so this call cannot clear it.
    if (!baseUrl.isEmpty() && baseUrl != secrets.baseUrl) {
        // A line break would split the setting in two, and the second part would be read as a line
        // of its own.
        if (baseUrl.contains(QLatin1Char('\n')) || baseUrl.contains(QLatin1Char('\r')))
            return {std::nullopt, QStringLiteral("The address %1 holds a line break.").arg(baseUrl)};
        secrets.baseUrl = baseUrl;
        changed = true;
    }
    // With nothing changed the file is not rewritten, nor created if it was missing.
    if (!changed)
        return {std::move(secrets), {}};

    const QFileInfo info(path);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    // The temporary file sits in the same folder because a rename cannot cross file systems.
    // mkostemp replaces the six X characters in this buffer, so temp afterwards holds the real
    // name.
    QByteArray temp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    Fd out;
    out.fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (out.fd < 0)
        return {std::nullopt, SaveFailure(path, errno)};
    // Takes the error as an argument, so errno is read before unlink can change it.
    auto fail = [&](int err) {
        ::unlink(temp.constData());
        return SecretsResult{std::nullopt, SaveFailure(path, err)};
    };
    // The contents must reach the disk before the rename; otherwise a crash could leave the real
    // name on an empty or partial file.
    if (::fchmod(out.fd, 0600) != 0 || !WriteAll(out.fd, Serialize(secrets)) || ::fsync(out.fd) != 0)
        return fail(errno);
    const int closing = out.fd;
    // Cleared before closing by hand, so the destructor does not close the number again. The
    // explicit close is there for its result, since it can report a write error.
    out.fd = -1;
    if (::close(closing) != 0)
        return fail(errno);
    if (::rename(temp.constData(), QFile::encodeName(path).constData()) != 0)
        return fail(errno);
    // Syncing the folder makes the rename itself last through a crash. The new file is already in
    // place by now, so a failure here does not turn the result into an error.
    Fd dir;
    dir.fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd >= 0)
        ::fsync(dir.fd);
    return {std::move(secrets), {}};
}

// Trailing slashes are dropped so that the path has just one: base "a//" and secret "S" give
// "a/p/S". An empty base gives the bare path "/p/S".
QString PlayerLink(const QString& baseUrl, const QByteArray& secret)
{
    QString base = baseUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/p/") + QString::fromLatin1(secret);
}

} // namespace kestrel
