/*
 * Runs the standings dialog: the week, period and what-if choices lead to ComputeStandings, which
 * builds a report, refills the list and updates the what-if captions. Printing calls the same
 * BuildReport, so paper and screen follow the same choices. Each list item carries its player's
 * key, through which selection, double click and Enter set the current player in the shared
 * AppState. The constructor connects the signals and sets the initial choices before it starts the
 * week picker, because that start triggers the first computation.
 */
#include "pool/standings_window.h"

#include "widgets/dialog_helpers.h"
#include "season/message_sink.h"
#include "widgets/print_panel.h"
#include "widgets/report_job.h"
#include "season/settings_access.h"
#include "pool/standings_report.h"
#include "pool/still_alive_window.h"
#include "widgets/view_kit.h"
#include "widgets/week_picker.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace kestrel {

namespace {

// A standings line with its bust mark, position prefix included.
constexpr int WidestLine = 67;
constexpr int VisibleLines = 18;
// Item data slot that holds the player key; it is written in ComputeStandings and read wherever a
// line must be traced to its player.
constexpr int KeyRole = Qt::UserRole;

} // namespace

frmStandings::frmStandings(AppState& state, Platform& platform, const WindowLinks& links, QWidget* parent)
    : QDialog(parent), state_(state), platform_(platform), links_(links)
{
    BusyGuard busy(platform_);
    setObjectName(QStringLiteral("frmStandings"));
    setWindowTitle(QLatin1String(StandingsCaption));

    week_ = new WeekPicker(state_, platform_, this);

    auto* weekTypes = new QWidget(this);
    auto* weekTypeLayout = new QVBoxLayout(weekTypes);
    weekTypeLayout->setContentsMargins(0, 0, 0, 0);
    weekTypeGroup_ = new QButtonGroup(this);
    // The order must follow the values of StandingsPeriod: buttons are indexed by the enum, and
    // the checked id is cast back to it.
    const QString weekTypeCaption[3] = {QStringLiteral("&One Week"), QStringLiteral("To &Date"),
                                        QStringLiteral("Post&season")};
    AddOptionButtons(*weekTypeGroup_, weekTypes, *weekTypeLayout, weekTypeCaption, QStringLiteral("opt3dWeekType"),
                     opt3dWeekType);
    weekTypeLayout->addStretch();

    fra3dPossibilities = new QGroupBox(this);
    fra3dPossibilities->setObjectName(QStringLiteral("fra3dPossibilities"));
    auto* possibleLayout = new QVBoxLayout(fra3dPossibilities);
    possibleGroup_ = new QButtonGroup(this);
    // In the order of the Possibility values, for the same reason. These captions only stand until
    // the first computation replaces them.
    const QString possibleCaption[4] = {QStringLiteral("&Actual (Not Yet Played)"), QStringLiteral("&Visitor"),
                                        QStringLiteral("&Home"), QStringLiteral("&Tie")};
    AddOptionButtons(*possibleGroup_, fra3dPossibilities, *possibleLayout, possibleCaption,
                     QStringLiteral("opt3dPossible"), opt3dPossible);
    // Room for a caption that names a team, so the frame does not grow
    // when the captions change.
    fra3dPossibilities->setMinimumWidth(
        fra3dPossibilities->fontMetrics().horizontalAdvance(QStringLiteral("Actual (Not Yet Played)")) + 64);

    cmdPrint = NewPrintButton(*this);
    cmdStillAlive = NewSideButton(*this, QStringLiteral("Who &Can Still Win..."), QStringLiteral("cmdStillAlive"));
    cmdOk = NewOkButton(*this);
    QVBoxLayout* buttons = ButtonColumn({cmdPrint, cmdStillAlive, cmdOk});

    // The caption is the column header of the lines below it.
    fraStandings = NewHeaderList(this, QStringLiteral("fraStandings"), QStringLiteral("lbxStandings"), lbxStandings);

    auto* top = new QHBoxLayout;
    top->addWidget(week_, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addWidget(weekTypes, 0, Qt::AlignTop);
    top->addWidget(fra3dPossibilities, 0, Qt::AlignTop);
    top->addStretch();
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(fraStandings, 1);

    // Connected before Start at the end of the constructor, or the first week would go unnoticed
    // and the list stay empty.
    connect(week_, &WeekPicker::showWeek, this, &frmStandings::OnWeekChanged);
    // idClicked answers clicks only, not setChecked, so the checks set from code here and in
    // OnWeekChanged start no computation of their own.
    connect(weekTypeGroup_, &QButtonGroup::idClicked, this, &frmStandings::OnPeriodClicked);
    connect(possibleGroup_, &QButtonGroup::idClicked, this, &frmStandings::OnPossibilityClicked);
    // A line chosen, not merely the focus come to the list.
    connect(lbxStandings, &QListWidget::itemSelectionChanged, this, &frmStandings::OnStandingsSelectionChanged);
    connect(lbxStandings, &QListWidget::itemDoubleClicked, this, &frmStandings::OnStandingsDoubleClicked);
    // Enter on a line opens that player's picks, as a double click does,
    // instead of reaching the default button and closing the window.
    lbxStandings->installEventFilter(this);
    connect(cmdPrint, &QPushButton::clicked, this, &frmStandings::OnPrint);
    connect(cmdStillAlive, &QPushButton::clicked, this, &frmStandings::OnStillAlive);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    // Opening.
    const Season& s = state_.season;
    fraStandings->setTitle(StandingsColumnHeader(s.TieBust));
    SizeStandingsList();
    // Must be read before the first computation, as BuildReport applies these settings to its
    // options.
    fileSettings_ = ReadFileSettings(state_.IniFile);
    // The value indexes an array of three buttons, so a remembered 7 becomes 2 and a negative one
    // 0.
    const int period = std::clamp(state_.LastStandingsPeriod, 0, 2);
    opt3dWeekType[period]->setChecked(true);
    state_.LastStandingsPeriod = period;
    // The inner max keeps the upper bound from falling below FirstWeek, which std::clamp requires;
    // a season with no weeks opens on FirstWeek.
    openingWeek_ = std::clamp(state_.CurrentWeek, FirstWeek, std::max(s.MaxWeeks, FirstWeek));
    fra3dPossibilities->setTitle(PossibilitiesFrameCaption(openingWeek_, s.LastRegularWeek));
    opt3dPossible[static_cast<int>(Possibility::Actual)]->setChecked(true);
    // Centred once every caption that sizes the window is in place.
    FitViewToScreen(*this, {cmdPrint, cmdStillAlive, cmdOk});
    BeginOpening(*this, state_, platform_);
    // Picks the pick page saves show as they arrive, on the line chosen.
    RefreshWhenSeasonChanges(*this, [this] {
        const QListWidgetItem* chosen = lbxStandings->currentItem();
        // The key is copied out now because recomputing clears the list and deletes its items.
        // Afterwards the pointer serves only as a sign that there was a line, and must not be
        // dereferenced.
        const int key = chosen ? chosen->data(KeyRole).toInt() : 0;
        fileSettings_ = ReadFileSettings(state_.IniFile);
        ComputeStandings();
        if (chosen)
            SelectLineWithKey(*lbxStandings, key, KeyRole);
    });
    // Selecting the week computes the standings.
    week_->Start();
}

// Lines of 67 characters must show whole, with room for the vertical scroll bar.
void frmStandings::SizeStandingsList()
{
    SetMinimumListSize(*lbxStandings, WidestLine, VisibleLines);
}

void frmStandings::OnWeekChanged(int week)
{
    const bool postseason = PostseasonAvailable(week, state_.season.League.FixedRegularSeasonEnd);
    QRadioButton* optPostseason = opt3dWeekType[static_cast<int>(StandingsPeriod::Postseason)];
    optPostseason->setEnabled(postseason);
    // Disabling a button does not uncheck it, so without this step going from a postseason week
    // back to week 3 would still compute the postseason.
    if (optPostseason->isChecked() && !postseason) {
        opt3dWeekType[static_cast<int>(StandingsPeriod::OneWeek)]->setChecked(true);
        // Stored by hand, since setChecked does not reach OnPeriodClicked.
        state_.LastStandingsPeriod = static_cast<int>(StandingsPeriod::OneWeek);
    }
    // Each week starts from its real result.
    SelectPossibility(Possibility::Actual);
    // Runs after the period and possibility are settled, because BuildReport reads both from the
    // buttons.
    ComputeStandings();
}

// The computation takes the period from the button group, which already has the clicked button
// checked; index is only remembered for the next opening.
void frmStandings::OnPeriodClicked(int index)
{
    BusyGuard busy(platform_);
    ComputeStandings();
    state_.LastStandingsPeriod = index;
}

void frmStandings::OnPossibilityClicked()
{
    BusyGuard busy(platform_);
    ComputeStandings();
}

void frmStandings::OnStandingsSelectionChanged()
{
    const QList<QListWidgetItem*> chosen = lbxStandings->selectedItems();
    // An empty selection leaves the current player as it was.
    if (!chosen.isEmpty())
        state_.CurrentPlayer = chosen.first()->data(KeyRole).toInt();
}

void frmStandings::OnStandingsDoubleClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    // Taken from the item before the recomputation below deletes it; the line is found again by
    // this key.
    const int player = item->data(KeyRole).toInt();
    state_.CurrentPlayer = player;
    if (player <= 0)
        return;
    OpenPicks();
    // Busy only from here, so the picks window is not opened under the guard. The standings are
    // then computed again, as picks may have changed meanwhile.
    BusyGuard busy(platform_);
    ComputeStandings();
    SelectPlayerLine(player);
}

