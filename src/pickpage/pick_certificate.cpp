/*
 * Supplies the TLS certificate and key the pick page serves with, either read from two given PEM
 * files or kept in a folder and made there when the kept pair will not do. The kept path secures
 * the folder first, then tries the pair on disk, and generates, signs and writes a new one if that
 * pair is turned down. Failures come back as text in the result, not as exceptions. OpenSSL keeps
 * its errors in a queue of the calling thread, so a failure has to be put into words, or cleared,
 * before the next OpenSSL step.
 */
#include "pickpage/pick_certificate.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <memory>
#include <netinet/in.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrel {
namespace {

// Counted from now, while notBefore lies an hour back, so the whole validity spans 825 days and
// one hour.
constexpr int ValidDays = 825;

// Empty deleter types keep the smart pointers as small as raw ones. unique_ptr does not call its
// deleter for null, so a failed OpenSSL constructor needs no special case.
struct BioFree { void operator()(BIO* b) const { BIO_free(b); } };
struct X509Free { void operator()(X509* x) const { X509_free(x); } };
struct KeyFree { void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); } };
struct ExtFree { void operator()(X509_EXTENSION* e) const { X509_EXTENSION_free(e); } };
using BioPtr = std::unique_ptr<BIO, BioFree>;
using X509Ptr = std::unique_ptr<X509, X509Free>;
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyFree>;

// Takes the oldest error of this thread's queue, which is nearest to the cause, and drops the rest
// so that a later failure cannot report this one's leftovers. A code without a known text is given
// as its number.
QString OpenSslReason()
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0)
        return QStringLiteral("unknown error");
    const char* reason = ERR_reason_error_string(code);
    return reason ? QString::fromUtf8(reason) : QStringLiteral("error %1").arg(code);
}

CertificateResult Refused(const QString& text)
{
    CertificateResult r;
    r.error = text;
    return r;
}

// The BIO reads straight from pem's memory without a copy, so pem must stay alive until the parse
// is done. Blocks of other kinds before the certificate are passed over. On failure the errors
// stay queued for the caller to report or clear.
X509Ptr FirstCertificate(const QByteArray& pem)
{
    BioPtr bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    return X509Ptr(bio ? PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr) : nullptr);
}

KeyPtr PrivateKey(const QByteArray& pem)
{
    BioPtr bio(BIO_new_mem_buf(pem.constData(), int(pem.size())));
    // No passphrase callback: an encrypted key is refused, not prompted for.
    static auto noPassphrase = [](char*, int, int, void*) { return 0; };
    return KeyPtr(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, noPassphrase, nullptr) : nullptr);
}

// The digest runs over the certificate's DER form, so line breaks in the PEM text make no
// difference. The 32 bytes become 64 hex digits and 31 colons, 95 characters; a failed digest
// gives an empty string.
QString Fingerprint(X509* cert)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (!X509_digest(cert, EVP_sha256(), md, &n))
        return {};
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(md), int(n)).toHex(':').toUpper());
}

// The file whole, or why not in the system's words.
std::optional<QByteArray> ReadWhole(const QString& path, QString& error)
{
    // An empty file gives an empty array, not nullopt; it is the later PEM parse that turns it
    // down.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        error = f.errorString();
        return std::nullopt;
    }
    // A certificate or key is a few kilobytes; a larger file is not one.
    QByteArray bytes = f.read(1 << 20);
    // read() returns an empty or short array on failure as well, so the error state is what tells
    // a failed read from a file that is really that short.
    if (f.error() != QFileDevice::NoError) {
        error = f.errorString();
        return std::nullopt;
    }
    return bytes;
}

// An empty host asks for nothing, so any certificate covers it. Addresses and names sit in
// different kinds of subjectAltName entry and need different checks: an address looked up as a
// host name would not match its IP entry.
bool Covers(X509* cert, const QString& host)
{
    if (host.isEmpty())
        return true;
    const QByteArray h = host.toUtf8();
    if (!NumericAddress(host).isEmpty())
        return X509_check_ip_asc(cert, h.constData(), 0) == 1;
    return X509_check_host(cert, h.constData(), size_t(h.size()), 0, nullptr) == 1;
}

