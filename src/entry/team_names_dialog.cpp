/*
 * Lets the user edit the location and abbreviation of the teams in use and writes the result as
 * one batch of edits. Opening reads the teams into opened_, which stays as the point of
 * comparison, and into entries_, which the edits change and the list shows; stored_ keeps what the
 * file held. OnEdit rewrites one entry and has ShowList rebuild the list. OK and Defaults go
 * through Save, and closing hands Save to MayClose. Save plans its edits from those three vectors
 * and reloads the season's teams afterwards.
 */
#include "entry/team_names_dialog.h"

#include "widgets/dialog_helpers.h"
#include "season/teams.h"
#include "widgets/view_kit.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace kestrel {

namespace {

// A window manager's title bar and frame, which the screen must hold too.
constexpr int FrameAllowance = 48;

// Each entry keeps its own location and abbreviation, so a location holding
// "(" is never read back out of the shown text.
constexpr int TeamRole = Qt::UserRole;
constexpr int LocationRole = Qt::UserRole + 1;
constexpr int ShortNameRole = Qt::UserRole + 2;

} // namespace

frmTeamNames::frmTeamNames(AppState& state, Platform& platform, QWidget* parent)
    : QDialog(parent), state_(state), platform_(platform)
{
    BusyGuard busy(platform_);
    setObjectName(QStringLiteral("frmTeamNames"));
    setWindowTitle(QStringLiteral("Edit Team Details"));
    BuildControls();
    BeginOpening(*this, state_, platform_);
    // opened_ must stay as it was read: PlanTeamSave finds the edited teams by comparing entries_
    // with it.
    opened_ = ReadTeamEntries(state_.season, *CachedIniFile(state_.IniFile), stored_);
    entries_ = opened_;
    ShowList(0);
    // Room for every team without scrolling, as far as the screen allows;
    // on a small or magnified one the list scrolls and OK stays in view.
    int wanted = lbxTeamNames->minimumHeight();
    // The first row's height hint is multiplied by the league's team count, so there must be a row
    // to measure. With 32 teams, rows of 17 pixels and a frame of 1, the list wants 32 * 17 + 2 =
    // 546.
    if (lbxTeamNames->count() > 0)
        wanted = lbxTeamNames->sizeHintForRow(0) * state_.season.League.LastTeam + 2 * lbxTeamNames->frameWidth();
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QMargins margins = layout()->contentsMargins();
        const int room = screen->availableGeometry().height() - margins.top() - margins.bottom() - FrameAllowance;
        // The room counts as no less than the minimum height of the layout's second item. A wish
        // of 546 with room for 500 gives 500; with room for 80 and an item minimum of 120 it gives
        // 120.
        wanted = std::min(wanted, std::max(room, layout()->itemAt(1)->minimumSize().height()));
    }
    lbxTeamNames->setMinimumHeight(wanted);
    TeamsChanged = false;
}

