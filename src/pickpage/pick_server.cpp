/*
 * Serves the pick page over HTTP or HTTPS, with httplib parsing and routing while this code owns
 * the sockets, TLS, limits and timeouts. Start resolves the address, chooses a certificate, binds
 * the socket and hands it to httplib on a listener thread. Each accepted connection goes to the
 * pool, where process_and_close_socket performs the handshake and wraps the socket in a
 * GuardedStream. Every request on it then passes through Prepare, and from there to Serve or, for
 * an error without a body, Refusal. An eventfd shared by all connections wakes waiting reads when
 * Stop runs, and Stop must join the threads before it frees what they use.
 */
#include "pickpage/pick_server.h"

#include "pickpage/pick_certificate.h"

#include <httplib.h>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>


#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace kestrel {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// What one connection may cost the server.
constexpr size_t MaxHeadBytes = 64 * 1024;  // request line and headers
// Applied twice: as httplib's payload limit and, with the slack below added, as the stream's own
// count. The stream thus gives up past 65536 + 8192 = 73728 bytes after the head.
constexpr size_t MaxBodyBytes = 64 * 1024;
// A chunked body's framing on top of its bytes.
constexpr size_t BodyFramingSlack = 8 * 1024;
// Also bounds the whole TLS handshake, not just one wait in it.
constexpr milliseconds ReadTimeout{5000};    // without a byte from the client
constexpr milliseconds WriteTimeout{5000};   // without the client taking a byte
// Checked when a read has to wait. Writing the answer has its own timeout and is not cut short by
// this one.
constexpr milliseconds RequestDeadline{10000}; // a whole request, however it trickles in
constexpr milliseconds KeepAliveTimeout{5000};
constexpr int KeepAliveRequests = 20;
// With 64 threads all busy, 192 more connections can wait in the queue before new ones are turned
// away.
constexpr size_t MaxConnections = 256;
// Unread bytes a closing connection drains, so the client reads our answer
// rather than a reset.
constexpr size_t LingerBytes = 64 * 1024;
// For the whole drain, not for each read in it.
constexpr milliseconds LingerTime{1000};

QString ErrnoText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The address as the peer's: an IPv4 client on a dual-stack socket as IPv4.
std::string PeerText(const sockaddr_storage& ss)
{
    // Zeroed, so an unknown family or a failed conversion yields an empty string.
    char text[INET6_ADDRSTRLEN] = {};
    if (ss.ss_family == AF_INET) {
        ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(ss).sin_addr, text, sizeof text);
    } else if (ss.ss_family == AF_INET6) {
        const in6_addr& a = reinterpret_cast<const sockaddr_in6&>(ss).sin6_addr;
        if (IN6_IS_ADDR_V4MAPPED(&a))
            ::inet_ntop(AF_INET, a.s6_addr + 12, text, sizeof text);
        else
            ::inet_ntop(AF_INET6, &a, text, sizeof text);
    }
    return text;
}

int PortOf(const sockaddr_storage& ss)
{
    if (ss.ss_family == AF_INET)
        return ntohs(reinterpret_cast<const sockaddr_in&>(ss).sin_port);
    if (ss.ss_family == AF_INET6)
        return ntohs(reinterpret_cast<const sockaddr_in6&>(ss).sin6_port);
    return -1;
}

// One connection's bytes, plain or TLS, on a non-blocking socket: every wait
// has a timeout and ends when the server stops, and each request may read
// only so much head and body.
class GuardedStream final : public httplib::Stream {
public:
    // The descriptors and the SSL object are borrowed; the connection loop closes and frees them
    // after the stream's last use.
    GuardedStream(int fd, SSL* ssl, int stopFd) : fd_(fd), ssl_(ssl), stopFd_(stopFd) {}

    enum class Limit { None, Head, Body, Time };

    // Called once bytes of the request are waiting, so idle keep-alive time does not count against
    // the deadline. The buffer is left alone because it may already hold the start of this
    // request, read together with the previous one. A failure is not reset either: it ends the
    // connection.
    void BeginRequest()
    {
        headBytes_ = bodyBytes_ = 0;
        headDone_ = false;
        tail_ = 0;
        deadline_ = Clock::now() + RequestDeadline;
    }
    Limit LimitHit() const { return limit_; }
    // True after a limit or a timeout while reading, and then LimitHit names which. A client that
    // merely disconnects, or a stop, leaves this false, so no refusal status is chosen for it.
    bool Failed() const { return failed_; }

    // Between requests: whether another one begins within the keep-alive time.
    bool WaitForRequest()
    {
        // Bytes already taken from the socket, or decrypted inside OpenSSL, would not wake poll,
        // so they must be looked for first.
        if (Buffered() > 0)
            return true;
        // A client closing its side also makes the socket readable; the read that follows then
        // finds the end of the stream.
        return WaitFor(POLLIN, Clock::now() + KeepAliveTimeout, true) > 0;
    }

    bool is_readable() const override
    {
        return Buffered() > 0 || WaitFor(POLLIN, ReadBy(), true) > 0;
    }
    bool is_writable() const override
    {
        // Ignores the stop signal, so an answer under way can still be sent while the server shuts
        // down.
        return WaitFor(POLLOUT, Clock::now() + WriteTimeout, false) > 0;
    }