// Atomically, with mode; the error says what failed.
bool WriteFile(const QString& path, const QByteArray& bytes, mode_t mode, QString& error)
{
    // The temporary file lies beside the target, because rename replaces a file in one step only
    // within one file system. A reader sees the old contents or the new, not half of them.
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = target + ".new";
    ::unlink(temp.constData());
    // O_EXCL together with the unlink before it means the file is newly made here: a leftover or a
    // symbolic link under that name is not written through.
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) {
        error = QStringLiteral("cannot write %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    qsizetype done = 0;
    // The mode given to open is cut down by the process's umask; fchmod sets it exactly, before
    // the first byte is written.
    bool ok = ::fchmod(fd, mode) == 0;
    while (ok && done < bytes.size()) {
        // write may take fewer bytes than offered, so the loop goes on from done. An interrupted
        // call is repeated, and a result of 0 ends the loop as a failure instead of spinning.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        done += ok ? n : 0;
    }
    // The data must reach the disk before the rename does, or a power cut could leave the final
    // name on an empty file.
    ok = ok && ::fsync(fd) == 0;
    // close may overwrite errno, so the value from the steps above is kept first.
    const int savedErrno = errno;
    // close stands on the left of the && so that it runs even after a failed write; otherwise the
    // descriptor would leak.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.constData(), target.constData()) == 0)
        return true;
    // If ok is still true here, the rename failed and errno is its own. Otherwise the value kept
    // before close is used, or EIO when that was 0.
    error = QStringLiteral("cannot write %1: %2")
                .arg(path, QString::fromLocal8Bit(std::strerror(ok ? errno : (savedErrno ? savedErrno : EIO))));
    ::unlink(temp.constData());
    return false;
}

QByteArray ToPem(X509* cert)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    if (!bio || !PEM_write_bio_X509(bio.get(), cert))
        return {};
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &data);
    // The bytes belong to the BIO and go with it when this returns, so they are copied out here.
    return QByteArray(data, int(n));
}

QByteArray ToPem(EVP_PKEY* key)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    // The null cipher writes the key unencrypted, which PrivateKey needs, since it refuses
    // encrypted keys. The file's mode is what keeps it from other users.
    if (!bio || !PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr))
        return {};
    char* data = nullptr;
    const long n = BIO_get_mem_data(bio.get(), &data);
    return QByteArray(data, int(n));
}

// The certificate is handed over as issuer and subject both, as fits one that signs itself.
// X509_add_ext stores a copy, so the extension made here is still freed here; -1 puts it after
// those already present.
bool AddExtension(X509* cert, int nid, const QByteArray& value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    std::unique_ptr<X509_EXTENSION, ExtFree> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.constData()));
    return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

// A name the subjectAltName list can carry as it stands.
bool PlainDnsName(const QString& name)
{
    // MakeCertificate joins the names with commas into text that OpenSSL parses again, so a comma
    // or colon inside a name would read as further entries. 253 characters is the longest a DNS
    // name can be.
    if (name.isEmpty() || name.size() > 253)
        return false;
    for (QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'.' && c != u'-')
            return false;
    return true;
}

// Builds a key and a certificate signed with that same key, in memory only; the caller writes them
// out. Any failing step sets error from OpenSSL's queue and gives nullopt, so no half-made pair
// leaves this method.
std::optional<PickCertificate> MakeCertificate(const QString& host, QString& error)
{
    KeyPtr key(EVP_EC_gen("P-256"));
    X509Ptr cert(X509_new());
    if (!key || !cert) {
        error = OpenSslReason();
        return std::nullopt;
    }
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1) {
        error = OpenSslReason();
        return std::nullopt;
    }
    // Clearing the top bit leaves 127 random bits and keeps the number from being encoded as
    // negative.
    serial[0] &= 0x7f; // a positive serial number
    std::unique_ptr<BIGNUM, decltype(&BN_free)> bn(BN_bin2bn(serial, sizeof serial, nullptr), BN_free);

    QStringList names = MachineNames();
    // The host asked for may be one the machine does not know itself by, such as a name given by a
    // router. Without this entry Covers would fail on the next start and the pair would be made
    // again.
    if (!host.isEmpty() && !names.contains(host))
        names.append(host);
    QByteArray san;
    for (const QString& n : names) {
        QByteArray entry;
        if (const QString ip = NumericAddress(n); !ip.isEmpty())
            entry = "IP:" + ip.toLatin1();
        else if (PlainDnsName(n))
            entry = "DNS:" + n.toLatin1();
        if (!entry.isEmpty())
            san += (san.isEmpty() ? "" : ",") + entry;
    }

    // This points into cert and is not freed separately.
    X509_NAME* subject = X509_get_subject_name(cert.get());
    // The && chain stops at the first failure, and its order matters. Version 2 means X.509 v3,
    // which extensions need. The subject gets its name before it is copied as the issuer, so that
    // the two agree. The signature comes last because it covers all the fields set before it; a
    // change after it would make the certificate invalid.
    const bool ok = X509_set_version(cert.get(), 2) && bn && BN_to_ASN1_INTEGER(bn.get(), X509_get_serialNumber(cert.get()))
                    // An hour back, for a client whose clock runs a little slow.
                    && X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600)
                    && X509_time_adj_ex(X509_getm_notAfter(cert.get()), ValidDays, 0, nullptr)
                    && X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_UTF8,
                                                  reinterpret_cast<const unsigned char*>("Kestrel pick page"), -1, -1, 0)
                    && X509_set_issuer_name(cert.get(), subject) && X509_set_pubkey(cert.get(), key.get())
                    && AddExtension(cert.get(), NID_basic_constraints, "critical,CA:FALSE")
                    && AddExtension(cert.get(), NID_key_usage, "critical,digitalSignature")
                    && AddExtension(cert.get(), NID_ext_key_usage, "serverAuth")
                    && (san.isEmpty() || AddExtension(cert.get(), NID_subject_alt_name, san))
                    && X509_sign(cert.get(), key.get(), EVP_sha256()) > 0;
    if (!ok) {
        error = OpenSslReason();
        return std::nullopt;
    }
    // The fingerprint also covers the signature, so it can be taken only once the certificate is
    // signed.
    PickCertificate made{ToPem(cert.get()), ToPem(key.get()), Fingerprint(cert.get())};
    if (made.certPem.isEmpty() || made.keyPem.isEmpty()) {
        error = OpenSslReason();
        return std::nullopt;
    }
    return made;
}

