#include "app/publish_season.h"

#include "season/constants.h"
#include "widgets/dialog_helpers.h"
#include "season/season_keys.h"
#include "site/season_site.h"
#include "print/site_folder.h"

#include <QDir>
#include <QFileInfo>

namespace kestrel {

bool PublishSeason(AppState& state, Platform& platform)
{
    const QString start =
        state.PublishFolder.isEmpty() ? QFileInfo(state.IniFile).absolutePath() : state.PublishFolder;
    const QString folder = platform.chooseFolder(QStringLiteral("Publish Season"), start);
    if (folder.isEmpty())
        return false;
    const QString shown = QDir::toNativeSeparators(folder);
    if (const QString refusal = SiteFolderRefusal(folder, false); !refusal.isEmpty()) {
        if (const QString still = SiteFolderRefusal(folder, true); !still.isEmpty()) {
            platform.messageBox(QStringLiteral("The season could not be published: ") + still + QLatin1Char('.'),
                                MsgButtons::Ok, MsgIcon::Exclamation);
            return false;
        }
        // Files a publish did not write are left as they are either way.
        if (platform.messageBox(shown + QStringLiteral(" holds files that Kestrel did not write. Publish the site "
                                                       "into it anyway? Those files are left as they are."),
                                MsgButtons::YesNo, MsgIcon::Question)
            != MsgAnswer::Yes)
            return false;
    }
    QString why;
    {
        BusyGuard busy(platform);
        // What the season's file had to say was told when it was loaded.
        SilentSink told;
        const SitePages pages = BuildSeasonSite(state.season, ReadFileSettings(state.IniFile),
                                                ReadPlayerNames(state.IniFile, state.season.MaxPlayers),
                                                state.CurrentWeek, SeasonName(state, told), platform.now(), told,
                                                state.DefaultIniFile);
        why = PublishSite(folder, pages);
    }
    if (!why.isEmpty()) {
        platform.messageBox(QStringLiteral("The season could not be published.") + QLatin1String(CRLF)
                                + QLatin1String(CRLF) + why,
                            MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    state.PublishFolder = folder;
    platform.messageBox(QStringLiteral("The season is published in ") + shown
                            + QStringLiteral(". Open index.html there to see it."),
                        MsgButtons::Ok, MsgIcon::Information);
    return true;
}

} // namespace kestrel
