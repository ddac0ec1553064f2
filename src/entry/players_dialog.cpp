/*
 * Lets the user edit a working list of players and takes it into the season only when it is saved.
 * OnAdd, OnEdit and OnRemove change list_, set PlayersChanged and have ShowList rebuild the
 * widget, which then updates the buttons. Closing with changes can lead to Save from either accept
 * or reject. Save hands SaveChanges two callbacks: one plans the merge against the file, the other
 * takes the result into list_ and the season.
 */
#include "entry/players_dialog.h"

#include "widgets/dialog_helpers.h"
#include "season/loaders.h"
#include "season/season_keys.h"
#include "widgets/view_kit.h"

#include <QListWidget>
#include <QPushButton>

namespace kestrel {

namespace {

const char* const AddPrompt =
    "Enter the name of the new Player below and press OK, or press Cancel to exit without adding a Player:";
const char* const EditPrompt =
    "Change the name of the Player below and press OK, or press Cancel to exit without any changes:";

} // namespace

frmPlayers::frmPlayers(AppState& state, Platform& platform, QWidget* parent)
    : QDialog(parent), state_(state), platform_(platform)
{
    BusyGuard busy(platform_);
    setObjectName(QStringLiteral("frmPlayers"));
    setWindowTitle(QStringLiteral("Enter Player Details"));
    BuildControls();
    BeginOpening(*this, state_, platform_);
    list_ = std::make_unique<PlayerList>(SeasonPlayerNames(state_),
                                         state_.season.MaxPlayers);
    // Needs both the widgets and list_, so it follows their creation. Passing 0 selects nobody,
    // which leaves Edit and Remove disabled at first.
    ShowList(0);
    PlayersChanged = false;
}

void frmPlayers::BuildControls()
{
    lbxPlayers = new QListWidget(this);
    lbxPlayers->setObjectName(QStringLiteral("lbxPlayers"));
    lbxPlayers->setMinimumSize(220, 260);
    cmdAdd = NewSideButton(*this, QStringLiteral("&Add"), QStringLiteral("cmdAdd"));
    cmdEdit = NewSideButton(*this, QStringLiteral("&Edit"), QStringLiteral("cmdEdit"));
    cmdRemove = NewSideButton(*this, QStringLiteral("&Remove"), QStringLiteral("cmdRemove"));
    cmdOK = NewSideButton(*this, QStringLiteral("OK"), QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = NewSideButton(*this, QStringLiteral("Cancel"), QStringLiteral("cmdCancel"));
    LayOutListDialog(*this, lbxPlayers, {cmdAdd, cmdEdit, cmdRemove}, cmdOK, cmdCancel);

    connect(lbxPlayers, &QListWidget::itemSelectionChanged, this, &frmPlayers::UpdateButtons);
    connect(lbxPlayers, &QListWidget::itemDoubleClicked, this, [this] {
        if (SelectedNumber() != 0)
            OnEdit();
    });
    connect(cmdAdd, &QPushButton::clicked, this, &frmPlayers::OnAdd);
    connect(cmdEdit, &QPushButton::clicked, this, &frmPlayers::OnEdit);
    connect(cmdRemove, &QPushButton::clicked, this, &frmPlayers::OnRemove);
    connect(cmdOK, &QPushButton::clicked, this, &frmPlayers::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmPlayers::reject);
}

// The list as the engine keeps it; selectNumber's entry selected (0: none).
void frmPlayers::ShowList(int selectNumber)
{
    {
        // Clearing and selecting would otherwise call UpdateButtons on a half-filled list. The
        // inner block ends the blocking before the one explicit UpdateButtons call below.
        const QSignalBlocker quiet(lbxPlayers);
        lbxPlayers->clear();
        const std::vector<PlayerEntry>& entries = list_->Entries();
        // Names and entries run in the same order, so one index serves both.
        const std::vector<QString> names = ChooserNames(entries);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const PlayerEntry& e = entries[i];
            auto* item = new QListWidgetItem(names[i], lbxPlayers);
            // The handlers find the player by this number, because the shown text may be shared or
            // carry an added "(3)" and the row changes with sorting.
            item->setData(Qt::UserRole, e.number);
            if (e.number == selectNumber)
                lbxPlayers->setCurrentItem(item);
        }
        if (selectNumber == 0)
            lbxPlayers->setCurrentRow(-1);
    }
    UpdateButtons();
}

int frmPlayers::SelectedNumber() const
{
    // A current item need not be selected, so both are checked. 0 stands for no selection, and
    // Find then gives nullptr in OnEdit and OnRemove.
    const QListWidgetItem* item = lbxPlayers->currentItem();
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : 0;
}

void frmPlayers::UpdateButtons()
{
    const bool selected = SelectedNumber() != 0;
    cmdEdit->setEnabled(selected);
    cmdRemove->setEnabled(selected);
}

// For an edit, exceptNumber leaves the player himself out, so changing "pat" to "Pat" asks nothing
// unless someone else has that name. For an added player it is 0, which excludes nobody and also
// picks the wording of the question.
bool frmPlayers::NameMayBeUsed(const QString& name, int exceptNumber)
{
    const PlayerEntry* other = list_->SameName(name, exceptNumber);
    if (!other)
        return true;
    // Two players of one name are told apart only by their numbers: Enter keeps the name unused.
    const QString question = exceptNumber == 0 ? QStringLiteral("Add a second player named %1?").arg(name)
                                               : QStringLiteral("Give player %1 the same name?").arg(exceptNumber);
    return platform_.messageBox(QStringLiteral("There is already a player named %1 (player %2).")
                                        .arg(other->name, QString::number(other->number))
                                    + QLatin1String(CRLF) + QLatin1String(CRLF) + question,
                                MsgButtons::YesNoDefaultNo, MsgIcon::Question)
        == MsgAnswer::Yes;
}

void frmPlayers::OnAdd()
{
    const QString name =
        platform_.inputBox(QLatin1String(AddPrompt), QStringLiteral("Add Player"), QString()).trimmed();
    // A name of blanks only is empty after trimming and ends the action before the list changes.
    if (name.isEmpty() || !NameMayBeUsed(name, 0))
        return;
    // The number may be one freed by a removed player, so the returned value is what finds the new
    // row in the sorted list.
    const int number = list_->Add(name);
    PlayersChanged = true;
    ShowList(number);
}

void frmPlayers::OnEdit()
{
    const int number = SelectedNumber();
    const PlayerEntry* entry = list_->Find(number);
    if (!entry)
        return;
    const QString name =
        platform_.inputBox(QLatin1String(EditPrompt), QStringLiteral("Edit Player"), entry->name).trimmed();
    if (name.isEmpty() || !NameMayBeUsed(name, number))
        return;
    // The player keeps his number and only his place in the list may change. entry must not be
    // used after this call, because Rename replaces the element it points to.
    list_->Rename(number, name);
    PlayersChanged = true;
    ShowList(number);
}

void frmPlayers::OnRemove()
{
    const int number = SelectedNumber();
    const PlayerEntry* entry = list_->Find(number);
    if (!entry)
        return;
    if (platform_.messageBox(QStringLiteral("Remove player %1, %2, from the pool?").arg(QString::number(number), entry->name)
                                 + QLatin1String(CRLF) + QLatin1String(CRLF)
                                 + QStringLiteral("His picks, confidence points and tie-break guesses go with him."),
                             MsgButtons::YesNo, MsgIcon::Question)
        != MsgAnswer::Yes)
        return;
    // Only the working list changes here; the picks in the season stay until a save succeeds, so
    // Cancel can still drop the removal.
    list_->Remove(number);
    PlayersChanged = true;
    ShowList(0);
}

// Returns true once the list is saved. Planning works on a copy, and list_ and the season change
// only in the saved callback, so after a failed try the edits are still there for another.
bool frmPlayers::Save()
{
    // Planned again on every try: the numbers free in the file may change.
    std::optional<PlayerMerge> planned;
    auto plan = [&](const IniFile& now) {
        planned = MergePlayerSave(*list_, state_.season.MaxWeeks, now);
        return planned->changes;
    };
    // Reads the last plan, so plan must have run before it. list_ takes the merged list first,
    // because the lookups below and the messages about moved players need the final numbers.
    auto saved = [&] {
        const PlayerMerge& m = *planned;
        *list_ = m.list;
        Season& season = state_.season;
        // With a new player count the picks are loaded again as a whole. Otherwise only the
        // numbers that start clean are reset: a removed player has no entry and gets confidence 0,
        // a new one has an entry and gets 1.
        if (m.save.maxPlayersChanged) {
            season.MaxPlayers = m.save.newMaxPlayers;
            LoadPicks(season, *CachedIniFile(state_.IniFile));
        } else {
            for (int number : m.save.cleanNumbers)
                ResetPlayerPicks(season, number, list_->Find(number) != nullptr);
        }
        PlayersChanged = false;
    };
    if (!SaveChanges(state_, platform_, QStringLiteral("The Player list"), plan, saved))
        return false;
    // Shown only after a successful save, when list_ already has the player under the given
    // number.
    for (const auto& [shown, given] : planned->moved) {
        const PlayerEntry* entry = list_->Find(given);
        platform_.messageBox(QStringLiteral("Player number %1 was taken in the season file meanwhile, so '%2' is player number %3.")
                                 .arg(shown)
                                 .arg(entry ? entry->name : QString())
                                 .arg(given),
                             MsgButtons::Ok, MsgIcon::Information);
    }
    return true;
}

// When Save fails, QDialog::accept is not called and the dialog stays open.
void frmPlayers::accept()
{
    // Nothing edited: nothing to write.
    if (!PlayersChanged || Save())
        QDialog::accept();
}

// Escape and the window's close button also arrive here through QDialog. Save is passed as a
// callback so that MayClose can run it before deciding, and the dialog closes only when MayClose
// returns true.
void frmPlayers::reject()
{
    if (MayClose(platform_, PlayersChanged, QLatin1String(ChangeSentence::Players), [this] { return Save(); }))
        QDialog::reject();
}

} // namespace kestrel