// The kept pair, when it may serve again.
std::optional<PickCertificate> Reusable(const QString& certPath, const QString& keyPath, const QString& host)
{
    // lstat looks at the name itself, so a symbolic link fails the regular file test. The mask 077
    // picks the group and other bits: 0600 leaves 0 and passes, 0640 leaves 040 and does not.
    struct stat st {};
    const QByteArray keyName = QFile::encodeName(keyPath);
    // A key that others could have read is not trusted again.
    if (::lstat(keyName.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()
        || (st.st_mode & 077) != 0)
        return std::nullopt;
    // The reason is dropped because an unreadable pair is no failure here: it leads to a new one.
    QString ignored;
    const auto certPem = ReadWhole(certPath, ignored);
    const auto keyPem = ReadWhole(keyPath, ignored);
    if (!certPem || !keyPem)
        return std::nullopt;
    X509Ptr cert = FirstCertificate(*certPem);
    KeyPtr key = PrivateKey(*keyPem);
    // A damaged file leaves parse errors queued, and MakeCertificate, which runs next in that
    // case, would report them as its own.
    ERR_clear_error();
    if (!cert || !key || X509_check_private_key(cert.get(), key.get()) != 1)
        return std::nullopt;
    // A day of margin, so it does not run out while the page is up.
    time_t tomorrow = ::time(nullptr) + 24 * 3600;
    // X509_cmp_time gives 0 when the date cannot be read, so <= 0 turns down a malformed date
    // along with one that comes too soon.
    if (X509_cmp_time(X509_get0_notAfter(cert.get()), &tomorrow) <= 0 || !Covers(cert.get(), host))
        return std::nullopt;
    return PickCertificate{*certPem, *keyPem, Fingerprint(cert.get())};
}

} // namespace

// Parsing and printing again brings different spellings to one form: "0:0:0:0:0:0:0:1" comes back
// as "::1". Characters outside Latin-1 do not survive the conversion as valid address characters,
// so such text matches neither family.
QString NumericAddress(const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    unsigned char raw[sizeof(in6_addr)];
    char out[INET6_ADDRSTRLEN] = {};
    for (int family : {AF_INET, AF_INET6})
        if (::inet_pton(family, bytes.constData(), raw) == 1 && ::inet_ntop(family, raw, out, sizeof out))
            return QString::fromLatin1(out);
    return {};
}

QString DefaultCertificateFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value would depend on the directory the program was started in, so it is treated
    // like an unset one.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/kestrel/pick-page");
}

QString CertificateFingerprint(const QByteArray& pem)
{
    X509Ptr cert = FirstCertificate(pem);
    ERR_clear_error();
    return cert ? Fingerprint(cert.get()) : QString();
}

