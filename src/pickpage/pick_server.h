#pragma once

// The pick page on the network: the request handler behind an HTTP server,
// on 127.0.0.1 unless told otherwise. Any other address needs TLS (a
// certificate given, or one made and kept beside the program's state), or
// plain HTTP asked for by name.

#include "pickpage/pick_page.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace kestrel {

struct ServeOptions {
    QString listen = QStringLiteral("127.0.0.1:8080"); // ADDR:PORT
    QString certFile, keyFile; // both or neither
    bool insecureHttp = false;
};

class PickServer {
public:
    PickServer();
    ~PickServer(); // stops
    PickServer(const PickServer&) = delete;
    PickServer& operator=(const PickServer&) = delete;

    // Binds and starts answering through page on threads of its own. Empty
    // on success; otherwise why not (port in use, bad address, unreadable
    // certificate, plain HTTP off loopback without insecureHttp).
    QString Start(const ServeOptions& options, PickPage& page);
    // The same with any handler; stopping calls onStop (PickPage::Stop for
    // the page) once no more requests are taken.
    using Handler = std::function<PageResponse(const PageRequest&)>;
    QString Start(const ServeOptions& options, Handler handler, std::function<void()> onStop = {});
    // Finishes the save in progress and stops; safe to call twice.
    void Stop();
    bool Running() const;

    // "https://192.168.1.20:8443": what players' links begin with.
    QString BaseUrl() const;
    // SHA-256 of the certificate in use, "AB:CD:..."; empty over plain HTTP.
    QString Fingerprint() const;
    // Warnings for the organiser (plain HTTP off loopback, a certificate made).
    QStringList Warnings() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kestrel
