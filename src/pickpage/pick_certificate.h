#pragma once

// The pick page's TLS certificate: one the organiser gives, or one made
// here (self-signed, for the machine's addresses and name) and kept in the
// program's state folder, so players accept it once and not at every start.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace kestrel {

struct PickCertificate {
    QByteArray certPem; // the certificate, then any chain behind it
    QByteArray keyPem;
    QString fingerprint; // SHA-256 of the certificate, "AB:CD:..."
};

struct CertificateResult {
    std::optional<PickCertificate> certificate; // nullopt on failure
    QString error;                              // a sentence, with the reason
    bool made = false;                          // made just now rather than reused
};

// $XDG_STATE_HOME/kestrel/pick-page (~/.local/state when not set).
QString DefaultCertificateFolder();

// The organiser's certificate and key (PEM). Refused, saying why, when
// either cannot be read or parsed, or the key is not the certificate's.
CertificateResult LoadPickCertificate(const QString& certFile, const QString& keyFile);

// cert.pem and key.pem in folder, reused when they are whole, ours alone
// (the key 0600), unexpired and cover host; otherwise made anew (EC P-256,
// 825 days) for the machine's addresses, its name and host. The folder is
// made 0700.
CertificateResult KeptPickCertificate(const QString& folder, const QString& host);

// SHA-256 of the first certificate in pem, "AB:CD:..."; empty when none.
QString CertificateFingerprint(const QByteArray& pem);

// An IP address in its usual form ("::1", "192.168.1.20"); empty when text
// is not one.
QString NumericAddress(const QString& text);

// The machine's addresses (loopback too) and its host name, as the made
// certificate names them.
QStringList MachineNames();

} // namespace kestrel
