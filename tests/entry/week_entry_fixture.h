#pragma once

// A small season and the controls the schedule, spread and results dialog
// tests share.

#include "built_in_league.h"
#include "dialog_test_kit.h"
#include "window_test_kit.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace kestrel::test {

// Week 1: team 1 at team 2 only. Week 3: fifteen games, team 2g-1 at team
// 2g, Atlanta (home, game 1) +3½ and Buffalo (visitor, game 2) +7, game 1
// ended 10-13, game 15 went to overtime. Week 4: week 3 without game 4's
// home team. Week 6: a short record written by hand.
inline QString FullWeek(int emptySlot = -1)
{
    QString record;
    for (int slot = FirstSlot; slot <= LastSlot; ++slot)
        record += slot == emptySlot ? QStringLiteral("00") : QString::number(slot + 1).rightJustified(2, u'0');
    return record;
}

struct SeasonOptions {
    int spreadEntry = 0;
    bool team12NotInUse = false;
};

inline QByteArray SeasonText(const SeasonOptions& o = {})
{
    QString text = QStringLiteral("[GENERAL]\nMaxPlayers=5\nMaxWeeks=6\nSpreadEntry=%1\n\n").arg(o.spreadEntry);
    if (o.team12NotInUse)
        text += QStringLiteral("[TEAM]\nLocation12=<NotUsed>\n\n");
    text += QStringLiteral("[SCHEDULES]\nWeek1=0102%1\nWeek3=%2\nWeek4=%3\nweek6 = 0506\n\n")
                .arg(QString(56, u'0'), FullWeek(), FullWeek(7));
    text += QStringLiteral("[SPREAD]\nWeek3=000035070%1\n\n").arg(QString(81, u'0'));
    text += QStringLiteral("[RESULTS]\nWeek3=1013%1\n\n[OVERTIME]\nWeek3=%2\n")
                .arg(QString(56, u'0'), QString(14, u'0') + QStringLiteral("1"));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return text.toUtf8();
}

// A season folder of its own for each test function, on week 3.
class SeasonFixture : public SeasonFolder {
public:
    void start(const SeasonOptions& options = {})
    {
        SeasonFolder::start(SeasonText(options));
        app.CurrentWeek = 3;
    }
};

inline QString Indexed(const char* name, int index)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

inline void chooseWeek(QWidget& dialog, int week)
{
    child<QListWidget>(dialog, QStringLiteral("lbxWeek"))->setCurrentRow(week - 1);
}

inline QLineEdit* points(QWidget& d, int slot)
{
    return child<QLineEdit>(d, Indexed("txtPoints", slot));
}

inline QLabel* team(QWidget& d, int slot)
{
    return child<QLabel>(d, Indexed("lblTeam", slot));
}

inline QString Zeros(int n)
{
    return QString(n, u'0');
}

} // namespace kestrel::test
