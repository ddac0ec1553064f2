// The server on real sockets: a raw client on 127.0.0.1 controls every byte
// sent, so limits, timeouts and refusals are seen as a client sees them.

#include "pick_fixture.h"

#include "pickpage/pick_page.h"
#include "pickpage/pick_secrets.h"
#include "pickpage/pick_server.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace kestrel;

namespace {

int PortOf(const QString& baseUrl) { return baseUrl.section(u':', -1).toInt(); }

// Returns a blocking socket that the caller has to close, or -1 when the connection is refused.
// Tests also use the -1 as proof that nothing listens on a port.
int Connect(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SendAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return. Without it
        // SIGPIPE would end the whole test program, and many cases here provoke exactly such a
        // close. A send may also take only part of the data, hence the loop.
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Everything the server sends until it closes, or until timeoutMs passes.
QByteArray ReadUntilClosed(int fd, int timeoutMs, bool* closed = nullptr)
{
    QByteArray got;
    QElapsedTimer t;
    t.start();
    if (closed)
        *closed = false;
    while (t.elapsed() < timeoutMs) {
        pollfd p{fd, POLLIN, 0};
        // Each wait gets only the time that is left, so a server that sends in small pieces cannot
        // stretch the total beyond timeoutMs.
        if (::poll(&p, 1, int(timeoutMs - t.elapsed())) <= 0)
            break;
        char buf[8192];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        // An orderly end (0) and a reset (-1) both count as closed. Running out of time does not,
        // and that is the difference callers read from the flag.
        if (n <= 0) {
            if (closed)
                *closed = true;
            break;
        }
        got.append(buf, int(n));
    }
    return got;
}

// Whether bytes hold a whole response with a Content-Length.
bool WholeResponse(const QByteArray& bytes)
{
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    static const QRegularExpression length(QStringLiteral("\r\nContent-Length: *(\\d+)\r\n"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The two extra bytes keep the line break after the last header, which the pattern needs to
    // match a Content-Length that comes last.
    const auto m = length.match(QString::fromLatin1(bytes.left(end + 2)));
    // The body starts four bytes after the position found. With the blank line found at 100 and a
    // length of 11, the response is whole from 115 bytes on.
    return m.hasMatch() && bytes.size() - (end + 4) >= m.captured(1).toLongLong();
}

// One request on its own connection, and what came back: the response, or
// all the server sent until it closed.
QByteArray Exchange(int port, const QByteArray& request)
{
    const int fd = Connect(port);
    if (fd < 0)
        return {};
    // A failed send is ignored on purpose: a server may refuse a large request and close before
    // reading all of it, and its answer is still worth reading.
    SendAll(fd, request);
    QByteArray answer;
    QElapsedTimer t;
    t.start();
    // Stopping at a whole response spares the wait for the server to close a connection it keeps
    // open. An answer to HEAD names a length but has no body, so it never counts as whole; such a
    // request should ask for the connection to be closed, or this waits for the server's idle
    // timeout.
    while (!WholeResponse(answer) && t.elapsed() < 8000) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 8000 - int(t.elapsed())) <= 0)
            break;
        char buf[8192];
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        answer.append(buf, int(n));
    }
    ::close(fd);
    return answer;
}

// Gives -1 for anything that is not an HTTP/1.1 response, including the empty answer Exchange()
// returns when it cannot connect. The status starts at position 9, right after "HTTP/1.1 ".
int StatusOf(const QByteArray& response)
{
    if (!response.startsWith("HTTP/1.1 "))
        return -1;
    return response.mid(9, 3).toInt();
}

QByteArray HeaderOf(const QByteArray& response, const QByteArray& name)
{
    const QByteArray head = response.left(response.indexOf("\r\n\r\n"));
    // Splitting at the line feed leaves a carriage return on each line, which trimmed() takes off
    // the value. The status line is passed over because it has no colon.
    for (const QByteArray& line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

QByteArray BodyOf(const QByteArray& response) { return response.mid(response.indexOf("\r\n\r\n") + 4); }

// What the handler was given, and how often it was called.
struct Recorder {
    // The server calls the handler on its own threads while the test thread reads the count, so
    // both take this lock.
    std::mutex mutex;
    std::vector<PageRequest> seen;

    PageResponse operator()(const PageRequest& r)
    {
        {
            std::lock_guard lock(mutex);
            seen.push_back(r);
        }
        PageResponse out;
        // Target and body size are echoed, so the body of a handled request can be told from a
        // refusal by its first characters.
        out.body = "<p>page " + r.target + " " + QByteArray::number(r.body.size()) + "</p>";
        // A stand-alone handler has to supply these headers itself; tests compare them with the
        // ones on answers that never reached the handler.
        out.headers = {{"Content-Security-Policy", "default-src 'none'"},
                       {"X-Content-Type-Options", "nosniff"},
                       {"Referrer-Policy", "no-referrer"},
                       {"Cache-Control", "no-store"}};
        return out;
    }
    size_t Count()
    {
        std::lock_guard lock(mutex);
        return seen.size();
    }
};

// A server on 127.0.0.1 with a recording handler.
struct Served {
    Recorder recorder;
    // Members are destroyed in reverse order, so the server goes before the recorder its handler
    // writes to. Swapping the two would let a late request touch a destroyed recorder.
    PickServer server;
    int port = 0;
    QString error;

    explicit Served(ServeOptions options = {})
    {
        // With port 0 the system picks a free port, so tests can run beside each other and beside
        // a real server. The port actually taken is read back from BaseUrl() after the start.
        if (options.listen == QStringLiteral("127.0.0.1:8080"))
            options.listen = QStringLiteral("127.0.0.1:0");
        // The handler keeps a pointer to this object, so a Served has to stay where it was built.
        error = server.Start(options, [this](const PageRequest& r) { return recorder(r); });
        port = PortOf(server.BaseUrl());
    }
};

// Two uppercase hex digits for each byte, joined by colons, the form in which PickServer reports
// its fingerprint. A byte of 10 becomes "0A"; the 32 bytes of SHA-256 make 95 characters.
QString Sha256Fingerprint(X509* cert)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    X509_digest(cert, EVP_sha256(), md, &n);
    QStringList parts;
    for (unsigned int i = 0; i < n; ++i)
        parts << QStringLiteral("%1").arg(md[i], 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(u':');
}

QString FileFingerprint(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray pem = f.readAll();
    // The BIO reads straight from the byte array and makes no copy, so pem has to stay alive and
    // unchanged until the certificate is parsed.
    BIO* bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
    X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    const QString fp = cert ? Sha256Fingerprint(cert) : QString();
    X509_free(cert);
    return fp;
}

// A TLS client that trusts nothing but checks the certificate it is shown;
// what the server answered, and that certificate's fingerprint.
struct TlsAnswer {
    QByteArray response;
    QString fingerprint;
    bool coversLoopback = false;
};

TlsAnswer TlsGet(int port)
{
    TlsAnswer a;
    // A client context does not verify the server's chain unless told to, which is why the
    // handshake succeeds with a self-made certificate. The test judges the certificate itself, by
    // its fingerprint and the address it covers.
    SSL_CTX* ctx = SSL_CTX_new(TLS_client_method());
    const int fd = Connect(port);
    SSL* ssl = SSL_new(ctx);
    SSL_set_fd(ssl, fd);
    if (fd >= 0 && SSL_connect(ssl) == 1) {
        // This call hands out a reference of its own, which has to be freed separately from the
        // connection.
        if (X509* peer = SSL_get1_peer_certificate(ssl)) {
            a.fingerprint = Sha256Fingerprint(peer);
            a.coversLoopback = X509_check_ip_asc(peer, "127.0.0.1", 0) == 1;
            X509_free(peer);
        }
        const QByteArray request = "GET /tls HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        SSL_write(ssl, request.constData(), int(request.size()));
        char buf[4096];
        int n;
        // Reads until the server ends the connection, which the request asked for with
        // "Connection: close".
        while ((n = SSL_read(ssl, buf, sizeof buf)) > 0)
            a.response.append(buf, n);
    }
    SSL_free(ssl);
    // SSL_set_fd() does not pass ownership of the socket, so freeing the SSL object leaves it open
    // and it has to be closed here.
    if (fd >= 0)
        ::close(fd);
    SSL_CTX_free(ctx);
    // OpenSSL keeps errors in a queue for each thread. Anything left from this client could be
    // taken for the failure of a later call on the same thread.
    ERR_clear_error();
    return a;
}

mode_t ModeOf(const QString& path)
{
    // The structure starts zeroed, so a file that is not there yields mode 0, which none of the
    // expected modes equals.
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// Sets an environment variable for the scope of a test.
struct EnvScope {
    QByteArray name, old;
    bool had;
    // The old value is read here, before the body overwrites it. The flag is needed as well
    // because qgetenv() returns an empty array both for an empty variable and for one that is not
    // set.
    EnvScope(const char* n, const QByteArray& value) : name(n), old(qgetenv(n)), had(qEnvironmentVariableIsSet(n))
    {
        qputenv(n, value);
    }
    ~EnvScope()
    {
        if (had)
            qputenv(name.constData(), old);
        else
            qunsetenv(name.constData());
    }
};

} // namespace

// The cases share no state: each one starts its own server on a free port and, where a certificate
// is made, points the state folder at a temporary one.
class TestPickServer : public QObject {
    Q_OBJECT

private slots:
    void requestsReachTheHandler_data();
    void requestsReachTheHandler();
    void limits_data();
    void limits();
    void headerFloodIsCut();
    void slowClientsAreClosed_data();
    void slowClientsAreClosed();
    void connectionsBeyondTheCapAreClosed();
    void refusals_data();
    void refusals();
    void addresses_data();
    void addresses();
    void madeCertificateServesHttpsAndIsKept();
    void stopLetsTheHandlerFinish();
    void thePageBehindTheServer_data();
    void thePageBehindTheServer();
};

void TestPickServer::requestsReachTheHandler_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("origin");
    QTest::addColumn<QByteArray>("fetchSite");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("bodySent");

    QTest::newRow("GET with a query")
        << QByteArray("GET /p/abc?week=3&x=%2F HTTP/1.1\r\nHost: pool.example:8080\r\nConnection: close\r\n\r\n")
        << QByteArray("GET") << QByteArray("/p/abc?week=3&x=%2F") << QByteArray() << QByteArray() << QByteArray()
        << QByteArray() << true;
    // The body is exactly the 11 bytes announced. Its last piece has no equals sign, which shows
    // that the server hands the form over untouched and leaves the parsing to the handler.
    QTest::newRow("POST from a form")
        << QByteArray("POST /p/abc HTTP/1.1\r\nHost: pool.example:8080\r\nOrigin: http://pool.example:8080\r\n"
                      "Sec-Fetch-Site: same-origin\r\nContent-Type: application/x-www-form-urlencoded\r\n"
                      "Content-Length: 11\r\nConnection: close\r\n\r\ng1=v&g2=h&x")
        << QByteArray("POST") << QByteArray("/p/abc") << QByteArray("http://pool.example:8080")
        << QByteArray("same-origin") << QByteArray("application/x-www-form-urlencoded") << QByteArray("g1=v&g2=h&x")
        << true;
    // The handler sees a plain GET and need not know about HEAD; leaving out the body is the
    // server's job. The last column tells the test to expect none.
    QTest::newRow("HEAD as GET, without the body")
        << QByteArray("HEAD /site/ HTTP/1.1\r\nHost: pool.example:8080\r\nConnection: close\r\n\r\n")
        << QByteArray("GET") << QByteArray("/site/") << QByteArray() << QByteArray() << QByteArray() << QByteArray()
        << false;
    // The server does not tidy the path, so it is the handler that decides what such a target
    // means. thePageBehindTheServer() checks that the page answers a similar one with 404.
    QTest::newRow("a traversal is passed on as sent")
        << QByteArray("GET /../../etc/passwd HTTP/1.1\r\nHost: pool.example:8080\r\nConnection: close\r\n\r\n")
        << QByteArray("GET") << QByteArray("/../../etc/passwd") << QByteArray() << QByteArray() << QByteArray()
        << QByteArray() << true;
}

void TestPickServer::requestsReachTheHandler()
{
    QFETCH(QByteArray, request);
    Served s;
    QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
    const QByteArray answer = Exchange(s.port, request);
    QCOMPARE(StatusOf(answer), 200);
    QCOMPARE(s.recorder.Count(), size_t(1));
    // The only request has been answered by now, so no handler call is adding to the vector while
    // it is read without the lock.
    const PageRequest& r = s.recorder.seen.front();
    QTEST(r.method, "method");
    QTEST(r.target, "target");
    QCOMPARE(r.host, QByteArray("pool.example:8080"));
    QTEST(r.origin, "origin");
    QTEST(r.fetchSite, "fetchSite");
    QTEST(r.contentType, "contentType");
    QTEST(r.body, "body");
    QCOMPARE(r.peer, QStringLiteral("127.0.0.1"));
    QCOMPARE(r.secure, false);
    QFETCH(bool, bodySent);
    QCOMPARE(BodyOf(answer).isEmpty(), !bodySent);
    QCOMPARE(HeaderOf(answer, "Referrer-Policy"), QByteArray("no-referrer"));
}

void TestPickServer::limits_data()
{
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("handled");

    const QByteArray head = "POST /p/abc HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\n";
    // The limit is inclusive: 64 times 1024 is 65536 bytes, which pass, and one byte more is
    // refused before the handler is called.
    QTest::newRow("a body of 64 KB") << head + "Content-Length: 65536\r\n\r\n" + QByteArray(65536, 'a') << 200 << true;
    QTest::newRow("a body over 64 KB") << head + "Content-Length: 65537\r\n\r\n" + QByteArray(65537, 'a') << 413
                                       << false;
    // A chunked body does not announce its total, so the server has to count while it reads. Chunk
    // sizes are hexadecimal: "1000" is 4096 bytes, and 20 such chunks make 81920.
    QByteArray chunked = head + "Transfer-Encoding: chunked\r\n\r\n";
    for (int i = 0; i < 20; ++i)
        chunked += "1000\r\n" + QByteArray(4096, 'b') + "\r\n";
    QTest::newRow("a chunked body over 64 KB") << chunked + "0\r\n\r\n" << 413 << false;

    // Each filler line takes about 1015 bytes. Sixty of them come to roughly 60900, below 65536,
    // while the seventy in the next row come to about 71000 and go over it.
    QByteArray many = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n";
    for (int i = 0; i < 60; ++i)
        many += "X-Filler-" + QByteArray::number(i) + ": " + QByteArray(1000, 'h') + "\r\n";
    QTest::newRow("60 KB of headers") << many + "\r\n" << 200 << true;
    QByteArray over = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (int i = 0; i < 70; ++i)
        over += "X-Filler-" + QByteArray::number(i) + ": " + QByteArray(1000, 'h') + "\r\n";
    QTest::newRow("70 KB of headers") << over + "\r\n" << 431 << false;
    QTest::newRow("not HTTP") << QByteArray("HELLO\r\n\r\n") << 400 << false;
    QTest::newRow("a target of 9000 bytes")
        << "GET /" + QByteArray(9000, 'x') + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" << 414 << false;
    // The client offers compression and asks for four bytes only. The expected status is 200
    // rather than 206, and limits() checks that the answer carries no Content-Encoding.
    QTest::newRow("compression asked for")
        << QByteArray("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nAccept-Encoding: gzip, br, deflate\r\n"
                      "Range: bytes=0-3\r\nConnection: close\r\n\r\n")
        << 200 << true;
}

void TestPickServer::limits()
{
    QFETCH(QByteArray, request);
    QFETCH(int, status);
    QFETCH(bool, handled);
    Served s;
    QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
    const QByteArray answer = Exchange(s.port, request);
    QCOMPARE(StatusOf(answer), status);
    QCOMPARE(s.recorder.Count(), size_t(handled ? 1 : 0));
    // Refusals httplib makes carry the same guards as the page's answers.
    QCOMPARE(HeaderOf(answer, "X-Content-Type-Options"), QByteArray("nosniff"));
    // Only the start of the policy is compared, because the handler's policy and the one on a
    // refusal need not agree beyond it.
    QVERIFY(HeaderOf(answer, "Content-Security-Policy").startsWith("default-src 'none'"));
    QCOMPARE(HeaderOf(answer, "Cache-Control"), QByteArray("no-store"));
    // Pages are sent whole and as they are.
    QVERIFY(HeaderOf(answer, "Content-Encoding").isEmpty());
    if (handled) {
        QVERIFY(BodyOf(answer).startsWith("<p>page "));
        QCOMPARE(HeaderOf(answer, "Accept-Ranges"), QByteArray("none"));
    }
}

// Sends header lines without ever sending the blank line that ends a head, so the request never
// becomes complete. Sending and reading take turns on one non-blocking socket; with a blocking one
// the test could hang in send() while the server waits to be read.
void TestPickServer::headerFloodIsCut()
{
    Served s;
    QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
    const int fd = Connect(s.port);
    QVERIFY(fd >= 0);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    const QByteArray line = "X-Flood: " + QByteArray(200, 'f') + "\r\n";
    QByteArray pending = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    QElapsedTimer t;
    t.start();
    qint64 sent = 0;
    bool cut = false;
    QByteArray answer;
    // Well inside the timeouts, so only the size limit can end it.
    while (!cut && t.elapsed() < 3000) {
        while (pending.size() < 65536)
            pending += line;
        const ssize_t n = ::send(fd, pending.constData(), size_t(pending.size()), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            // Only the bytes actually sent are dropped, so a line cut in the middle continues
            // correctly with the next send and the stream remains valid HTTP.
            pending.remove(0, n);
        } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
            cut = true; // reset or broken pipe
        }
        char buf[4096];
        const ssize_t r = ::recv(fd, buf, sizeof buf, 0);
        if (r > 0)
            answer.append(buf, int(r));
        else if (r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            cut = true;
        // Waits only when nothing could be sent, and for at most 50 ms, so the loop neither spins
        // nor misses its time limit.
        if (n <= 0 && !cut) {
            pollfd p{fd, POLLIN | POLLOUT, 0};
            ::poll(&p, 1, 50);
        }
    }
    ::close(fd);
    QVERIFY2(cut, qPrintable(QStringLiteral("still open after %1 bytes").arg(sent)));
    // The server closes while unread data is still arriving, and the reset this causes can throw
    // away the 431 before the client reads it. An empty answer is therefore accepted, but no other
    // status is.
    QVERIFY(answer.isEmpty() || StatusOf(answer) == 431);
    QCOMPARE(s.recorder.Count(), size_t(0));
}

void TestPickServer::slowClientsAreClosed_data()
{
    QTest::addColumn<QByteArray>("first");      // sent at once
    QTest::addColumn<int>("trickle");           // then one byte a second, this many
    QTest::addColumn<int>("minMs");
    QTest::addColumn<int>("maxMs");
    QTest::addColumn<int>("handled");
    QTest::addColumn<bool>("tls");

    // The lower bound matters as much as the upper one: a server that hung up at once would also
    // leave the connection closed, but would cut off honest slow clients.
    QTest::newRow("silent after half a head")
        << QByteArray("GET / HTTP/1.1\r\nHost: 1") << 0 << 4500 << 8000 << 0 << false;
    // A byte each second keeps a timeout that restarts with every byte from running out. Closing
    // between 9.5 and 13 seconds, well before the 30 bytes are used up, takes a limit on the
    // request as a whole.
    QTest::newRow("a byte a second") << QByteArray("GET / HTTP/1.1\r\n") << 30 << 9500 << 13000 << 0 << false;
    // Here the request is complete and answered, so the handler count is 1. What is timed is the
    // idle wait for a second request on the same connection.
    QTest::newRow("idle after an answer")
        << QByteArray("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n") << 0 << 4500 << 8000 << 1 << false;
    QTest::newRow("silent on the TLS port") << QByteArray() << 0 << 4500 << 8000 << 0 << true;
    // The length is given explicitly because the bytes include a zero, at which a plain string
    // constructor would stop.
    QTest::newRow("half a TLS greeting") << QByteArray("\x16\x03\x01\x02\x00\x01", 6) << 0 << 4500 << 8000 << 0
                                         << true;
}

void TestPickServer::slowClientsAreClosed()
{
    QFETCH(QByteArray, first);
    QFETCH(int, trickle);
    QFETCH(int, minMs);
    QFETCH(int, maxMs);
    QFETCH(int, handled);
    QFETCH(bool, tls);
    QTemporaryDir state;
    // Has to be set before the server starts, since the TLS rows make it write a certificate below
    // this folder. It keeps the test out of the user's own state folder.
    EnvScope stateHome("XDG_STATE_HOME", QFile::encodeName(state.path()));
    // Off loopback the server makes a certificate and speaks TLS.
    Served s(ServeOptions{tls ? QStringLiteral("0.0.0.0:0") : QStringLiteral("127.0.0.1:0"), {}, {}, false});
    QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
    QCOMPARE(s.server.BaseUrl().startsWith(QStringLiteral("https://")), tls);
    const int fd = Connect(s.port);
    QVERIFY(fd >= 0);
    QElapsedTimer t;
    t.start();
    QVERIFY(SendAll(fd, first));
    bool closed = false;
    QByteArray got;
    for (int i = 0; i < trickle && !closed; ++i) {
        // Reading for one second is also the pause between two bytes, and it notices at once when
        // the server closes.
        got += ReadUntilClosed(fd, 1000, &closed);
        if (!closed && !SendAll(fd, "X"))
            closed = true;
    }
    if (!closed)
        got += ReadUntilClosed(fd, maxMs + 2000 - int(t.elapsed()), &closed);
    const qint64 elapsed = t.elapsed();
    ::close(fd);
    QVERIFY(closed);
    QVERIFY2(elapsed >= minMs && elapsed <= maxMs, qPrintable(QString::number(elapsed)));
    QCOMPARE(int(s.recorder.Count()), handled);
    if (handled)
        QCOMPARE(StatusOf(got), 200);
}

void TestPickServer::connectionsBeyondTheCapAreClosed()
{
    Served s;
    QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
    // The cap repeats the server's limit on open connections. The extra 20 are the ones expected
    // to be turned away.
    constexpr int cap = 256, extra = 20;
    std::vector<int> fds;
    for (int i = 0; i < cap + extra; ++i) {
        const int fd = Connect(s.port);
        QVERIFY(fd >= 0);
        fds.push_back(fd);
        // The accepting thread takes them in order.
        if (i % 16 == 15)
            QTest::qWait(20);
    }
    // The waits together take under a second: 17 pauses of 20 ms plus this one. They have to stay
    // well below the timeout for silent clients of about five seconds, or the waiting connections
    // would be closed too and be counted.
    QTest::qWait(500);
    int closedAtOnce = 0;
    for (int fd : fds) {
        pollfd p{fd, POLLIN, 0};
        char c;
        // A connection still held by the server has nothing to read, so the poll returns 0. One
        // that was closed is readable and gives zero bytes.
        if (::poll(&p, 1, 0) == 1 && ::recv(fd, &c, 1, MSG_DONTWAIT) == 0)
            ++closedAtOnce;
    }
    // The ones over the cap are closed, the rest wait for their request.
    QCOMPARE(closedAtOnce, extra);
    for (int fd : fds)
        ::close(fd);
    // Once they are gone, the server answers again.
    QTest::qWait(200);
    QCOMPARE(StatusOf(Exchange(s.port, "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n")), 200);
}

void TestPickServer::refusals_data()
{
    QTest::addColumn<QString>("listen");
    QTest::addColumn<QString>("cert");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("stateUnusable");
    QTest::addColumn<QString>("expected");

    // The %1 is replaced in refusals() by the port of a second server that is already running.
    QTest::newRow("port in use") << QStringLiteral("127.0.0.1:%1") << QString() << QString() << false
                                 << QStringLiteral("Address already in use");
    QTest::newRow("no port") << QStringLiteral("127.0.0.1") << QString() << QString() << false
                             << QStringLiteral("ADDRESS:PORT");
    QTest::newRow("port too big") << QStringLiteral("127.0.0.1:65536") << QString() << QString() << false
                                  << QStringLiteral("from 0 to 65535");
    QTest::newRow("IPv6 without brackets") << QStringLiteral("::1:8080") << QString() << QString() << false
                                           << QStringLiteral("[ADDRESS]:PORT");
    // The .invalid domain is reserved and never resolves. Only the start of the message is
    // compared, because the reason that follows comes from the resolver and varies.
    QTest::newRow("a name that does not resolve")
        << QStringLiteral("no-such-host.invalid:8080") << QString() << QString() << false
        << QStringLiteral("Cannot listen on no-such-host.invalid:8080: ");
    QTest::newRow("an address not of this machine") << QStringLiteral("192.0.2.1:0") << QString() << QString()
                                                    << false << QStringLiteral("Cannot assign requested address");
    QTest::newRow("plain HTTP off loopback, no certificate to be had")
        << QStringLiteral("0.0.0.0:0") << QString() << QString() << true
        << QStringLiteral("Plain HTTP on 0.0.0.0:0 is refused");
    QTest::newRow("a certificate that is not there")
        << QStringLiteral("127.0.0.1:0") << QStringLiteral("missing.pem") << QStringLiteral("key.pem") << false
        << QStringLiteral("Cannot read the certificate");
    QTest::newRow("a certificate that is not one")
        << QStringLiteral("127.0.0.1:0") << QStringLiteral("garbage.pem") << QStringLiteral("key.pem") << false
        << QStringLiteral("holds no certificate");
    // Both files are well formed on their own; only checking them against each other can reveal
    // the mismatch.
    QTest::newRow("a key of another certificate")
        << QStringLiteral("127.0.0.1:0") << QStringLiteral("cert.pem") << QStringLiteral("other-key.pem") << false
        << QStringLiteral("does not belong to the certificate");
    QTest::newRow("a certificate without its key")
        << QStringLiteral("127.0.0.1:0") << QStringLiteral("cert.pem") << QString() << false
        << QStringLiteral("give both");
}

void TestPickServer::refusals()
{
    QFETCH(QString, listen);
    QFETCH(QString, cert);
    QFETCH(QString, key);
    QFETCH(bool, stateUnusable);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Two made certificates: one's key does not fit the other.
    {
        // The variable counts only until the end of this block. The server makes its certificate
        // in folder "a", and the next block makes an independent one in "b", so the keys differ.
        EnvScope state("XDG_STATE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("a"))));
        Served first(ServeOptions{QStringLiteral("0.0.0.0:0"), {}, {}, false});
        QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
    }
    {
        EnvScope state("XDG_STATE_HOME", QFile::encodeName(dir.filePath(QStringLiteral("b"))));
        Served second(ServeOptions{QStringLiteral("0.0.0.0:0"), {}, {}, false});
        QVERIFY2(second.error.isEmpty(), qPrintable(second.error));
    }
    QVERIFY(QFile::copy(dir.filePath(QStringLiteral("a/kestrel/pick-page/cert.pem")), dir.filePath("cert.pem")));
    QVERIFY(QFile::copy(dir.filePath(QStringLiteral("a/kestrel/pick-page/key.pem")), dir.filePath("key.pem")));
    QVERIFY(QFile::copy(dir.filePath(QStringLiteral("b/kestrel/pick-page/key.pem")), dir.filePath("other-key.pem")));
    QFile garbage(dir.filePath(QStringLiteral("garbage.pem")));
    QVERIFY(garbage.open(QIODevice::WriteOnly) && garbage.write("-----BEGIN CERTIFICATE-----\nnot one\n") > 0);
    garbage.close();

    // A plain file where the state folder would be: no certificate can be kept.
    const QString blocker = dir.filePath(QStringLiteral("blocker"));
    QFile b(blocker);
    QVERIFY(b.open(QIODevice::WriteOnly));
    b.close();
    // Rows that do not block the state folder get a fresh one, "c", so a certificate made for an
    // earlier step cannot influence the result.
    EnvScope state("XDG_STATE_HOME", QFile::encodeName(stateUnusable ? blocker : dir.filePath(QStringLiteral("c"))));

    // Has to live until the second server has tried to start, because it keeps the port taken for
    // the "port in use" row.
    PickServer holder;
    if (listen.contains(QStringLiteral("%1"))) {
        QVERIFY(holder.Start(ServeOptions{QStringLiteral("127.0.0.1:0"), {}, {}, false},
                             [](const PageRequest&) { return PageResponse{}; })
                    .isEmpty());
        listen = listen.arg(PortOf(holder.BaseUrl()));
    }
    // The rows name bare files, which are looked up in this test's folder. An empty name stays
    // empty, since turning it into a path would look like a file that was given.
    ServeOptions options{listen, cert.isEmpty() ? QString() : dir.filePath(cert),
                         key.isEmpty() ? QString() : dir.filePath(key), false};
    PickServer server;
    const QString error = server.Start(options, [](const PageRequest&) { return PageResponse{}; });
    QVERIFY2(error.contains(expected), qPrintable(error));
    // A failed start must leave no trace: the server does not count as running and offers no
    // address that could end up in a link.
    QVERIFY(!server.Running());
    QVERIFY(server.BaseUrl().isEmpty());
}

void TestPickServer::addresses_data()
{
    QTest::addColumn<QString>("listen");
    QTest::addColumn<bool>("insecure");
    QTest::addColumn<QString>("urlStart");
    QTest::addColumn<QStringList>("warnings");
    QTest::addColumn<int>("heardOn127"); // 1: a client of 127.0.0.1 is answered, 0: not, -1: either

    QTest::newRow("IPv4 loopback") << QStringLiteral("127.0.0.1:0") << false << QStringLiteral("http://127.0.0.1:")
                                   << QStringList() << 1;
    QTest::newRow("another loopback address") << QStringLiteral("127.0.0.2:0") << false
                                              << QStringLiteral("http://127.0.0.2:") << QStringList() << 0;
    QTest::newRow("IPv6 loopback") << QStringLiteral("[::1]:0") << false << QStringLiteral("http://[::1]:")
                                   << QStringList() << 0;
    // Whether localhost is 127.0.0.1 or ::1 first is the resolver's choice.
    QTest::newRow("a name") << QStringLiteral("localhost:0") << false << QStringLiteral("http://localhost:")
                            << QStringList() << -1;
    // The same address without the "insecure" option leads to HTTPS or a refusal. Asking for plain
    // HTTP works, but has to bring exactly this warning.
    QTest::newRow("plain HTTP on every address, asked for")
        << QStringLiteral("0.0.0.0:0") << true << QStringLiteral("http://")
        << QStringList{QStringLiteral(
               "Plain HTTP on 0.0.0.0:0: anyone on the network can read the players' links and picks.")}
        << 1;
}

void TestPickServer::addresses()
{
    QFETCH(QString, listen);
    QFETCH(bool, insecure);
    QFETCH(QString, urlStart);
    QFETCH(QStringList, warnings);
    QFETCH(int, heardOn127);
    Served s(ServeOptions{listen, {}, {}, insecure});
    QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
    QVERIFY2(s.server.BaseUrl().startsWith(urlStart), qPrintable(s.server.BaseUrl()));
    // A link never points at the wildcard.
    QVERIFY(!s.server.BaseUrl().contains(QStringLiteral("0.0.0.0")));
    QCOMPARE(s.server.Warnings(), warnings);
    QVERIFY(s.server.Fingerprint().isEmpty());
    QVERIFY(s.port > 0);
    if (heardOn127 >= 0)
        QCOMPARE(StatusOf(Exchange(s.port, "GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")),
                 heardOn127 ? 200 : -1);
}

void TestPickServer::madeCertificateServesHttpsAndIsKept()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Stays set for the whole test, so every server started below finds the files the first one
    // wrote. That is what makes the comparison of fingerprints meaningful.
    EnvScope state("XDG_STATE_HOME", QFile::encodeName(dir.path()));
    const QString folder = dir.filePath(QStringLiteral("kestrel/pick-page"));

    QString firstFingerprint;
    {
        Served s(ServeOptions{QStringLiteral("0.0.0.0:0"), {}, {}, false});
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        QVERIFY(s.server.BaseUrl().startsWith(QStringLiteral("https://")));
        firstFingerprint = s.server.Fingerprint();
        // The fingerprint is compared three ways: as the server reports it, as computed from the
        // file on disk, and further down as computed from the certificate a client is shown.
        QCOMPARE(firstFingerprint, FileFingerprint(folder + QStringLiteral("/cert.pem")));
        QCOMPARE(ModeOf(folder), mode_t(0700));
        QCOMPARE(ModeOf(folder + QStringLiteral("/key.pem")), mode_t(0600));
        QCOMPARE(ModeOf(folder + QStringLiteral("/cert.pem")), mode_t(0644));
        QCOMPARE(s.server.Warnings().size(), 1);
        QVERIFY(s.server.Warnings().front().contains(QStringLiteral("warns about it once")));

        const TlsAnswer a = TlsGet(s.port);
        QCOMPARE(a.fingerprint, firstFingerprint);
        QVERIFY(a.coversLoopback);
        QCOMPARE(StatusOf(a.response), 200);
        QCOMPARE(s.recorder.Count(), size_t(1));
        QVERIFY(s.recorder.seen.front().secure);
        // Plain HTTP on the TLS port gets no page.
        QCOMPARE(StatusOf(Exchange(s.port, "GET / HTTP/1.1\r\nHost: x\r\n\r\n")), -1);
        // The TLS request was the first call and the plain one must not have added another.
        QCOMPARE(s.recorder.Count(), size_t(1));
    }
    // The next start shows players the certificate they accepted.
    {
        Served s(ServeOptions{QStringLiteral("0.0.0.0:0"), {}, {}, false});
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        QCOMPARE(s.server.Fingerprint(), firstFingerprint);
    }
    // The same files, given, serve TLS on loopback.
    {
        Served s(ServeOptions{QStringLiteral("127.0.0.1:0"), folder + QStringLiteral("/cert.pem"),
                              folder + QStringLiteral("/key.pem"), false});
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        QVERIFY(s.server.BaseUrl().startsWith(QStringLiteral("https://127.0.0.1:")));
        // The warning about a made certificate is missing here because the files were given
        // explicitly.
        QVERIFY(s.server.Warnings().isEmpty());
        const TlsAnswer a = TlsGet(s.port);
        QCOMPARE(a.fingerprint, firstFingerprint);
        QCOMPARE(StatusOf(a.response), 200);
    }
    // A key others could read is not used again.
    QVERIFY(::chmod(QFile::encodeName(folder + QStringLiteral("/key.pem")).constData(), 0644) == 0);
    {
        Served s(ServeOptions{QStringLiteral("0.0.0.0:0"), {}, {}, false});
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        // The server replaces the pair instead of merely tightening the mode, because a key that
        // was readable may have been copied. The fingerprint therefore changes, and the new key
        // file is private again.
        QVERIFY(s.server.Fingerprint() != firstFingerprint);
        QCOMPARE(ModeOf(folder + QStringLiteral("/key.pem")), mode_t(0600));
    }
}

void TestPickServer::stopLetsTheHandlerFinish()
{
    std::mutex m;
    std::condition_variable cv;
    // Both flags are guarded by m. The server is declared after them, so it is destroyed before
    // the variables its callbacks refer to.
    bool entered = false, stopped = false;
    PickServer server;
    const QString error = server.Start(
        ServeOptions{QStringLiteral("127.0.0.1:0"), {}, {}, false},
        [&](const PageRequest&) {
            // Waiting on the condition gives up the lock, which lets the test thread see "entered"
            // and the stop callback set "stopped". Both would block if the handler kept holding
            // it.
            std::unique_lock lock(m);
            entered = true;
            cv.notify_all();
            // As a submission waits for its save, until the page stops.
            cv.wait(lock, [&] { return stopped; });
            PageResponse r;
            r.body = "saved";
            return r;
        },
        [&] {
            // The server has to call this while the handler is still running. If it waited for its
            // handlers first, neither side could go on, because the handler waits for this flag.
            std::lock_guard lock(m);
            stopped = true;
            cv.notify_all();
        });
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const int port = PortOf(server.BaseUrl());
    const int fd = Connect(port);
    QVERIFY(SendAll(fd, "POST /p/x HTTP/1.1\r\nHost: x\r\nContent-Length: 1\r\n\r\na"));
    {
        std::unique_lock lock(m);
        // Stopping before the handler has started would test something else, namely a request that
        // was never taken up. The limit of five seconds keeps a lost request from hanging the
        // test.
        QVERIFY(cv.wait_for(lock, std::chrono::seconds(5), [&] { return entered; }));
    }
    QElapsedTimer t;
    t.start();
    server.Stop();
    // Stop() has to return because the handler finished, not because some timeout of several
    // seconds ran out.
    QVERIFY(t.elapsed() < 3000);
    // The answer is read only after the server has stopped; it was sent before that and waits in
    // this socket's buffer.
    const QByteArray answer = ReadUntilClosed(fd, 3000);
    ::close(fd);
    QCOMPARE(StatusOf(answer), 200);
    QCOMPARE(BodyOf(answer), QByteArray("saved"));
    QVERIFY(!server.Running());
    QCOMPARE(Connect(port), -1);
    server.Stop(); // twice is harmless
}

void TestPickServer::thePageBehindTheServer_data()
{
    QTest::addColumn<QByteArray>("target"); // {1}: player 1's secret
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("personal");

    QTest::newRow("a player's link") << QByteArray("/p/{1}") << 200 << true;
    // Has the length of a real secret but belongs to no player. It is answered with 403, whereas
    // targets that are no player link at all get 404.
    QTest::newRow("a wrong secret") << QByteArray("/p/AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA") << 403 << false;
    // Exchange() sends the path exactly as written, which a browser would not do: it would resolve
    // the dots first.
    QTest::newRow("the season file by a way round") << QByteArray("/p/../KESTREL.INI") << 404 << false;
    QTest::newRow("the links file by name") << QByteArray("/KESTREL.INI.pick-links") << 404 << false;
}

void TestPickServer::thePageBehindTheServer()
{
    QFETCH(QByteArray, target);
    QFETCH(int, status);
    QFETCH(bool, personal);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString season = dir.filePath(QStringLiteral("KESTREL.INI"));
    QFile f(season);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(test::FixtureSeason()) > 0);
    f.close();
    const SecretsResult secrets = UpdatePickSecrets(PickSecretsPath(season), {1, 2, 3, 4});
    QVERIFY2(secrets.secrets, qPrintable(secrets.error));
    // The secrets are random and made anew for every row, so the link can only be completed here.
    // Rows without the placeholder are left as they are.
    target.replace("{1}", secrets.secrets->byPlayer.at(1));

    PickPageOptions options;
    options.seasonPath = season;
    options.secretsPath = PickSecretsPath(season);
    // A fixed clock keeps the page's content independent of the day on which the test runs.
    options.now = [] { return test::FixtureNow(); };
    PickPage page(options);
    PickServer server;
    const QString error = server.Start(ServeOptions{QStringLiteral("127.0.0.1:0"), {}, {}, false}, page);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QByteArray answer = Exchange(PortOf(server.BaseUrl()),
                                       "GET " + target + " HTTP/1.1\r\nHost: " + server.BaseUrl().mid(7).toLatin1()
                                           + "\r\nConnection: close\r\n\r\n");
    QCOMPARE(StatusOf(answer), status);
    const QByteArray csp = HeaderOf(answer, "Content-Security-Policy");
    QVERIFY2(csp.startsWith("default-src 'none'"), csp.constData());
    QVERIFY(csp.contains("frame-ancestors 'none'"));
    // With "default-src 'none'" and no script-src of its own, the policy allows no scripts at all.
    // Adding a script-src would loosen that without changing the start of the header.
    QVERIFY(!csp.contains("script-src"));
    QCOMPARE(HeaderOf(answer, "X-Content-Type-Options"), QByteArray("nosniff"));
    QCOMPARE(HeaderOf(answer, "Referrer-Policy"), QByteArray("no-referrer"));
    if (personal) {
        QCOMPARE(HeaderOf(answer, "Cache-Control"), QByteArray("no-store"));
        // Finding the player's name shows that the secret led to player 1's own page and not just
        // to some page with status 200.
        QVERIFY(BodyOf(answer).contains(test::FixtureName(1).toUtf8()));
    }
    server.Stop();
}

QTEST_GUILESS_MAIN(TestPickServer)
#include "test_pick_server.moc"
