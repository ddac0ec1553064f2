// Tools > Pick Page as the organiser uses it: the page started from its
// window and fetched over a socket, its refusals, Close Week, and the
// players' links.
#include "file_bytes.h"
#include "file_size_limit.h"
#include "main_window_kit.h"
#include "scripted_platform.h"
#include "window_test_kit.h"

#include "print/report_date.h"
#include "season/merged_save.h"
#include "season/settings_access.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QTreeWidget>

#include <memory>
#include <optional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace kestrel;
using namespace kestrel::test;

namespace {

// MaxPlayers is 3 but there is no player 2. Links belong to player numbers, not to list rows, and
// this gap tells the two apart: Cy is player 3 in row 1.
const char* const SeasonText = "[GENERAL]\nCurrentWeek=4\nMaxPlayers=3\n[PLAYER1]\nName=Ann\n[PLAYER3]\nName=Cy\n";
// Ready-made link secrets of 43 characters, the length the regenerate test also expects of a new
// one.
const char* const AnnSecret = "ksLNPkjQpPb_tes82DbhnGQg6xwbK8SjUCry0pNgkyM";
const char* const CySecret = "ykajT-7emmHM4X1aVnHUYFQ_KbFzlVzSC82XV_3s8lb";
// The base address put into ready-made links files. A link is this, then /p/, then the player's
// secret. The tests that use it start no page, so nothing has to be listening there.
const char* const Office = "https://192.168.1.20:8443";

// A socket of the test's own, closed on every way out.
struct Socket {
    // Close-on-exec keeps the descriptor out of any child process. If the call fails fd is -1, and
    // the destructor leaves it alone.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ~Socket()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// The IPv4 loopback address with a port, both in network byte order as the socket calls need them.
// Port 0 given to bind lets the system choose a free one.
sockaddr_in Loopback(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// The status line and headers of what the server at address (http://127.0.0.1:PORT) answers to GET path.
QByteArray Fetch(const QString& address, const QByteArray& path)
{
    const QUrl url(address);
    Socket s;
    const sockaddr_in to = Loopback(url.port());
    // This text is what the tests look for once a page has stopped. It cannot be mistaken for an
    // HTTP status line.
    if (::connect(s.fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0)
        return "no connection";
    const QByteArray request = "GET " + path + " HTTP/1.1\r\nHost: " + url.authority().toUtf8()
                               + "\r\nConnection: close\r\n\r\n";
    // Without MSG_NOSIGNAL a server that had already closed the connection could end the whole
    // test program with SIGPIPE. A partial send counts as a failure.
    if (::send(s.fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL) != request.size())
        return "not sent";
    QByteArray answer;
    pollfd p{s.fd, POLLIN, 0};
    char buffer[4096];
    // Reads until the blank line that ends the headers, and gives up after five seconds of
    // silence. No Qt event loop runs meanwhile, so the page has to answer without help from the
    // thread that runs the window and the test.
    while (!answer.contains("\r\n\r\n") && ::poll(&p, 1, 5000) > 0) {
        const ssize_t n = ::recv(s.fd, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        answer.append(buffer, n);
    }
    // Cuts off the blank line and whatever part of the body arrived with the headers.
    return answer.left(answer.indexOf("\r\n\r\n"));
}

// The links file's player lines, read as the file says them.
QMap<int, QString> StoredSecrets(const QString& file)
{
    QMap<int, QString> secrets;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return secrets;
    // A player line starts with a digit and is split at its first equals sign: 3=abc gives player
    // 3 the secret abc. The baseUrl line also has an equals sign but starts with a letter, so it
    // is passed over. The test for eq above 0 comes first and makes sure the line has a first
    // character to look at.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (const qsizetype eq = line.indexOf('='); eq > 0 && line.at(0) >= '0' && line.at(0) <= '9')
            secrets[line.left(eq).toInt()] = QString::fromLatin1(line.mid(eq + 1));
    return secrets;
}

} // namespace

// Each test puts its files into a temporary folder, starts the main window on that folder, and
// triggers a menu item as the organiser would. Work inside a modal window is passed to run() as a
// function. What came of it is then read from outside: messages and clipboard from the scripted
// platform, the season and links files from disk, and the page itself through Fetch. Answers to
// yes-or-no questions are queued on the platform before the click that asks them.
class TestPickPageWindows : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pickPage_startsAnswersStops();
    void pickPage_tlsShowsFingerprint();
    void pickPage_refusalsTold_data();
    void pickPage_refusalsTold();
    void closeWeek_data();
    void closeWeek();
    void closeWeek_failedSaveTold();
    void playerLinks_copy_data();
    void playerLinks_copy();
    void playerLinks_regenerate_data();
    void playerLinks_regenerate();
    void playerLinks_print();
    void quitStopsThePage();
    void playerLinks_unusableFileTold_data();
    void playerLinks_unusableFileTold();
    void openView_showsPicksAsTheyArrive_data();
    void openView_showsPicksAsTheyArrive();

private:
    QString season() const { return dir_->filePath("KESTREL.INI"); }
    // The links file lies beside the season file and has its name with an ending added.
    QString linksFile() const { return season() + ".pick-links"; }
    // The default mode lets the owner alone read and write. A links file that others can read is
    // refused, as playerLinks_unusableFileTold shows.
    void writeLinks(const QByteArray& text, QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner);
    // Called once the test has its season, links and certificate files in place.
    void start() { window_ = StartMainWindow(state_, platform_, dir_->path()); }
    QLabel* pickPageStatus() { return child<QLabel>(*window_, "lblStatusPickPage"); }
    // Runs the menu item with act done in the window it opens.
    void run(const char* item, const std::function<void(QWidget&)>& act)
    {
        // Set up before the trigger, because a modal window holds up the trigger call until it
        // closes. The check on ran() afterwards catches a menu item that opened no window.
        const NextModal next(act);
        child<QAction>(*window_, item)->trigger();
        QVERIFY(next.ran());
    }

    std::unique_ptr<QTemporaryDir> dir_;
    ScriptedPlatform platform_;
    AppState state_;
    // Declared last and so destroyed first, since the window works on the state and platform above
    // it.
    std::unique_ptr<frmKestrel> window_;
};

void TestPickPageWindows::init()
{
    // Replacing the old folder object deletes that folder with its files, so nothing from an
    // earlier test or row is left to be found.
    dir_ = std::make_unique<QTemporaryDir>();
    WriteCrlf(season(), SeasonText);
}

void TestPickPageWindows::cleanup()
{
    // The window goes before the platform and state it was started with are replaced. The new
    // platform also drops recorded messages, unused answers and the clipboard.
    window_.reset();
    platform_ = ScriptedPlatform();
    state_ = AppState();
}

void TestPickPageWindows::writeLinks(const QByteArray& text, QFile::Permissions mode)
{
    QFile f(linksFile());
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(text), text.size());
    f.close();
    // Set explicitly once the file is written, since the mode of a newly created file depends on
    // the umask of whoever runs the tests.
    QVERIFY(f.setPermissions(mode));
}

// Started from its window, the page answers while the window is closed,
// and the status bar says where; Stop ends it.
void TestPickPageWindows::pickPage_startsAnswersStops()
{
    start();
    QVERIFY(pickPageStatus()->isHidden());
    QString address;
    run("mnuToolsPickPage", [&](QWidget& w) {
        QCOMPARE(child<QLineEdit>(w, "txtListen")->text(), QString("127.0.0.1:8080"));
        // With port 0 the system picks a free port, so the test cannot collide with another
        // program. The real port is known only from the address the window then shows.
        child<QLineEdit>(w, "txtListen")->setText("127.0.0.1:0");
        click(child<QPushButton>(w, "cmdStart"));
        address = child<QLineEdit>(w, "txtAddress")->text();
        QVERIFY(!child<QPushButton>(w, "cmdStart")->isEnabled());
        QVERIFY(child<QPushButton>(w, "cmdStop")->isEnabled());
    });
    QVERIFY(platform_.messages.empty());
    // The port must not start with 0: the window has to show the port actually opened, not the 0
    // that was asked for.
    QVERIFY2(QRegularExpression("^http://127\\.0\\.0\\.1:[1-9][0-9]*$").match(address).hasMatch(), qPrintable(address));
    QCOMPARE(pickPageStatus()->text(), "Pick page on " + address);
    QVERIFY(!pickPageStatus()->isHidden());

    const QByteArray answer = Fetch(address, "/");
    // What matters is that an HTTP server answers. The path names no player, so a refusal in the
    // 400s is as good as a page; a server error is not.
    QVERIFY2(QRegularExpression("^HTTP/1\\.1 [2-4][0-9][0-9] ").match(QString::fromLatin1(answer)).hasMatch(),
             answer.constData());
    QVERIFY2(answer.contains("\r\nX-Content-Type-Options: nosniff"), answer.constData());
    // The players' links now begin with that address.
    QVERIFY(ReadAll(linksFile()).contains("baseUrl=" + address.toUtf8() + "\n"));
    // Starting the page made links for the two players in the season and none for the missing
    // player 2.
    QCOMPARE(StoredSecrets(linksFile()).keys(), (QList<int>{1, 3}));

    // A second window on the same page shows the address again and can stop it, so the running
    // page does not belong to the window that started it.
    run("mnuToolsPickPage", [&](QWidget& w) {
        QCOMPARE(child<QLineEdit>(w, "txtAddress")->text(), address);
        click(child<QPushButton>(w, "cmdStop"));
        QVERIFY(child<QPushButton>(w, "cmdStart")->isEnabled());
        QCOMPARE(child<QLineEdit>(w, "txtAddress")->text(), QString());
    });
    QVERIFY(pickPageStatus()->isHidden());
    QVERIFY(Fetch(address, "/").startsWith("no connection"));
}

// The organiser's own certificate: the address is https and the window
// shows the fingerprint players can compare, as openssl computes it.
void TestPickPageWindows::pickPage_tlsShowsFingerprint()
{
    const QString cert = dir_->filePath("cert.pem"), key = dir_->filePath("key.pem");
    QProcess make;
    // A self-signed certificate for the loopback address. The -nodes option leaves the key without
    // a passphrase, so nothing has to be typed to load it.
    make.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-subj",
                           "/CN=127.0.0.1", "-days", "2"});
    QVERIFY(make.waitForFinished(30000) && make.exitCode() == 0);
    QProcess print;
    print.start("openssl", {"x509", "-noout", "-fingerprint", "-sha256", "-in", cert});
    QVERIFY(print.waitForFinished(30000) && print.exitCode() == 0);
    // openssl prints a label, an equals sign and the fingerprint, so the part after the sign is
    // kept.
    const QString fingerprint = QString::fromLatin1(print.readAllStandardOutput()).trimmed().section(u'=', 1);
    // SHA-256 gives 32 bytes. Each is two hex digits, with 31 colons between them: 64 + 31 = 95
    // characters.
    QCOMPARE(fingerprint.size(), 32 * 3 - 1);

