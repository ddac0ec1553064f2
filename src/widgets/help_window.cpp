/*
 * Shows the guide's HTML pages beside a searchable topic list, and hands pages and outside links
 * to the desktop's browser. Topics are read from the search page into topics_ at construction;
 * each change of the search text rebuilds the list from them and from the pages on disk. List
 * entries carry their page as item data, which ShowPage turns into a file URL, checks and loads.
 * Links clicked in a page go through FollowLink instead, with the same check. The constructor
 * loads no page, so the pane stays empty until ShowTopic or ShowPage is called.
 */
#include "widgets/help_window.h"

#include "season/constants.h"
#include "widgets/help_location.h"

#include <QProcess>
#include <QShortcut>
#include <QStandardPaths>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

namespace kestrel {

namespace {

constexpr int LinkRole = Qt::UserRole;

// A page that cannot be opened reads as empty text, so callers find nothing in it and need no
// error path.
QString ReadPage(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The text of a page without its markup, for the search.
QString PlainText(const QString& html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

// The pages are written for a web browser, whose style sheet spaces the
// links of the top bar; the help pane lays them side by side, so they get a
// separator of their own.
class HelpBrowser final : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    QVariant loadResource(int type, const QUrl& name) override
    {
        QVariant resource = QTextBrowser::loadResource(type, name);
        if (type != QTextDocument::HtmlResource || !resource.isValid())
            return resource;
        QString html = resource.typeId() == QMetaType::QByteArray ? QString::fromUtf8(resource.toByteArray())
                                                                   : resource.toString();
        const qsizetype start = html.indexOf(QLatin1String("<nav>"));
        const qsizetype end = html.indexOf(QLatin1String("</nav>"), start);
        if (start >= 0 && end > start) {
            // The slice stops before the closing nav tag, which therefore stays in html. A bar
            // goes only between links that touch, with no space or line break between them; links
            // elsewhere in the page are untouched.
            QString nav = html.mid(start, end - start);
            nav.replace(QLatin1String("</a><a"), QLatin1String("</a>&nbsp;&nbsp;|&nbsp;&nbsp;<a"));
            html.replace(start, end - start, nav);
        }
        return html;
    }
};

QString PageTitle(const QString& html, const QString& fallback)
{
    // A title of "Scores - Kestrel Help" gives "Scores"; a page with no title element gives the
    // fallback, for which Search passes the file name.
    const auto m = QRegularExpression(QStringLiteral("<title>([^<]*)</title>")).match(html);
    QString title = m.hasMatch() ? m.captured(1) : fallback;
    title.remove(QStringLiteral(" - Kestrel Help"));
    return title.trimmed();
}

} // namespace

// folder_ is made absolute because the file URLs are built from it, and a later change of the
// working folder must not move them.
frmHelp::frmHelp(const QString& helpFolder, Platform& platform, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(QDir(helpFolder).absolutePath()), platform_(platform)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Kestrel Help"));
    // The guide does not keep the program running once the main window closes.
    setAttribute(Qt::WA_QuitOnClose, false);

    cmdBack = new QPushButton(QStringLiteral("&Back"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdForward = new QPushButton(QStringLiteral("&Forward"), this);
    cmdForward->setObjectName(QStringLiteral("cmdForward"));
    cmdContents = new QPushButton(QStringLiteral("&Contents"), this);
    cmdContents->setObjectName(QStringLiteral("cmdContents"));
    cmdBrowser = new QPushButton(QStringLiteral("Open in &Browser"), this);
    cmdBrowser->setObjectName(QStringLiteral("cmdBrowser"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdBack);
    buttons->addWidget(cmdForward);
    buttons->addWidget(cmdContents);
    buttons->addStretch();
    buttons->addWidget(cmdBrowser);

    auto* searchLabel = new QLabel(QStringLiteral("&Search:"), this);
    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName(QStringLiteral("txtSearch"));
    txtSearch->setClearButtonEnabled(true);
    txtSearch->setPlaceholderText(QStringLiteral("a word or topic"));
    searchLabel->setBuddy(txtSearch);
    lbxTopics = new QListWidget(this);
    lbxTopics->setObjectName(QStringLiteral("lbxTopics"));
    lbxTopics->setTextElideMode(Qt::ElideRight);
    lbxTopics->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* side = new QWidget(this);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(searchLabel);
    sideLayout->addWidget(txtSearch);
    sideLayout->addWidget(lbxTopics, 1);

    txtHelpPage = new HelpBrowser(this);
    txtHelpPage->setObjectName(QStringLiteral("txtHelpPage"));
    // Links are followed here, so that a missing page is told and pages
    // outside the guide go to the web browser.
    txtHelpPage->setOpenLinks(false);
    txtHelpPage->setSearchPaths({folder_});

    auto* split = new QSplitter(this);
    split->addWidget(side);
    split->addWidget(txtHelpPage);
    split->setStretchFactor(1, 1);
    split->setSizes({270, 590});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(split, 1);

    connect(cmdBack, &QPushButton::clicked, txtHelpPage, &QTextBrowser::backward);
    connect(cmdForward, &QPushButton::clicked, txtHelpPage, &QTextBrowser::forward);
    connect(cmdContents, &QPushButton::clicked, this, [this] { ShowTopic(HelpTopic::Contents); });
    connect(cmdBrowser, &QPushButton::clicked, this, [this] { OpenInBrowser(CurrentPage()); });
    // Esc closes the guide, as it closes a dialog.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
    connect(txtHelpPage, &QTextBrowser::anchorClicked, this, &frmHelp::FollowLink);
    connect(txtHelpPage, &QTextBrowser::historyChanged, this, &frmHelp::UpdateButtons);
    connect(txtSearch, &QLineEdit::textChanged, this, &frmHelp::Search);
    // Enter opens the first entry. The line that says nothing was found holds no page, so ShowPage
    // gets an empty string and returns false.
    connect(txtSearch, &QLineEdit::returnPressed, this, [this] {
        if (lbxTopics->count() > 0)
            ShowPage(lbxTopics->item(0)->data(LinkRole).toString());
    });
    connect(lbxTopics, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { ShowPage(item->data(LinkRole).toString()); });
    connect(lbxTopics, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { ShowPage(item->data(LinkRole).toString()); });

    // The order matters: Search fills the list from topics_, and the empty text lists every topic.
    LoadTopics();
    Search(QString());
    UpdateButtons();
    resize(860, 600);
}

void frmHelp::LoadTopics()
{
    topics_.clear();
    const QString index = ReadPage(QDir(folder_).filePath(QString::fromLatin1(HelpSearchPage)));
    // Matches only list items written exactly this way, with one link and plain text inside it.
    // The first capture is the target, which may carry a # and a place in the page; the second is
    // the caption.
    const QRegularExpression link(QStringLiteral("<li><a href=\"([^\"]+)\">([^<]+)</a></li>"));
    for (auto it = link.globalMatch(index); it.hasNext();) {
        const auto m = it.next();
        // PlainText turns entities in the caption into characters, so an ampersand written as an
        // entity is found by typing it.
        topics_.append({PlainText(m.captured(2)), m.captured(1)});
    }
}

void frmHelp::Search(const QString& text)
{
    lbxTopics->clear();
    const QString word = text.trimmed();
    for (const auto& [caption, page] : topics_)
        if (word.isEmpty() || caption.contains(word, Qt::CaseInsensitive)) {
            auto* item = new QListWidgetItem(caption, lbxTopics);
            item->setData(LinkRole, page);
        }
    // An empty box shows the topics alone; without this return every page would match the empty
    // word.
    if (word.isEmpty())
        return;
    // Then every page that holds the word, by its title.
    const QStringList pages = QDir(folder_).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    for (const QString& page : pages) {
        const QString html = ReadPage(QDir(folder_).filePath(page));
        if (PlainText(html).contains(word, Qt::CaseInsensitive)) {
            auto* item = new QListWidgetItem(QStringLiteral("Page: ") + PageTitle(html, page), lbxTopics);
            item->setData(LinkRole, page);
        }
    }
    if (lbxTopics->count() == 0)
        lbxTopics->addItem(QStringLiteral("(nothing found)"));
}

bool frmHelp::PageMissing(const QUrl& url)
{
    // toLocalFile leaves out the fragment, so a link to a place inside a page is checked by its
    // file alone.
    const QString file = url.toLocalFile();
    if (QFileInfo(file).isFile())
        return false;
    platform_.messageBox(QStringLiteral("The help page ") + QDir::toNativeSeparators(file)
                             + QStringLiteral(" could not be found."),
                         MsgButtons::Ok, MsgIcon::Exclamation);
    return true;
}

bool frmHelp::ShowPage(const QString& page)
{
    if (page.isEmpty())
        return false;
    // For "rules.html#ties" the file is "rules.html" and the fragment "ties". They are split first
    // because fromLocalFile would take the # as part of the file name.
    QUrl url = QUrl::fromLocalFile(QDir(folder_).filePath(page.section(u'#', 0, 0)));
    if (page.contains(u'#'))
        url.setFragment(page.section(u'#', 1));
    if (PageMissing(url))
        return false;
    txtHelpPage->setSource(url);
    UpdateButtons();
    return true;
}

bool frmHelp::ShowTopic(HelpTopic topic)
{
    const QString first = QDir(folder_).filePath(QString::fromLatin1(HelpContentsPage));
    const bool shown = ShowPage(QFileInfo(HelpTopicFile(first, topic)).fileName());
    // Focus moves even when the page is missing, since the search box does not depend on it; the
    // selected old word is replaced by the next typing.
    if (topic == HelpTopic::Search) {
        txtSearch->setFocus();
        txtSearch->selectAll();
    }
    return shown;
}

QUrl frmHelp::CurrentPage() const
{
    return txtHelpPage->source();
}

void frmHelp::FollowLink(const QUrl& link)
{
    // Relative links are resolved against the page on show; a bare fragment thus stays on that
    // page.
    const QUrl url = txtHelpPage->source().resolved(link);
    if (!url.isLocalFile()) {
        OpenInBrowser(url);
        return;
    }
    if (PageMissing(url))
        return;
    txtHelpPage->setSource(url);
}

void frmHelp::NoBrowser(const QUrl& url)
{
    platform_.messageBox(QStringLiteral("No web browser was found to show ") + url.toString() + QStringLiteral("."),
                         MsgButtons::Ok, MsgIcon::Exclamation);
}

void frmHelp::OpenInBrowser(const QUrl& url)
{
    // xdg-open finds the desktop's browser; it exits non-zero when there is
    // none, which starting it detached would never tell.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (url.isEmpty() || opener.isEmpty()) {
        NoBrowser(url);
        return;
    }
    // Nothing waits for the opener; the process object lives until one of the two handlers below
    // deletes it, or the window does.
    auto* process = new QProcess(this);
    process->setProgram(opener);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // url is captured by value, as the caller's object may be gone when the opener exits.
    // deleteLater is used because the signal comes from the process object itself.
    connect(process, &QProcess::finished, this, [this, process, url](int code, QProcess::ExitStatus status) {
        if (status != QProcess::NormalExit || code != 0)
            NoBrowser(url);
        process->deleteLater();
        emit browserDone();
    });
    // A program that fails to start emits no finished signal, so that case is reported and cleaned
    // up here. A crash is followed by finished, and answering it here as well would report it
    // twice.
    connect(process, &QProcess::errorOccurred, this, [this, process, url](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        NoBrowser(url);
        process->deleteLater();
        emit browserDone();
    });
    // Started last, so that both handlers are in place for a failure told at once.
    process->start();
}

void frmHelp::UpdateButtons()
{
    // Both buttons are off while the history holds no other page to go to.
    cmdBack->setEnabled(txtHelpPage->isBackwardAvailable());
    cmdForward->setEnabled(txtHelpPage->isForwardAvailable());
}

} // namespace kestrel