    ssize_t read(char* ptr, size_t size) override
    {
        // Failure is sticky: once a limit is passed, httplib cannot go on reading the rest of the
        // request.
        if (failed_)
            return -1;
        // Refilled only when fully consumed, since Fill overwrites the buffer from its start. Zero
        // means the client ended the stream, a negative value an error.
        if (begin_ == end_) {
            const ssize_t n = Fill();
            if (n <= 0)
                return n;
        }
        size_t n = std::min(size, end_ - begin_);
        std::memcpy(ptr, buffer_ + begin_, n);
        begin_ += n;
        // Counted as handed out, not as received, so bytes of a following request still in the
        // buffer are not charged to this one. The chunk that passes a limit is reported as an
        // error, not as data.
        if (!Account(ptr, n)) {
            failed_ = true;
            return -1;
        }
        return ssize_t(n);
    }

    ssize_t write(const char* ptr, size_t size) override
    {
        // Set anew on each call, and a call returns as soon as some bytes are taken. A slow client
        // that keeps taking data therefore does not run into this timeout.
        const auto by = Clock::now() + WriteTimeout;
        for (;;) {
            if (ssl_) {
                // SSL_get_error also looks at the thread's error queue, so an entry left by
                // earlier work could turn a plain "try again" into a failure.
                ERR_clear_error();
                // SSL_write takes an int length, so larger sizes are cut to 1 GiB; the caller sees
                // the short count.
                const int n = SSL_write(ssl_, ptr, int(std::min<size_t>(size, 1 << 30)));
                if (n > 0)
                    return n;
                const int e = SSL_get_error(ssl_, n);
                // TLS may have to read before it can write, so the wait follows what OpenSSL asks
                // for and not the direction of the call.
                const short want = e == SSL_ERROR_WANT_READ ? POLLIN : e == SSL_ERROR_WANT_WRITE ? POLLOUT : 0;
                if (!want || WaitFor(want, by, false) <= 0)
                    return -1;
            } else {
                // With MSG_NOSIGNAL a client that has gone away gives an error here rather than a
                // SIGPIPE.
                const ssize_t n = ::send(fd_, ptr, size, MSG_NOSIGNAL);
                if (n >= 0)
                    return n;
                if (errno == EINTR)
                    continue;
                if ((errno != EAGAIN && errno != EWOULDBLOCK) || WaitFor(POLLOUT, by, false) <= 0)
                    return -1;
            }
        }
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(::getpeername, ip, port); }
    void get_local_ip_and_port(std::string& ip, int& port) const override { Address(::getsockname, ip, port); }
    socket_t socket() const override { return fd_; }

private:
    // Takes getpeername or getsockname, which share a signature. If the call fails, ip and port
    // keep the values they came with.
    template <class F>
    void Address(F get, std::string& ip, int& port) const
    {
        sockaddr_storage ss{};
        socklen_t len = sizeof ss;
        if (get(fd_, reinterpret_cast<sockaddr*>(&ss), &len) == 0) {
            ip = PeerText(ss);
            port = PortOf(ss);
        }
    }

    // SSL_pending counts bytes of a TLS record that are decrypted but not yet read; poll on the
    // socket knows nothing of them.
    size_t Buffered() const { return (end_ - begin_) + (ssl_ ? size_t(std::max(0, SSL_pending(ssl_))) : 0); }

    // The earlier of the two limits: 8 seconds into a request a read may wait 2 more seconds, not
    // 5. This stops a client from stretching a request by sending a byte every few seconds.
    Clock::time_point ReadBy() const { return std::min(Clock::now() + ReadTimeout, deadline_); }

    // >0 ready, 0 timed out, <0 stopped or failed.
    int WaitFor(short events, Clock::time_point by, bool stopEnds) const
    {
        // The time left is worked out again on each round, so interrupted polls do not lengthen
        // the wait.
        for (;;) {
            const auto left = std::chrono::duration_cast<milliseconds>(by - Clock::now()).count();
            if (left <= 0)
                return 0;
            pollfd fds[2] = {{fd_, events, 0}, {stopFd_, POLLIN, 0}};
            // The stop descriptor is passed only when the stop should end the wait. The cap keeps
            // the value within an int; a poll that ends at the cap just goes round again.
            const int n = ::poll(fds, stopEnds ? 2 : 1, int(std::min<long long>(left, 60000)));
            if (n < 0 && errno == EINTR)
                continue;
            // The stop is tested before the socket, so it wins when both are ready.
            if (n < 0 || (stopEnds && (fds[1].revents & POLLIN)))
                return -1;
            // An error or hang-up on the socket counts as ready too; the next read or write then
            // reports what happened.
            if (n > 0)
                return 1;
        }
    }

    // Returns the number of bytes now in the buffer, 0 at an orderly end and -1 otherwise. Call it
    // only with an empty buffer, as it discards what is there.
    ssize_t Fill()
    {
        begin_ = end_ = 0;
        for (;;) {
            short want = POLLIN;
            if (ssl_) {
                ERR_clear_error();
                const int n = SSL_read(ssl_, buffer_, sizeof buffer_);
                if (n > 0) {
                    end_ = size_t(n);
                    return n;
                }
                const int e = SSL_get_error(ssl_, n);
                // The client closed TLS properly with close_notify; a connection cut without one
                // takes the error path below.
                if (e == SSL_ERROR_ZERO_RETURN)
                    return 0;
                // Reading can need a write first, for example to answer a key update, so the wait
                // has to be for the other direction.
                if (e == SSL_ERROR_WANT_WRITE)
                    want = POLLOUT;
                else if (e != SSL_ERROR_WANT_READ)
                    return -1;
            } else {
                const ssize_t n = ::recv(fd_, buffer_, sizeof buffer_, 0);
                if (n >= 0) {
                    end_ = size_t(n);
                    return n;
                }
                if (errno == EINTR)
                    continue;
                if (errno != EAGAIN && errno != EWOULDBLOCK)
                    return -1;
            }
            // Reading is tried before waiting, so data OpenSSL already holds is found without a
            // poll that might never fire.
            const auto by = ReadBy();
            const int ready = WaitFor(want, by, true);
            // Only a timeout is marked as a failure, which Refusal turns into a 408. A stop or a
            // poll error returns -1 without it.
            if (ready == 0) {
                limit_ = Limit::Time;
                failed_ = true;
            }
            if (ready <= 0)
                return -1;
        }
    }