// Interface addresses come first, then loopback, the host name and "localhost". Even if the
// interfaces cannot be listed, the last entries are there, so the list is not empty.
QStringList MachineNames()
{
    QStringList names;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) == 0) {
        for (ifaddrs* a = list; a; a = a->ifa_next) {
            // An interface without an address is listed with a null pointer.
            if (!a->ifa_addr)
                continue;
            char text[INET6_ADDRSTRLEN] = {};
            if (a->ifa_addr->sa_family == AF_INET) {
                ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ifa_addr)->sin_addr, text, sizeof text);
            } else if (a->ifa_addr->sa_family == AF_INET6) {
                const in6_addr& ip6 = reinterpret_cast<sockaddr_in6*>(a->ifa_addr)->sin6_addr;
                // A link-local address needs its interface named; no browser link carries that.
                if (IN6_IS_ADDR_LINKLOCAL(&ip6))
                    continue;
                ::inet_ntop(AF_INET6, &ip6, text, sizeof text);
            } else {
                continue;
            }
            const QString name = QString::fromLatin1(text);
            if (!name.isEmpty() && !names.contains(name))
                names.append(name);
        }
        ::freeifaddrs(list);
    }
    // Added here in case the interface list failed or loopback is down.
    for (const char* loopback : {"127.0.0.1", "::1"})
        if (!names.contains(QLatin1String(loopback)))
            names.append(QLatin1String(loopback));
    // gethostname need not end a cut-off name with a zero; passing one byte less leaves the last
    // zero of the array in place.
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0 && host[0])
        names.append(QString::fromLocal8Bit(host));
    names.append(QStringLiteral("localhost"));
    // The host name may itself be "localhost"; the first of two equal entries stays.
    names.removeDuplicates();
    return names;
}

// Only the first certificate is parsed and matched with the key, but the file's whole text is
// kept, so a chain behind it goes along. No expiry date or host is checked for a given pair,
// unlike a kept one.
CertificateResult LoadPickCertificate(const QString& certFile, const QString& keyFile)
{
    if (certFile.isEmpty() || keyFile.isEmpty())
        return Refused(QStringLiteral("A certificate needs its key, and a key its certificate: give both."));
    QString why;
    const auto certPem = ReadWhole(certFile, why);
    if (!certPem)
        return Refused(QStringLiteral("Cannot read the certificate %1: %2").arg(certFile, why));
    const auto keyPem = ReadWhole(keyFile, why);
    if (!keyPem)
        return Refused(QStringLiteral("Cannot read the key %1: %2").arg(keyFile, why));
    X509Ptr cert = FirstCertificate(*certPem);
    // The message takes its reason from OpenSSL's queue, so the check has to follow the parse
    // directly, before the key is parsed.
    if (!cert)
        return Refused(QStringLiteral("%1 holds no certificate in PEM form (%2).").arg(certFile, OpenSslReason()));
    KeyPtr key = PrivateKey(*keyPem);
    if (!key)
        return Refused(
            QStringLiteral("%1 holds no unencrypted private key in PEM form (%2).").arg(keyFile, OpenSslReason()));
    if (X509_check_private_key(cert.get(), key.get()) != 1) {
        ERR_clear_error();
        return Refused(QStringLiteral("The key %1 does not belong to the certificate %2.").arg(keyFile, certFile));
    }
    CertificateResult r;
    r.certificate = PickCertificate{*certPem, *keyPem, Fingerprint(cert.get())};
    return r;
}

// The folder is made private before a key is written into it. The result's made flag stays false
// for a reused pair, so the caller can tell when players will meet a certificate they have not
// accepted yet.
CertificateResult KeptPickCertificate(const QString& folder, const QString& host)
{
    const QString certPath = folder + QStringLiteral("/cert.pem");
    const QString keyPath = folder + QStringLiteral("/key.pem");
    if (!QDir().mkpath(folder))
        return Refused(QStringLiteral("Cannot make the folder %1 for the pick page's certificate.").arg(folder));
    const QByteArray folderName = QFile::encodeName(folder);
    struct stat st {};
    // stat follows symbolic links, so a folder that is linked from elsewhere will do.
    if (::stat(folderName.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return Refused(QStringLiteral("%1 is not a folder.").arg(folder));
    // The mask 07777 includes the setuid, setgid and sticky bits, so a folder of mode 1700 is
    // reset as well. chmod is skipped when the mode is already right.
    if ((st.st_mode & 07777) != 0700 && ::chmod(folderName.constData(), 0700) != 0)
        return Refused(QStringLiteral("Cannot make %1 private to its owner: %2")
                           .arg(folder, QString::fromLocal8Bit(std::strerror(errno))));

    CertificateResult r;
    if (auto kept = Reusable(certPath, keyPath, host)) {
        r.certificate = std::move(kept);
        return r;
    }
    QString why;
    auto made = MakeCertificate(host, why);
    if (!made)
        return Refused(QStringLiteral("Cannot make a certificate for the pick page: %1").arg(why));
    // The key goes first. If the certificate then cannot be written, a new key lies beside an old
    // certificate or none, and Reusable turns that down next time because the two do not match.
    if (!WriteFile(keyPath, made->keyPem, 0600, why) || !WriteFile(certPath, made->certPem, 0644, why))
        return Refused(QStringLiteral("Cannot keep the pick page's certificate: %1").arg(why));
    r.certificate = std::move(made);
    r.made = true;
    return r;
}

} // namespace kestrel
