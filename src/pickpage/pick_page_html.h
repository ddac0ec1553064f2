#pragma once

// The pick page's HTML: what a player sees, built from plain values so the
// request handler decides and this file only shows. No script anywhere;
// every value escaped.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace kestrel::pickhtml {

// The one style of every page of the pick page; the response names its
// hash in the Content-Security-Policy, so nothing else can style it.
QByteArray Style();

QString Escaped(const QString& text);

struct GameRow {
    int game = 0;
    QString visitor, home;
    QString points;  // "Bills get +3½", "No points"
    QString kickoff; // "Sun Sep 15, 1:00 PM ET"; empty when not known
    bool closed = false;
    int pick = 0;       // PickNone, PickHome, PickVisitor
    int confidence = 0; // 0: none shown
};

struct PlayerPage {
    QString seasonCaption; // "the current season", "the 2023 season"
    int week = 0;
    QString playerName;
    QString action; // where the form is sent: "/p/SECRET"
    std::vector<GameRow> games;
    bool usesConfidence = false;
    int numGames = 0;
    QString tieBreakHeading;
    int guess = 0;
    QString csrf, baseRecord, baseConfidence;
    // Above the form: what the last submission came to.
    QString heading;      // "Saved", "Not saved"; empty for none
    QStringList messages; // each in words
};

// The player's page with the open week's form; with games empty, the note
// that no week is open.
QByteArray PlayerPageHtml(const PlayerPage& page);

// The receipt of a saved submission: the picks as the file holds them now.
QByteArray ReceiptHtml(const PlayerPage& stored);

// A short page of a heading, paragraphs and, when href is given, a link.
QByteArray NotePage(const QString& title, const QStringList& paragraphs, const QString& linkText = {},
                    const QString& href = {});

} // namespace kestrel::pickhtml