    // Counts what the parser took: the head up to its blank line, then the
    // body. False when a limit is passed.
    bool Account(const char* p, size_t n)
    {
        // After the loop, i is the number of bytes that belonged to the head. If the blank line
        // ends at byte 40 of a 100-byte piece, the body is charged the other 60.
        size_t i = 0;
        for (; i < n && !headDone_; ++i) {
            ++headBytes_;
            // Shifts each byte in from the right, so the low 32 bits hold the last four bytes
            // seen. As tail_ outlives the call, a blank line split across two reads is still
            // found.
            tail_ = (tail_ << 8) | static_cast<unsigned char>(p[i]);
            // httplib ends a head only at a blank line ended by CR LF.
            headDone_ = (tail_ & 0xffffffffu) == 0x0d0a0d0au;
        }
        if (headBytes_ > MaxHeadBytes) {
            limit_ = Limit::Head;
            return false;
        }
        // Chunk sizes and line ends are counted here as well, since this sees raw bytes before
        // httplib decodes them; the slack in the limit makes room for them.
        bodyBytes_ += n - i;
        if (bodyBytes_ > MaxBodyBytes + BodyFramingSlack) {
            limit_ = Limit::Body;
            return false;
        }
        return true;
    }

private:
    int fd_;
    SSL* ssl_;
    int stopFd_;
    char buffer_[4096];
    size_t begin_ = 0, end_ = 0;
    size_t headBytes_ = 0, bodyBytes_ = 0;
    bool headDone_ = false;
    uint64_t tail_ = 0;
    bool failed_ = false;
    Limit limit_ = Limit::None;
    // Holds until the first BeginRequest sets a fresh one.
    Clock::time_point deadline_ = Clock::now() + RequestDeadline;
};

// The stream the current thread serves, for the handlers httplib calls back.
thread_local GuardedStream* currentStream = nullptr;
// Set while the accepting thread turns a connection away.
thread_local bool turningAway = false;

// A fixed set of threads taking connections in turn. Beyond MaxConnections
// (served and waiting together) a new connection is closed at once, on the
// accepting thread.
class ConnectionPool final : public httplib::TaskQueue {
public:
    explicit ConnectionPool(size_t threads)
    {
        for (size_t i = 0; i < threads; ++i)
            threads_.emplace_back([this] { Work(); });
    }

    void enqueue(std::function<void()> fn) override
    {
        {
            std::lock_guard lock(mutex_);
            // Served and waiting are added up under the lock, so a connection cannot slip out of
            // the count while it moves from one to the other.
            if (!shutdown_ && queue_.size() + busy_ < MaxConnections) {
                queue_.push_back(std::move(fn));
                ready_.notify_one();
                return;
            }
        }
        // The function still has to run, because it is what closes the accepted socket. The flag
        // makes process_and_close_socket do just that, with no handshake that could hold up the
        // accepting thread. The lock is already released here, so the workers are not blocked.
        turningAway = true;
        fn();
        turningAway = false;
    }

    void shutdown() override
    {
        {
            // The lock must be released before the joins: each worker needs it to see the flag and
            // to finish its last connection.
            std::lock_guard lock(mutex_);
            shutdown_ = true;
        }
        ready_.notify_all();
        for (auto& t : threads_)
            t.join();
        threads_.clear();
    }

private:
    void Work()
    {
        for (;;) {
            std::function<void()> fn;
            {
                std::unique_lock lock(mutex_);
                // Tested with the lock held, so neither a new entry nor the shutdown can be missed
                // between the test and the wait.
                ready_.wait(lock, [this] { return shutdown_ || !queue_.empty(); });
                // What was accepted before the stop is still closed properly.
                if (queue_.empty())
                    return;
                fn = std::move(queue_.front());
                queue_.pop_front();
                // Raised under the same lock as the removal from the queue, so the total that
                // enqueue checks stays right.
                ++busy_;
            }
            // Runs unlocked, so one long connection does not keep the others from being queued or
            // served.
            fn();
            std::lock_guard lock(mutex_);
            --busy_;
        }
    }

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> queue_;
    size_t busy_ = 0;
    bool shutdown_ = false;
    std::vector<std::thread> threads_;
};

size_t PoolThreads()
{
    // hardware_concurrency may return 0 when the count is unknown, hence the minimum of 1. Two
    // cores give 8, raised to 16; eight give 32; thirty-two give 128, cut to 64.
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<size_t>(cores * 4, 16, 64);
}