    start();
    run("mnuToolsPickPage", [&](QWidget& w) {
        child<QLineEdit>(w, "txtListen")->setText("127.0.0.1:0");
        child<QLineEdit>(w, "txtCertFile")->setText(cert);
        child<QLineEdit>(w, "txtKeyFile")->setText(key);
        click(child<QPushButton>(w, "cmdStart"));
        QVERIFY(child<QLineEdit>(w, "txtAddress")->text().startsWith("https://127.0.0.1:"));
        auto* shown = child<QLabel>(w, "lblFingerprint");
        QVERIFY(shown->isVisible());
        // The label may break the long fingerprint over lines and may use either letter case, so
        // both are evened out before comparing.
        QCOMPARE(shown->text().remove(u'\n').toUpper(), fingerprint.toUpper());
        click(child<QPushButton>(w, "cmdStop"));
        QVERIFY(!shown->isVisible());
    });
    QVERIFY(platform_.messages.empty());
}

void TestPickPageWindows::pickPage_refusalsTold_data()
{
    QTest::addColumn<QString>("listen"); // "BUSY" for a port another program holds
    QTest::addColumn<QString>("cert");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("told");   // the message begins so
    QTest::addColumn<QString>("reason"); // and names this ("BUSY" for the port)

    const QString notStarted = QStringLiteral("The pick page did not start.\r\n\r\n");
    // The port is not known while the table is built. The test replaces both BUSY entries with the
    // real one.
    QTest::newRow("port in use") << "BUSY" << "" << "" << notStarted << "BUSY";
    // Port numbers end at 65535.
    QTest::newRow("no such port") << "127.0.0.1:99999" << "" << "" << notStarted << "99999";
    QTest::newRow("certificate unreadable") << "127.0.0.1:0" << "/nonexistent/cert.pem" << "/nonexistent/key.pem"
                                            << notStarted << "/nonexistent/";
    // This is refused with advice of its own and not with the general sentence that the page did
    // not start.
    QTest::newRow("certificate without its key") << "127.0.0.1:0" << "/nonexistent/cert.pem" << ""
                                                 << "Give the certificate and its key, or neither." << "";
}

