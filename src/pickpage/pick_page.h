#pragma once

// The pick page as a function from a request to a response, with no socket
// in it: the server, the tests and the fuzzer all drive this. Handle() may
// be called from many threads at once.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kestrel {

class PickLog;

struct PageRequest {
    QByteArray method;      // "GET", "POST", ...
    QByteArray target;      // the path and query as sent
    QByteArray host;        // the Host header
    QByteArray origin;      // the Origin header; empty when the client sent none
    QByteArray fetchSite;   // the Sec-Fetch-Site header; empty when none
    QByteArray contentType; // of the body
    QByteArray body;
    QString peer;           // the client's address
    bool secure = false;    // over TLS
};

struct PageResponse {
    int status = 200;
    QByteArray contentType = "text/html; charset=utf-8";
    QByteArray body;
    // Every response's headers: Content-Security-Policy,
    // X-Content-Type-Options, Referrer-Policy, and Cache-Control: no-store
    // on personal pages; Retry-After on a slowed-down answer.
    std::vector<std::pair<QByteArray, QByteArray>> headers;
};

struct PickPageOptions {
    QString seasonPath;
    QString secretsPath;
    // Show the published site's pages, of the weeks every game of which is
    // closed, to anyone at /site/.
    bool publishSite = false;
    // The clock; the system's when empty.
    std::function<QDateTime()> now;
    // Where submissions and slow-downs are written; none when null.
    std::shared_ptr<PickLog> log;
};

class PickPage {
public:
    explicit PickPage(PickPageOptions options);
    ~PickPage();
    PickPage(const PickPage&) = delete;
    PickPage& operator=(const PickPage&) = delete;

    PageResponse Handle(const PageRequest& request);

    // Waits for the save in progress, answers what is queued behind it as
    // not saved, and takes no more submissions (the server is stopping).
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace kestrel