// httplib parses and answers; the connection itself (TLS, limits, timeouts,
// keep-alive, closing) is ours, since httplib caps neither the number of
// headers nor a chunked body.
class GuardedServer final : public httplib::Server {
public:
    // A null context means plain HTTP. Both arguments are borrowed and must outlive the threads
    // that serve connections.
    GuardedServer(SSL_CTX* ctx, int stopFd) : ctx_(ctx), stopFd_(stopFd) {}

    // Puts our own bound socket where httplib expects its own, so that listen_after_bind accepts
    // on it.
    void Adopt(int listeningFd) { svr_sock_ = listeningFd; }
    void Stopping() { stopping_ = true; }

private:
    bool process_and_close_socket(socket_t sock) override
    {
        // Checked before the handshake, so connections still queued at a stop are closed without
        // further work.
        if (turningAway || stopping_) {
            ::close(sock);
            return false;
        }
        ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
        SSL* ssl = nullptr;
        // Handshake frees its SSL object when it fails, which leaves just the socket to close
        // here.
        if (ctx_ && !(ssl = Handshake(sock))) {
            ::close(sock);
            return false;
        }
        GuardedStream stream(sock, ssl, stopFd_);
        // Lets Refusal, which httplib calls on this same thread with no stream argument, see which
        // limit was hit.
        currentStream = &stream;
        bool ok = true;
        // Serves up to 20 requests. On the last one, with left at 1, httplib is told to close, so
        // the client learns not to send another.
        for (int left = KeepAliveRequests; left > 0 && ok && !stopping_; --left) {
            if (!stream.WaitForRequest())
                break;
            stream.BeginRequest();
            bool closed = false;
            ok = process_request(stream, left == 1 || stopping_, closed, nullptr) && !closed && !stream.Failed();
        }
        // Cleared before the stream goes out of scope, or the thread would keep a pointer to a
        // dead object.
        currentStream = nullptr;
        if (ssl) {
            // Has to come before Linger, which shuts the sending side and would leave no way to
            // send the close_notify.
            SSL_shutdown(ssl); // one close_notify, not waited for
            SSL_free(ssl);
        }
        // Linger closes the socket itself, so each branch closes it exactly once.
        if (stream.Failed())
            Linger(sock);
        else
            ::close(sock);
        return ok;
    }

    SSL* Handshake(int sock)
    {
        SSL* ssl = SSL_new(ctx_);
        if (!ssl || SSL_set_fd(ssl, sock) != 1) {
            // SSL_free accepts null, so this covers both failures. It does not close the socket,
            // which SSL_set_fd leaves to the caller.
            SSL_free(ssl);
            return nullptr;
        }
        // One deadline for the entire handshake, however many rounds it takes.
        const auto by = Clock::now() + ReadTimeout;
        for (;;) {
            ERR_clear_error();
            const int r = SSL_accept(ssl);
            if (r == 1)
                return ssl;
            const int e = SSL_get_error(ssl, r);
            const short want = e == SSL_ERROR_WANT_READ ? POLLIN : e == SSL_ERROR_WANT_WRITE ? POLLOUT : 0;
            const auto left = std::chrono::duration_cast<milliseconds>(by - Clock::now()).count();
            pollfd fds[2] = {{sock, want, 0}, {stopFd_, POLLIN, 0}};
            // The order matters: want is 0 for a real failure, which must not be waited on, and a
            // negative time left would make poll wait without end. The stop ends a handshake as
            // well.
            if (!want || left <= 0 || ::poll(fds, 2, int(left)) <= 0 || (fds[1].revents & POLLIN)) {
                SSL_free(ssl);
                ERR_clear_error();
                return nullptr;
            }
        }
    }

    // After a refusal: ends our side, then reads off what the client still
    // sends for a moment, since closing with unread bytes would reset the
    // connection and could lose the answer just written (a 413 to a client
    // still sending its body).
    static void Linger(int sock)
    {
        ::shutdown(sock, SHUT_WR);
        const auto by = Clock::now() + LingerTime;
        size_t drained = 0;
        char sink[4096];
        // Ends at the first of 64 KiB read, one second passed, the client's close or an error, so
        // a client that keeps sending cannot hold the thread.
        while (drained < LingerBytes) {
            const auto left = std::chrono::duration_cast<milliseconds>(by - Clock::now()).count();
            pollfd pfd{sock, POLLIN, 0};
            if (left <= 0 || ::poll(&pfd, 1, int(left)) <= 0)
                break;
            // Reads the raw socket under TLS too; the bytes are thrown away, so they need no
            // decrypting.
            const ssize_t n = ::recv(sock, sink, sizeof sink, 0);
            if (n <= 0)
                break;
            drained += size_t(n);
        }
        ::close(sock);
    }

    SSL_CTX* ctx_;
    int stopFd_;
    std::atomic<bool> stopping_{false};
};

// The loopback flag decides whether plain HTTP needs a certificate or a warning; the wildcard flag
// decides which host the links carry and whether an IPv6 socket also takes IPv4.
struct ListenAddress {
    QString host; // as given, without brackets
    sockaddr_storage address{};
    socklen_t length = 0;
    bool loopback = false;
    bool wildcard = false;
};