void TestPickPageWindows::pickPage_refusalsTold()
{
    QFETCH(QString, listen);
    QFETCH(QString, cert);
    QFETCH(QString, key);
    QFETCH(QString, told);
    QFETCH(QString, reason);

    // Lives to the end of the test, so the port is still taken when Start is clicked.
    Socket other;
    if (listen == "BUSY") {
        // Binding to port 0 gets a free port, listening holds it, and getsockname tells which one
        // it is. The page is then asked to use that same port.
        sockaddr_in at = Loopback(0);
        socklen_t length = sizeof at;
        QVERIFY(::bind(other.fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0);
        QVERIFY(::listen(other.fd, 1) == 0);
        QVERIFY(::getsockname(other.fd, reinterpret_cast<sockaddr*>(&at), &length) == 0);
        listen = QStringLiteral("127.0.0.1:%1").arg(ntohs(at.sin_port));
        reason = QString::number(ntohs(at.sin_port));
    }
    start();
    run("mnuToolsPickPage", [&](QWidget& w) {
        child<QLineEdit>(w, "txtListen")->setText(listen);
        child<QLineEdit>(w, "txtCertFile")->setText(cert);
        child<QLineEdit>(w, "txtKeyFile")->setText(key);
        click(child<QPushButton>(w, "cmdStart"));
        // After a refusal the window is back where it was, ready for another try with other
        // values.
        QVERIFY(child<QPushButton>(w, "cmdStart")->isEnabled());
        QCOMPARE(child<QLineEdit>(w, "txtAddress")->text(), QString());
    });
    QCOMPARE(platform_.messages.size(), std::size_t(1));
    QVERIFY2(platform_.messages[0].text.startsWith(told), qPrintable(platform_.messages[0].text));
    QVERIFY2(platform_.messages[0].text.contains(reason), qPrintable(platform_.messages[0].text));
    QVERIFY(pickPageStatus()->isHidden());
    // A start that was refused must not leave links to a page that never ran.
    QVERIFY(!QFile::exists(linksFile()));
}

void TestPickPageWindows::closeWeek_data()
{
    QTest::addColumn<bool>("closedBefore");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question"); // its first line
    QTest::addColumn<bool>("closedAfter");

    // One menu item does both jobs: on an open week it asks about closing, on a closed one about
    // reopening. No leaves the week as it was.
    QTest::newRow("Yes closes") << false << int(MsgAnswer::Yes) << "Close week 4 for picks?" << true;
    QTest::newRow("No leaves it open") << false << int(MsgAnswer::No) << "Close week 4 for picks?" << false;
    QTest::newRow("a closed week reopens") << true << int(MsgAnswer::Yes) << "Reopen week 4 for picks?" << false;
}

void TestPickPageWindows::closeWeek()
{
    QFETCH(bool, closedBefore);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(bool, closedAfter);

    const QString closedText = QString(SeasonText) + "[PICKPAGE]\nClosed4=1\n";
    if (closedBefore)
        WriteCrlf(season(), closedText);
    const QByteArray before = ReadAll(season());
    start();
    auto* item = child<QAction>(*window_, "mnuToolsCloseWeek");
    // The item's text has to be right from the start, before anything is clicked, so the closed
    // state must have been read from the season file.
    QCOMPARE(item->text(), closedBefore ? QString("&Reopen Week 4") : QString("&Close Week 4"));
    platform_.answerNext(MsgAnswer(answer));
    item->trigger();
    QCOMPARE(platform_.messages.size(), std::size_t(1));
    // Only the first line is compared, so the explanation under the question can be reworded
    // freely.
    QCOMPARE(platform_.messages[0].text.section("\r\n", 0, 0), question);
    QCOMPARE(platform_.messages[0].buttons, MsgButtons::YesNo);

    // Written as another program would write the key into the file as it was.
    const QString expected = dir_->filePath("expected.ini");
    QVERIFY(QFile::copy(season(), expected) || !QFile::exists(season()));
    if (answer == int(MsgAnswer::Yes))
        QVERIFY(closedAfter ? WriteIniString("PICKPAGE", "Closed4", "1", expected).ok
                            : DeleteIniKey("PICKPAGE", "Closed4", expected).ok);
    QFile::remove(expected + "~");
    QCOMPARE(ReadAll(season()), answer == int(MsgAnswer::Yes) ? ReadAll(expected) : before);
    QCOMPARE(ReadAll(season()).contains("Closed4=1"), closedAfter);
    // The text follows the change at once, without a restart.
    QCOMPARE(item->text(), closedAfter ? QString("&Reopen Week 4") : QString("&Close Week 4"));
}

// A disk that is full: the closing is not saved, and the organiser hears of it.
void TestPickPageWindows::closeWeek_failedSaveTold()
{
    start();
    const QByteArray before = ReadAll(season());
    platform_.answerNext(MsgAnswer::Yes);
    {
        // The limit is the present size of the file. The file as it is would fit, but closing the
        // week adds text to it, and that does not.
        const FileSizeLimit full(before.size());
        QVERIFY(full.active());
        child<QAction>(*window_, "mnuToolsCloseWeek")->trigger();
    }
    // The question comes first, so the failure is message 1.
    QCOMPARE(platform_.messages.size(), std::size_t(2));
    QVERIFY2(platform_.messages[1].text.startsWith("The closing of week 4 could not be saved to "),
             qPrintable(platform_.messages[1].text));
    QCOMPARE(ReadAll(season()), before);
    // The item still offers to close the week, because nothing was saved.
    QCOMPARE(child<QAction>(*window_, "mnuToolsCloseWeek")->text(), QString("&Close Week 4"));
}

void TestPickPageWindows::playerLinks_copy_data()
{
    QTest::addColumn<QList<int>>("selected"); // rows
    QTest::addColumn<QString>("copied");

    // A copied line is the player's number, name and link with tabs between, ended by a newline.
    const QString ann = QStringLiteral("1\tAnn\t%1/p/%2\n").arg(Office, AnnSecret);
    const QString cy = QStringLiteral("3\tCy\t%1/p/%2\n").arg(Office, CySecret);
    // The numbers are list rows, not players: row 1 is Cy, player 3. With nothing selected the
    // whole list is copied.
    QTest::newRow("none selected: everyone's") << QList<int>{} << ann + cy;
    QTest::newRow("one selected") << QList<int>{1} << cy;
    QTest::newRow("both selected") << QList<int>{0, 1} << ann + cy;
}

void TestPickPageWindows::playerLinks_copy()
{
    QFETCH(QList<int>, selected);
    QFETCH(QString, copied);

    // Written before the window starts, in the form a started page leaves it, so no page has to
    // run.
    writeLinks(QByteArray("baseUrl=") + Office + "\n1=" + AnnSecret + "\n3=" + CySecret + "\n");
    start();
    run("mnuToolsPlayerLinks", [&](QWidget& w) {
        auto* list = child<QTreeWidget>(w, "lbxLinks");
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(1)->text(0), QString("3"));
        QCOMPARE(list->topLevelItem(1)->text(1), QString("Cy"));
        QCOMPARE(list->topLevelItem(1)->text(2), QString(Office) + "/p/" + CySecret);
        for (int row : selected)
            list->topLevelItem(row)->setSelected(true);
        click(child<QPushButton>(w, "cmdCopy"));
    });
    QVERIFY(platform_.messages.empty());
    QCOMPARE(platform_.clipboard, copied);
}

