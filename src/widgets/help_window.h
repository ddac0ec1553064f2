#pragma once

#include "widgets/platform.h"

#include <QString>
#include <QUrl>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTextBrowser;

namespace kestrel {

// The user guide inside the program: the pages of the help folder in a
// browser pane with Back and Forward, the index of topics beside it, and a
// search box that narrows the topics and finds the pages holding a word.
// A link to a page that is not there is reported, not shown as a blank page.
class frmHelp : public QWidget {
    Q_OBJECT
public:
    // helpFolder holds index.html, topics.html and the other pages.
    frmHelp(const QString& helpFolder, Platform& platform, QWidget* parent = nullptr);

    // Shows the page of topic; false (after saying so) when it is missing.
    bool ShowTopic(HelpTopic topic);
    // Shows a page of the folder by its file name, with an optional #anchor.
    bool ShowPage(const QString& page);
    QUrl CurrentPage() const;

signals:
    // A page given to the web browser has been shown, or its failure told.
    void browserDone();

private:
    void OpenInBrowser(const QUrl& url);
    void NoBrowser(const QUrl& url);
    void FollowLink(const QUrl& url);
    void LoadTopics();
    void Search(const QString& text);
    void UpdateButtons();
    bool PageMissing(const QUrl& url);

    QString folder_;
    Platform& platform_;
    QTextBrowser* txtHelpPage;
    QListWidget* lbxTopics;
    QLineEdit* txtSearch;
    QPushButton* cmdBack;
    QPushButton* cmdForward;
    QPushButton* cmdContents;
    QPushButton* cmdBrowser;
    // Every topic of the index: caption and link.
    QList<QPair<QString, QString>> topics_;
};

} // namespace kestrel