// Splits the text into host and port and resolves the host; returns nullopt with error set on
// failure. "[::1]:8443" has its closing bracket at index 4, so the host is the 3 characters from
// index 1, "::1", and the port is the text from index 6, "8443".
std::optional<ListenAddress> ParseListen(const QString& text, QString& error)
{
    QString host, portText;
    if (text.startsWith(u'[')) {
        const qsizetype close = text.indexOf(u']');
        // mid() gives an empty string when nothing follows the bracket, so "[::1]" without a port
        // is refused here as well.
        if (close < 0 || text.mid(close + 1, 1) != QStringLiteral(":")) {
            error = QStringLiteral("Cannot listen on %1: write an IPv6 address as [ADDRESS]:PORT.").arg(text);
            return std::nullopt;
        }
        host = text.mid(1, close - 1);
        portText = text.mid(close + 2);
    } else {
        // Splits at the last colon. "::1:8443" would leave the host "::1", which still contains a
        // colon, and is refused because the end of the address is ambiguous without brackets.
        const qsizetype colon = text.lastIndexOf(u':');
        if (colon < 0) {
            error = QStringLiteral("Cannot listen on %1: give the address as ADDRESS:PORT.").arg(text);
            return std::nullopt;
        }
        host = text.left(colon);
        portText = text.mid(colon + 1);
        if (host.contains(u':')) {
            error = QStringLiteral("Cannot listen on %1: write an IPv6 address as [ADDRESS]:PORT.").arg(text);
            return std::nullopt;
        }
    }
    bool ok = false;
    const int port = portText.toInt(&ok);
    // toInt accepts a sign, so "+80" and "-0" would pass the range test and are refused
    // separately. Port 0 is allowed: the system then picks a free one and Start reads it back.
    if (!ok || port < 0 || port > 65535 || portText.startsWith(u'+') || portText.startsWith(u'-')) {
        error = QStringLiteral("Cannot listen on %1: the port must be a number from 0 to 65535.").arg(text);
        return std::nullopt;
    }
    if (host.isEmpty()) {
        error = QStringLiteral("Cannot listen on %1: the address is missing.").arg(text);
        return std::nullopt;
    }
    // A host name works as well as a number; the first address it resolves to is used.
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray hostBytes = host.toUtf8();
    const int gai = ::getaddrinfo(hostBytes.constData(), nullptr, &hints, &found);
    if (gai != 0 || !found) {
        // For EAI_SYSTEM the real reason is in errno; the other codes have their own text.
        error = QStringLiteral("Cannot listen on %1: %2")
                    .arg(text, gai == EAI_SYSTEM ? ErrnoText(errno) : QString::fromLocal8Bit(::gai_strerror(gai)));
        return std::nullopt;
    }
    ListenAddress a;
    a.host = host;
    // Copied out because the list is freed just below.
    std::memcpy(&a.address, found->ai_addr, found->ai_addrlen);
    a.length = found->ai_addrlen;
    ::freeaddrinfo(found);
    if (a.address.ss_family == AF_INET) {
        auto& in = reinterpret_cast<sockaddr_in&>(a.address);
        in.sin_port = htons(uint16_t(port));
        const uint32_t ip = ntohl(in.sin_addr.s_addr);
        a.loopback = (ip >> 24) == 127;
        a.wildcard = ip == INADDR_ANY;
    } else {
        auto& in6 = reinterpret_cast<sockaddr_in6&>(a.address);
        in6.sin6_port = htons(uint16_t(port));
        // An IPv4 loopback address written in mapped form counts too; byte 12 is the first of its
        // IPv4 part.
        a.loopback = IN6_IS_ADDR_LOOPBACK(&in6.sin6_addr)
                     || (IN6_IS_ADDR_V4MAPPED(&in6.sin6_addr) && in6.sin6_addr.s6_addr[12] == 127);
        a.wildcard = IN6_IS_ADDR_UNSPECIFIED(&in6.sin6_addr);
    }
    return a;
}

// A listening socket, or why not in the system's words.
int ListenOn(const ListenAddress& a, const QString& text, QString& error)
{
    // The caller owns the returned descriptor; on -1, error is set and nothing is left open.
    const int fd = ::socket(a.address.ss_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        error = QStringLiteral("Cannot listen on %1: %2").arg(text, ErrnoText(errno));
        return -1;
    }
    // Lets a restarted server bind its port again while connections of the previous run are still
    // in TIME_WAIT.
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    if (a.address.ss_family == AF_INET6) {
        // [::] takes IPv4 clients too; a named IPv6 address only its own.
        const int v6only = a.wildcard ? 0 : 1;
        ::setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &v6only, sizeof v6only);
    }
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&a.address), a.length) != 0 || ::listen(fd, 128) != 0) {
        // The message is built before close(), which could change errno.
        error = QStringLiteral("Cannot listen on %1: %2").arg(text, ErrnoText(errno));
        ::close(fd);
        return -1;
    }
    return fd;
}