void TestPickPageWindows::playerLinks_regenerate_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Yes gives a new link") << int(MsgAnswer::Yes);
    QTest::newRow("No keeps the old one") << int(MsgAnswer::No);
}

void TestPickPageWindows::playerLinks_regenerate()
{
    QFETCH(int, answer);
    writeLinks(QByteArray("baseUrl=") + Office + "\n1=" + AnnSecret + "\n3=" + CySecret + "\n");
    start();
    platform_.answerNext(MsgAnswer(answer));
    QString shown;
    run("mnuToolsPlayerLinks", [&](QWidget& w) {
        auto* list = child<QTreeWidget>(w, "lbxLinks");
        // The button acts on the current row, here Cy's. Ann's link must not change.
        list->setCurrentItem(list->topLevelItem(1));
        click(child<QPushButton>(w, "cmdRegenerate"));
        // Read while the window is still open, since the list goes away with it.
        shown = list->topLevelItem(1)->text(2);
    });
    QCOMPARE(platform_.messages.size(), std::size_t(1));
    QCOMPARE(platform_.messages[0].text, QString("Give Cy (player 3) a new link?\r\n\r\nThe old link stops working at once."));
    // No is the default, so pressing Enter by habit does not end a link that a player is using.
    QCOMPARE(platform_.messages[0].buttons, MsgButtons::YesNoDefaultNo);
    const QMap<int, QString> now = StoredSecrets(linksFile());
    QCOMPARE(now.value(1), QString(AnnSecret));
    if (answer == int(MsgAnswer::Yes)) {
        QVERIFY(now.value(3) != QString(CySecret));
        QCOMPARE(now.value(3).size(), 43);
    } else {
        QCOMPARE(now.value(3), QString(CySecret));
    }
    // Holds for both answers: the list shows whatever secret the file now has, new or old.
    QCOMPARE(shown, QString(Office) + "/p/" + now.value(3));
}

