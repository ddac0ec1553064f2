#pragma once

// The players' personal links. Each named player has a secret of 256 bits
// from the system's random source; it lives only in a file beside the
// season that nobody but its owner may read, never in the season file, its
// backups or a log.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace kestrel {

// "<season file>.pick-links" beside the season file.
QString PickSecretsPath(const QString& seasonPath);

struct PickSecrets {
    // Player number -> secret, as the link carries it (base64url, no padding).
    std::map<int, QByteArray> byPlayer;
    // The address players reach the page at ("https://192.168.1.20:8443"),
    // as the last server of this season started with; empty when none did.
    QString baseUrl;

    // The player a secret belongs to; 0 for none. Every stored secret is
    // compared, each in constant time, so the answer's timing tells nothing.
    int PlayerOf(QByteArrayView secret) const;
};

struct SecretsResult {
    std::optional<PickSecrets> secrets; // nullopt on failure
    QString error;                      // a sentence for the user, with the system's reason
};

// Reads the file. A missing file reads as no secrets. A file that anyone but
// its owner may read or write, or that is not a regular file, is refused.
SecretsResult ReadPickSecrets(const QString& path);

// Gives each of players that has no secret a new one, and each of
// regenerate a new one in place of the old, records baseUrl when it is not
// empty, and saves the file (mode 0600, atomically, under a lock so two
// writers never lose each other's secrets). Returns what the file holds now.
SecretsResult UpdatePickSecrets(const QString& path, const std::vector<int>& players,
                                const std::vector<int>& regenerate = {}, const QString& baseUrl = {});

// 32 bytes from the system's random source, base64url without padding;
// empty when the source fails.
QByteArray NewPickSecret();

// The personal link: base + "/p/" + secret.
QString PlayerLink(const QString& baseUrl, const QByteArray& secret);

} // namespace kestrel