// What players' links point at: for a wildcard, the machine's first address
// others can reach.
QString LinkHost(const ListenAddress& a)
{
    // A host for which NumericAddress returns nothing goes into the links as it was given.
    if (!a.wildcard) {
        const QString ip = NumericAddress(a.host);
        return ip.isEmpty() ? a.host : ip;
    }
    QString v4, v6;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) == 0) {
        for (ifaddrs* i = list; i; i = i->ifa_next) {
            // getifaddrs can list an interface with no address, so the pointer is tested before it
            // is used.
            if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK))
                continue;
            sockaddr_storage ss{};
            if (i->ifa_addr->sa_family == AF_INET && v4.isEmpty()) {
                std::memcpy(&ss, i->ifa_addr, sizeof(sockaddr_in));
                v4 = QString::fromStdString(PeerText(ss));
            } else if (i->ifa_addr->sa_family == AF_INET6 && v6.isEmpty()) {
                const auto* in6 = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr);
                // A link-local address works only together with an interface name that differs per
                // machine, so it is no use in a link.
                if (!IN6_IS_ADDR_LINKLOCAL(&in6->sin6_addr)) {
                    std::memcpy(&ss, i->ifa_addr, sizeof(sockaddr_in6));
                    v6 = QString::fromStdString(PeerText(ss));
                }
            }
        }
        ::freeifaddrs(list);
    }
    // [::] takes IPv4 clients too, and an IPv4 address is the easier to type.
    if (!v4.isEmpty())
        return v4;
    if (!v6.isEmpty() && a.address.ss_family == AF_INET6)
        return v6;
    // With no usable network interface the links work on this machine alone.
    return QStringLiteral("127.0.0.1");
}

struct CtxFree { void operator()(SSL_CTX* c) const { SSL_CTX_free(c); } };
using CtxPtr = std::unique_ptr<SSL_CTX, CtxFree>;

// Builds the TLS context from the PEM texts of certificate and key; returns null with error set
// when a step fails. Each later step runs only if ok is still true.
CtxPtr ServerContext(const PickCertificate& c, QString& error)
{
    CtxPtr ctx(SSL_CTX_new(TLS_server_method()));
    bool ok = bool(ctx);
    if (ok) {
        SSL_CTX_set_min_proto_version(ctx.get(), TLS1_2_VERSION);
        SSL_CTX_set_options(ctx.get(), SSL_OP_NO_COMPRESSION | SSL_OP_NO_RENEGOTIATION | SSL_OP_CIPHER_SERVER_PREFERENCE);
        // write() may return after part of the buffer; the stream writes the rest.
        SSL_CTX_set_mode(ctx.get(), SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
        std::unique_ptr<BIO, decltype(&BIO_free)> certs(BIO_new_mem_buf(c.certPem.constData(), int(c.certPem.size())),
                                                        BIO_free);
        std::unique_ptr<BIO, decltype(&BIO_free)> key(BIO_new_mem_buf(c.keyPem.constData(), int(c.keyPem.size())),
                                                      BIO_free);
        X509* leaf = certs ? PEM_read_bio_X509(certs.get(), nullptr, nullptr, nullptr) : nullptr;
        ok = leaf && SSL_CTX_use_certificate(ctx.get(), leaf) == 1;
        // The context holds its own reference to the certificate, so ours is released whether or
        // not the call worked. X509_free accepts null.
        X509_free(leaf);
        // The rest of the file is the chain up to the issuer.
        while (ok) {
            X509* link = PEM_read_bio_X509(certs.get(), nullptr, nullptr, nullptr);
            if (!link)
                break;
            // On success the context takes over the certificate without adding a reference, so it
            // is freed here only on failure.
            if (SSL_CTX_add0_chain_cert(ctx.get(), link) != 1) {
                X509_free(link);
                ok = false;
            }
        }
        ERR_clear_error(); // the end of the chain reads as an error
        EVP_PKEY* pkey = ok && key ? PEM_read_bio_PrivateKey(key.get(), nullptr, nullptr, nullptr) : nullptr;
        // The last test refuses a key that does not belong to the certificate now, at the start,
        // rather than at each player's handshake.
        ok = ok && pkey && SSL_CTX_use_PrivateKey(ctx.get(), pkey) == 1 && SSL_CTX_check_private_key(ctx.get()) == 1;
        EVP_PKEY_free(pkey);
    }
    if (!ok) {
        const unsigned long code = ERR_get_error();
        ERR_clear_error();
        const char* reason = code ? ERR_reason_error_string(code) : nullptr;
        error = QStringLiteral("Cannot use the certificate: %1")
                    .arg(reason ? QString::fromUtf8(reason) : QStringLiteral("unknown error"));
        return nullptr;
    }
    return ctx;
}

// What every answer carries, httplib's own refusals too.
void BaselineHeaders(httplib::Response& res)
{
    // Each header is set only when absent, so a value the page chose itself stands. set_header
    // adds to what is there, and without the test a header could appear twice.
    if (!res.has_header("Content-Security-Policy"))
        res.set_header("Content-Security-Policy", "default-src 'none'; frame-ancestors 'none'; base-uri 'none'");
    if (!res.has_header("X-Content-Type-Options"))
        res.set_header("X-Content-Type-Options", "nosniff");
    if (!res.has_header("Referrer-Policy"))
        res.set_header("Referrer-Policy", "no-referrer");
    if (!res.has_header("Cache-Control"))
        res.set_header("Cache-Control", "no-store");
}

} // namespace

struct PickServer::Impl {
    std::unique_ptr<GuardedServer> server;
    // The server holds this as a raw pointer, so the server must be reset first.
    CtxPtr ctx;
    std::thread listener;
    Handler handler;
    std::function<void()> onStop;
    int stopFd = -1;
    // These and the warnings outlive a stop; the next Start clears them.
    QString baseUrl, fingerprint;
    QStringList warnings;
    // Makes calls of Stop take turns; a later one finds no server and returns.
    std::mutex stopMutex;

    static void Prepare(const httplib::Request& req);
    void Serve(const httplib::Request& req, httplib::Response& res);
    bool Refusal(const httplib::Request& req, httplib::Response& res);
};