// Through the print dialog to the clipboard: one line a player.
void TestPickPageWindows::playerLinks_print()
{
    writeLinks(QByteArray("baseUrl=") + Office + "\n1=" + AnnSecret + "\n3=" + CySecret + "\n");
    start();
    run("mnuToolsPlayerLinks", [&](QWidget& w) {
        // A second modal window opens from inside the first, so it needs a NextModal of its own,
        // in place before Print is clicked.
        const NextModal panel([](QWidget& p) {
            QCOMPARE(p.windowTitle(), QString("Print"));
            click(child<QRadioButton>(p, "opt3dPrintDest_1"));
            QTest::mouseClick(child<QPushButton>(p, "cmdOK"), Qt::LeftButton);
        });
        click(child<QPushButton>(w, "cmdPrint"));
        QVERIFY(panel.ran());
    });
    QVERIFY(platform_.messages.empty());
    // The date line is made from the platform's scripted time, so the expected text does not
    // depend on the real clock. Filling in the four texts with one arg call keeps a later one from
    // being put into an earlier one.
    QCOMPARE(platform_.clipboard, QStringLiteral(" Player Links\n Season Current\n %1\n\n   # Name  Link\n"
                                                 "   1 Ann   %2/p/%3\n   3 Cy    %2/p/%4\n")
                                      .arg(ReportDateLine(platform_.time), Office, AnnSecret, CySecret));
}