bool frmStandings::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lbxStandings && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return is the main key and Enter the one on the keypad, which arrives with
        // KeypadModifier set; that flag is masked out below, while Ctrl, Shift or Alt let the key
        // pass on.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        // The line with the focus, chosen or not (tabbing into the list chooses none).
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && lbxStandings->currentItem()) {
            QListWidgetItem* line = lbxStandings->currentItem();
            // Selects the line as a click would, so the highlight matches the player about to
            // open.
            line->setSelected(true);
            OnStandingsDoubleClicked(line);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmStandings::OpenPicks()
{
    // Without a link nothing opens, and the double click goes on to recompute and reselect.
    if (links_.OpenPicks)
        links_.OpenPicks(state_, platform_, this);
}

void frmStandings::SelectPlayerLine(int player)
{
    SelectLineWithKey(*lbxStandings, player, KeyRole);
}

StandingsPeriod frmStandings::SelectedPeriod() const
{
    // checkedId is -1 when no button is checked, which counts as One Week.
    const int id = weekTypeGroup_->checkedId();
    return id < 0 ? StandingsPeriod::OneWeek : static_cast<StandingsPeriod>(id);
}

Possibility frmStandings::SelectedPossibility() const
{
    const int id = possibleGroup_->checkedId();
    return id < 0 ? Possibility::Actual : static_cast<Possibility>(id);
}

void frmStandings::SelectPossibility(Possibility possibility)
{
    opt3dPossible[static_cast<int>(possibility)]->setChecked(true);
}

// Gathers the choices from the widgets each time it is called, so the result reflects the window
// at that moment, and the date line the time of the call.
StandingsRun frmStandings::BuildReport() const
{
    StandingsOptions options;
    options.Period = SelectedPeriod();
    options.possibility = SelectedPossibility();
    ApplyFileSettings(options, fileSettings_);
    // Names are read afresh: a name changed elsewhere shows at once. The
    // season name was told about, if need be, when the window opened.
    SilentSink told;
    return BuildStandingsReport(state_.season, SeasonPlayerNames(state_), week_->ShownWeek(), options,
                                SeasonName(state_, told), platform_.now(), QLocale::system(), openingWeek_);
}

void frmStandings::ComputeStandings()
{
    if (week_->ShownWeek() < FirstWeek)
        return; // not opened yet
    BusyGuard busy(platform_);
    const StandingsRun run = BuildReport();
    {
        // Refilling is not a choice of player.
        const QSignalBlocker quiet(lbxStandings);
        // Deletes the old items, so no item pointer may be kept across this call.
        lbxStandings->clear();
        for (const StandingsLine& line : run.lines) {
            // Passing the list as parent both appends the item and hands over its ownership.
            auto* item = new QListWidgetItem(line.Text, lbxStandings);
            item->setData(KeyRole, line.PlayerKey);
        }
    }
    // Fed from the same run that filled the list, so captions and lines describe the same game.
    UpdatePossibilities(run.standings.LastGame);
}

void frmStandings::UpdatePossibilities(const LastGameInfo& last)
{
    const PossibilityCaptions captions = MakePossibilityCaptions(state_.season, last);
    const bool whatIf = WhatIfAvailable(last);
    // Actual is left out and so stays selectable even when the week has no such game.
    for (Possibility p : {Possibility::Visitor, Possibility::Home, Possibility::Tie})
        opt3dPossible[static_cast<int>(p)]->setEnabled(whatIf);
    opt3dPossible[static_cast<int>(Possibility::Visitor)]->setText(captions.Visitor);
    opt3dPossible[static_cast<int>(Possibility::Home)]->setText(captions.Home);
    opt3dPossible[static_cast<int>(Possibility::Tie)]->setText(captions.Tie);
    // A what-if outcome leaves the real result's caption as it was.
    if (!whatIf || SelectedPossibility() == Possibility::Actual)
        opt3dPossible[static_cast<int>(Possibility::Actual)]->setText(captions.Actual);
}

void frmStandings::OnPrint()
{
    std::optional<ReportOutput> out =
        StartReportJob(state_, platform_, this, PrintJobTitle(QLatin1String(StandingsCaption), week_->ShownWeek()));
    // No output means there is nothing to print, and the window stays as it is.
    if (!out)
        return;
    {
        BusyGuard busy(platform_);
        // Builds a new report instead of reading the list.
        PrintStandings(*out, BuildReport().report, state_.PrintCopies);
    }
    // Comes after the inner block, so the busy state has ended before a failure is reported.
    ReportPrintFailure(platform_, *out);
}

// Who can still win the week or the period shown here.
void frmStandings::OnStillAlive()
{
    // Declared outside the block so that the window outlives the guard: building it counts as
    // busy, while exec, which waits for the user, does not.
    std::unique_ptr<frmStillAlive> window;
    {
        BusyGuard busy(platform_);
        window = std::make_unique<frmStillAlive>(state_, platform_, week_->ShownWeek(), SelectedPeriod(), this);
    }
    window->exec();
}

} // namespace kestrel