void PickServer::Impl::Serve(const httplib::Request& req, httplib::Response& res)
{
    PageRequest in;
    // The page handler never sees HEAD: it answers as for GET.
    in.method = req.method == "HEAD" ? QByteArray("GET") : QByteArray::fromStdString(req.method);
    // Taken from the target because Prepare has already replaced the path with "/".
    in.target = QByteArray::fromStdString(req.target);
    in.host = QByteArray::fromStdString(req.get_header_value("Host"));
    in.origin = QByteArray::fromStdString(req.get_header_value("Origin"));
    in.fetchSite = QByteArray::fromStdString(req.get_header_value("Sec-Fetch-Site"));
    in.contentType = QByteArray::fromStdString(req.get_header_value("Content-Type"));
    in.body = QByteArray::fromStdString(req.body);
    in.peer = QString::fromStdString(req.remote_addr);
    in.secure = bool(ctx);

    // Runs on the pool's threads, so the handler must cope with several calls at once.
    const PageResponse out = handler(in);
    res.status = out.status;
    for (const auto& [name, value] : out.headers)
        res.set_header(name.toStdString(), value.toStdString());
    res.set_content(out.body.toStdString(), out.contentType.toStdString());
    // Comes after the page's own headers, which therefore take precedence.
    BaselineHeaders(res);
    // httplib would offer ranges, which are never served.
    res.set_header("Accept-Ranges", "none");
}

// Before httplib routes the request (the object is httplib's own, not
// const; only its callback's view is).
void PickServer::Impl::Prepare(const httplib::Request& req)
{
    auto& r = const_cast<httplib::Request&>(req);
    // No compression: a compressed page whose token sits beside what the
    // request put there leaks the token by its length. No ranges either:
    // every page is answered whole.
    r.headers.erase("Accept-Encoding");
    r.ranges.clear();
    // Every path goes to the one handler, which reads the target as sent;
    // httplib matching a long path against a pattern would recurse per byte.
    r.path.assign(1, '/');
}

// Fills in httplib's own refusals (a malformed request, a limit passed), and
// names the limit the stream hit. The page's own answers pass untouched.
bool PickServer::Impl::Refusal(const httplib::Request&, httplib::Response& res)
{
    // When a read fails, httplib knows only that the request broke off, so its status is replaced
    // by the one for the limit that was hit.
    if (currentStream && currentStream->Failed()) {
        switch (currentStream->LimitHit()) {
        case GuardedStream::Limit::Head: res.status = 431; break;
        case GuardedStream::Limit::Body: res.status = 413; break;
        case GuardedStream::Limit::Time: res.status = 408; break;
        case GuardedStream::Limit::None: break;
        }
    }
    // An empty body is the sole sign of an answer that needs filling in, so an error the page
    // returns without a body gets this text too.
    if (!res.body.empty())
        return false;
    // The body is the bare status, such as "413" and a line end.
    res.set_content(std::to_string(res.status) + "\n", "text/plain; charset=utf-8");
    BaselineHeaders(res);
    res.set_header("Connection", "close");
    return true;
}

PickServer::PickServer() : impl_(std::make_unique<Impl>()) {}

// The threads use Impl through raw pointers, so they must be joined before impl_ is destroyed.
PickServer::~PickServer() { Stop(); }