void frmTeamNames::BuildControls()
{
    lbxTeamNames = new QListWidget(this);
    lbxTeamNames->setObjectName(QStringLiteral("lbxTeamNames"));
    lbxTeamNames->setMinimumSize(230, 360);
    cmdEdit = NewSideButton(*this, QStringLiteral("&Edit"), QStringLiteral("cmdEdit"));
    cmdDefaults = NewSideButton(*this, QStringLiteral("&Defaults"), QStringLiteral("cmdDefaults"));
    cmdOK = NewSideButton(*this, QStringLiteral("OK"), QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = NewSideButton(*this, QStringLiteral("Cancel"), QStringLiteral("cmdCancel"));
    LayOutListDialog(*this, lbxTeamNames, {cmdEdit, cmdDefaults}, cmdOK, cmdCancel);

    connect(lbxTeamNames, &QListWidget::itemSelectionChanged, this,
            [this] { cmdEdit->setEnabled(SelectedTeam() != 0); });
    connect(lbxTeamNames, &QListWidget::itemDoubleClicked, this, [this] {
        if (SelectedTeam() != 0)
            OnEdit();
    });
    connect(cmdEdit, &QPushButton::clicked, this, &frmTeamNames::OnEdit);
    connect(cmdDefaults, &QPushButton::clicked, this, &frmTeamNames::OnDefaults);
    connect(cmdOK, &QPushButton::clicked, this, &frmTeamNames::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmTeamNames::reject);
}

// Sorts entries_ in place, so an iterator or index a caller holds into it may point at another
// team afterwards. selectTeam is a team number, not a row; 0 leaves nothing selected.
void frmTeamNames::ShowList(int selectTeam)
{
    SortTeamEntries(entries_);
    {
        // Clearing and refilling would emit itemSelectionChanged along the way. With the signals
        // blocked, the Edit button has to be set by hand once the list is complete.
        const QSignalBlocker quiet(lbxTeamNames);
        lbxTeamNames->clear();
        for (const TeamEntry& e : entries_) {
            auto* item = new QListWidgetItem(TeamEntryText(e), lbxTeamNames);
            item->setData(TeamRole, e.team);
            item->setData(LocationRole, e.location);
            item->setData(ShortNameRole, e.shortName);
            if (e.team == selectTeam)
                lbxTeamNames->setCurrentItem(item);
        }
        if (selectTeam == 0)
            lbxTeamNames->setCurrentRow(-1);
    }
    cmdEdit->setEnabled(SelectedTeam() != 0);
}

int frmTeamNames::SelectedTeam() const
{
    const QListWidgetItem* item = lbxTeamNames->currentItem();
    // An item can be current without being selected, so both are checked; 0 stands for no team.
    return item && item->isSelected() ? item->data(TeamRole).toInt() : 0;
}

QString frmTeamNames::Shortened(const QString& answer, int width)
{
    const QString message = ShorteningMessage(answer, width);
    if (message.isEmpty())
        return answer;
    platform_.messageBox(message, MsgButtons::Ok, MsgIcon::Exclamation);
    return answer.left(width);
}

// Asks for the location, then for the abbreviation, and writes both into the entry only after the
// second answer. An empty location ends the edit with nothing changed. TeamsChanged is set when an
// answer differs from the entry and is not cleared here, even if a later edit restores the old
// name.
void frmTeamNames::OnEdit()
{
    const int team = SelectedTeam();
    const auto it = std::find_if(entries_.begin(), entries_.end(), [team](const TeamEntry& e) { return e.team == team; });
    if (it == entries_.end())
        return;
    const QString location0 = it->location;
    const QString shortName0 = it->shortName;

    QString location = platform_
                           .inputBox(QStringLiteral("Change the name of the Team Location below and press OK, or "
                                                    "press Cancel to exit without any changes:"),
                                     QStringLiteral("Edit Team Location"), location0)
                           .trimmed();
    if (location.isEmpty())
        return;
    // The cut can end in a blank, hence the second trim: "Jacksonville Beach" cut to 13 characters
    // is "Jacksonville " and is kept as "Jacksonville".
    location = Shortened(location, LocationWidth).trimmed();
    if (location != location0)
        TeamsChanged = true;

    QString shortName = platform_
                            .inputBox(QStringLiteral("Change the abbreviated name of ") + location
                                          + QStringLiteral(" (max 3 chars.) and press OK, or press Cancel to exit "
                                                           "without any changes:"),
                                      QStringLiteral("Edit Team Abbreviation"), shortName0)
                            .trimmed();
    // An empty answer keeps the old abbreviation. Any other is cut first and padded afterwards, so
    // that it compares equal to the padded form the entries hold: "GB" becomes "GB ".
    shortName = shortName.isEmpty() ? shortName0 : PadShortName(Shortened(shortName, ShortNameWidth));
    if (shortName != shortName0)
        TeamsChanged = true;

    // Both are written before ShowList, whose sort moves the entries under the iterator.
    it->location = location;
    it->shortName = shortName;
    ShowList(team);
}

// Defaults saves at once instead of waiting for OK, and closes the dialog only if that save
// succeeds.
void frmTeamNames::OnDefaults()
{
    if (platform_.messageBox(QStringLiteral("This will reset all Team details to the built-in defaults.")
                                 + QLatin1String(CRLF) + QLatin1String(CRLF) + QStringLiteral("Are you sure?"),
                             MsgButtons::YesNo, MsgIcon::Question)
        != MsgAnswer::Yes)
        return;
    if (Save(true))
        QDialog::accept();
}

bool frmTeamNames::Save(bool defaults)
{
    const std::vector<Edit> edits = PlanTeamSave(opened_, entries_, stored_, defaults, state_.season.League);
    auto saved = [&] {
        // The realignment was reported when the season was loaded.
        SilentSink quiet;
        LoadTeams(state_.season, *CachedIniFile(state_.IniFile), quiet);
        TeamsChanged = false;
        if (defaults)
            entries_.clear();
    };
    // There may be nothing to write although TeamsChanged is set, for example after a name was
    // changed and then changed back. saved() still runs, to clear the flag.
    if (edits.empty()) {
        saved();
        return true;
    }
    // After a failed Defaults the list keeps the teams as they were.
    return SaveChanges(state_, platform_, QStringLiteral("The Team list"), TeamSaveChanges(edits, stored_), saved);
}

// Without changes OK closes at once; a failed save leaves the dialog open with entries_ as edited.
void frmTeamNames::accept()
{
    if (!TeamsChanged || Save(false))
        QDialog::accept();
}

void frmTeamNames::reject()
{
    if (MayClose(platform_, TeamsChanged, QLatin1String(ChangeSentence::Teams), [this] { return Save(false); }))
        QDialog::reject();
}

} // namespace kestrel