// Quitting ends the page with the program.
void TestPickPageWindows::quitStopsThePage()
{
    start();
    QString address;
    run("mnuToolsPickPage", [&](QWidget& w) {
        child<QLineEdit>(w, "txtListen")->setText("127.0.0.1:0");
        click(child<QPushButton>(w, "cmdStart"));
        address = child<QLineEdit>(w, "txtAddress")->text();
    });
    // Shows that the page was running, so the refusal after closing can be put down to the quit.
    QVERIFY(Fetch(address, "/").startsWith("HTTP/1.1 "));
    // The window object is still alive after close() and is destroyed later, in cleanup. The page
    // must therefore stop on closing, not on destruction.
    window_->close();
    QVERIFY(Fetch(address, "/").startsWith("no connection"));
}

void TestPickPageWindows::playerLinks_unusableFileTold_data()
{
    QTest::addColumn<QByteArray>("links"); // the file; empty: none
    QTest::addColumn<bool>("othersRead");
    QTest::addColumn<bool>("diskFull");
    QTest::addColumn<QString>("told");

    const QByteArray office = QByteArray("baseUrl=") + Office + "\n1=" + AnnSecret + "\n";
    // Mode 0644 is read and write for the owner and read for everyone else, which is what
    // writeLinks sets when othersRead is true.
    QTest::newRow("others may read it") << office << true << false << "may be read or changed by others (mode 0644)";
    // Cy has no link yet, and the one made for him cannot be saved.
    QTest::newRow("a new link not saved") << office << false << true << "could not be saved";
    QTest::newRow("no page started yet") << QByteArray() << false << false
                                         << "No pick page has started for this season yet";
}