// Returns an empty string on success, otherwise a sentence for the user. Address and certificate
// are settled before the socket is opened, so a mistake in the options leaves nothing listening.
QString PickServer::Start(const ServeOptions& options, Handler handler, std::function<void()> onStop)
{
    if (Running())
        return QStringLiteral("The pick page is running already.");
    impl_->warnings.clear();
    impl_->fingerprint.clear();
    impl_->baseUrl.clear();
    impl_->ctx.reset();

    QString error;
    const auto address = ParseListen(options.listen, error);
    if (!address)
        return error;
    const QString linkHost = LinkHost(*address);

    // Naming either file is enough to ask for TLS, and it comes before the other choices: given
    // files mean HTTPS even on loopback or with insecureHttp set. Loopback without files is plain
    // HTTP with no warning.
    const bool given = !options.certFile.isEmpty() || !options.keyFile.isEmpty();
    std::optional<PickCertificate> certificate;
    if (given) {
        CertificateResult loaded = LoadPickCertificate(options.certFile, options.keyFile);
        if (!loaded.certificate)
            return loaded.error;
        certificate = std::move(loaded.certificate);
    } else if (!address->loopback && !options.insecureHttp) {
        CertificateResult kept = KeptPickCertificate(DefaultCertificateFolder(), linkHost);
        if (!kept.certificate)
            return QStringLiteral("%1 Plain HTTP on %2 is refused unless asked for by name.")
                .arg(kept.error, options.listen);
        certificate = std::move(kept.certificate);
        impl_->warnings.append(
            QStringLiteral("The pick page's certificate is self-signed: each player's browser warns about it once. "
                           "Players who compare its SHA-256 fingerprint with the one shown here know they reached "
                           "this machine."));
    } else if (!address->loopback) {
        impl_->warnings.append(
            QStringLiteral("Plain HTTP on %1: anyone on the network can read the players' links and picks.")
                .arg(options.listen));
    }
    if (certificate) {
        impl_->ctx = ServerContext(*certificate, error);
        if (!impl_->ctx)
            return error;
        impl_->fingerprint = certificate->fingerprint;
    }

    const int fd = ListenOn(*address, options.listen, error);
    if (fd < 0) {
        impl_->ctx.reset();
        return error;
    }
    // Asks the socket for its port, since with port 0 only the system knows which one it chose.
    sockaddr_storage bound{};
    socklen_t len = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &len);
    const int port = PortOf(bound);

    // A client that goes away mid-answer must not end the program: TLS
    // writes go through write(), which would raise SIGPIPE.
    struct sigaction old {};
    // Changed only from the default action, so a handler the program installed itself stays in
    // place.
    if (::sigaction(SIGPIPE, nullptr, &old) == 0 && old.sa_handler == SIG_DFL)
        std::signal(SIGPIPE, SIG_IGN);

    // Nothing reads this descriptor, so after Stop's single write it stays readable and wakes
    // every waiting connection, not just one.
    impl_->stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (impl_->stopFd < 0) {
        error = QStringLiteral("Cannot start the pick page: %1").arg(ErrnoText(errno));
        ::close(fd);
        impl_->ctx.reset();
        return error;
    }
    impl_->handler = std::move(handler);
    impl_->onStop = std::move(onStop);
    impl_->server = std::make_unique<GuardedServer>(impl_->ctx.get(), impl_->stopFd);
    auto& server = *impl_->server;
    server.new_task_queue = [] { return new ConnectionPool(PoolThreads()); };
    // httplib holds a declared body length against this; a chunked body declares none and meets
    // the stream's count instead.
    server.set_payload_max_length(MaxBodyBytes);
    // The limit itself is enforced in process_and_close_socket; here httplib is given the same
    // number for what it tells clients.
    server.set_keep_alive_max_count(KeepAliveRequests);
    server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
        Impl::Prepare(req);
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // The raw pointer stays valid because Stop joins all serving threads before Impl can go away.
    const auto serve = [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) {
        impl->Serve(req, res);
    };
    // HEAD goes to the GET handler, and httplib leaves out the body.
    server.Get("/", serve).Post("/", serve).Put("/", serve).Patch("/", serve).Delete("/", serve).Options("/", serve);
    server.set_error_handler(httplib::Server::HandlerWithResponse(
        [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) {
            return impl->Refusal(req, res) ? httplib::Server::HandlerResponse::Handled
                                           : httplib::Server::HandlerResponse::Unhandled;
        }));
    // Nothing of an exception reaches the client.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        // With the body emptied, Refusal fills in the plain "500" text and the usual headers.
        res.status = 500;
        res.body.clear();
    });
    server.Adopt(fd);
    // Set when listening ends, so the wait below also finishes if the server never gets to run. It
    // is shared because the listener thread outlives this call.
    auto listened = std::make_shared<std::atomic<bool>>(false);
    impl_->listener = std::thread([&server, listened] {
        server.listen_after_bind();
        *listened = true;
    });
    // stop() only acts on a running server: wait until it is.
    while (!server.is_running() && !*listened)
        std::this_thread::sleep_for(milliseconds(1));
    if (!server.is_running()) {
        // The thread uses the server object, so it is joined before the object is destroyed.
        impl_->listener.join();
        impl_->server.reset();
        impl_->ctx.reset();
        ::close(impl_->stopFd);
        impl_->stopFd = -1;
        return QStringLiteral("Cannot listen on %1: the server ended at once.").arg(options.listen);
    }

    const QString scheme = impl_->ctx ? QStringLiteral("https") : QStringLiteral("http");
    // An IPv6 host needs brackets in a URL, or its colons would run into the port: "::1" becomes
    // "[::1]".
    const QString hostPart = linkHost.contains(u':') ? u'[' + linkHost + u']' : linkHost;
    impl_->baseUrl = QStringLiteral("%1://%2:%3").arg(scheme, hostPart).arg(port);
    return {};
}

// The page is held by reference, so it must live until Stop has returned.
QString PickServer::Start(const ServeOptions& options, PickPage& page)
{
    return Start(
        options, [&page](const PageRequest& r) { return page.Handle(r); }, [&page] { page.Stop(); });
}

void PickServer::Stop()
{
    // Must not be called from a page handler: the join below waits for the pool's threads, and the
    // handler's own thread would be waiting for itself.
    std::lock_guard lock(impl_->stopMutex);
    if (!impl_->server)
        return;
    // Set before the sockets are woken, so a connection finishing a request sees it and does not
    // wait for another.
    impl_->server->Stopping();
    impl_->server->stop();
    // Wakes the connections waiting to read or in a handshake, which would otherwise hold up the
    // join until they time out.
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(impl_->stopFd, &one, sizeof one);
    // A handler still waiting on a save finishes before the threads are joined.
    if (impl_->onStop)
        impl_->onStop();
    // httplib shuts the pool down before listening returns, so after this join no thread uses the
    // server, the context or the descriptor.
    if (impl_->listener.joinable())
        impl_->listener.join();
    // The server goes before the context it points to.
    impl_->server.reset();
    impl_->ctx.reset();
    ::close(impl_->stopFd);
    impl_->stopFd = -1;
    // Dropping the callbacks releases whatever they captured.
    impl_->handler = nullptr;
    impl_->onStop = nullptr;
}

bool PickServer::Running() const { return impl_->server && impl_->server->is_running(); }

QString PickServer::BaseUrl() const { return impl_->baseUrl; }

QString PickServer::Fingerprint() const { return impl_->fingerprint; }

QStringList PickServer::Warnings() const { return impl_->warnings; }

} // namespace kestrel