void TestPickPageWindows::playerLinks_unusableFileTold()
{
    QFETCH(QByteArray, links);
    QFETCH(bool, othersRead);
    QFETCH(bool, diskFull);
    QFETCH(QString, told);
    if (!links.isEmpty())
        writeLinks(links, othersRead ? QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther
                                     : QFile::ReadOwner | QFile::WriteOwner);
    start();
    // An optional, so that the limit exists for one row alone and can be lifted early, from inside
    // the window.
    std::optional<FileSizeLimit> full;
    if (diskFull)
        full.emplace(links.size());
    run("mnuToolsPlayerLinks", [&](QWidget& w) {
        // The failure has happened by now, so the limit is lifted before anything else needs to
        // write a file.
        full.reset();
        QVERIFY(!child<QPushButton>(w, "cmdCopy")->isEnabled());
        QVERIFY(!child<QPushButton>(w, "cmdPrint")->isEnabled());
        QVERIFY(child<QLabel>(w, "lblNote")->text().contains(told));
        // Ann's row shows no link, even in the rows where the file has one for her: when the file
        // cannot be used, none of its links are offered.
        QCOMPARE(child<QTreeWidget>(w, "lbxLinks")->topLevelItem(0)->text(2), QString());
    });
    // A file that cannot be used is told at once; the missing address in the window.
    QCOMPARE(platform_.messages.size(), std::size_t(othersRead || diskFull ? 1 : 0));
    if (othersRead || diskFull)
        QVERIFY2(platform_.messages[0].text.contains(told), qPrintable(platform_.messages[0].text));
    // The file must stay as it was to the last byte, in mode trouble and on a full disk alike.
    if (!links.isEmpty())
        QCOMPARE(ReadAll(linksFile()), links);
}

// The bodies of openView_showsPicksAsTheyArrive and its data function stand below this line. They
// are declared as slots in the class, so Qt Test finds them like the others.
KESTREL_TEST_MAIN(TestPickPageWindows)
#include "test_pick_page_windows.moc"

void TestPickPageWindows::openView_showsPicksAsTheyArrive_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("list");
    // The same test runs on two views, so it is given the menu item and the name of the list to
    // read.
    QTest::newRow("pool standings") << "mnuViewPoolStandings" << "lbxStandings";
    QTest::newRow("pick summary") << "mnuViewPickSummary" << "lbxPicks";
}

// A view left open while players send their picks shows each one as it is
// saved: what it shows then is what the same view opened afresh shows.
void TestPickPageWindows::openView_showsPicksAsTheyArrive()
{
    QFETCH(QString, item);
    QFETCH(QString, list);
    // Week 4: Buffalo (3) at Miami (16), played 20-17; Ann picked Miami.
    WriteCrlf(season(), "[GENERAL]\nCurrentWeek=4\nMaxPlayers=3\n[SCHEDULES]\nWeek4=0316\n[RESULTS]\nWeek4=2017\n"
                        "[PLAYER1]\nName=Ann\nWeek4=10000000000000000\n[PLAYER3]\nName=Cy\n");
    start();
    QStringList before, live, afresh;
    // The temporary that holds the item's name lives until run() returns, and run() returns only
    // after the view has closed, so the pointer stays valid throughout.
    run(item.toLatin1().constData(), [&](QWidget& view) {
        // Taken before the save, as the text the live list has to move away from.
        before = ListTexts(*child<QListWidget>(view, list));
        // Cy's picks come in from the pick page: Buffalo, guess 37.
        const MergedSave saved = SaveMerged(
            season(),
            [](const IniFile& now) { return ForcedChanges(now, {WriteEdit("PLAYER3", "Week4", "20000000000000037")}); },
            {}, true);
        QCOMPARE(int(saved.status), int(MergedSave::Status::Saved));
        // Waits up to five seconds with the event loop running, which the open view needs in order
        // to update.
        QTRY_VERIFY_WITH_TIMEOUT(ListTexts(*child<QListWidget>(view, list)) != before, 5000);
        live = ListTexts(*child<QListWidget>(view, list));
    });
    run(item.toLatin1().constData(), [&](QWidget& view) { afresh = ListTexts(*child<QListWidget>(view, list)); });
    QCOMPARE(live, afresh);
    // Player 3, week 4, game 1: the pick has also reached the season in memory, not just the list
    // on screen.
    QCOMPARE(state_.season.Picks[3][4][1], std::int16_t(2));
}
