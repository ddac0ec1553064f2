/*
 * Fills a dialog with one list for each division and, in a 32-team league, one playoff list for
 * each conference, all as of the week picked. The constructor makes the frames once; after that
 * LayOut only moves, sizes and hides them, and BuildTables only refills them, so a new layout
 * computes no records and a new week moves no frame. BuildTables replaces the shared records_,
 * which the division lists, the coin-toss note and the head-to-head message then read. Printing
 * does not use records_: it builds its own report from the season for the week shown.
 */
#include "league/tables_window.h"

#include "widgets/dialog_helpers.h"
#include "league/division_tables_report.h"
#include "league/league_window_kit.h"
#include "league/playoff_report.h"
#include "widgets/print_panel.h"
#include "widgets/report_job.h"
#include "widgets/week_picker.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kestrel {

namespace {

// The league layout shows a line up to its overall percentage; a conference
// layout shows whole lines.
constexpr int LeagueColumns = 36;
constexpr int ConferenceColumns = 75;
// Each value serves as index into opt3dDivType, as button id and as LayOut's argument, so the
// three uses must keep the same order.
constexpr int LeagueLayout = 0;
constexpr int AfcLayout = 1;
constexpr int NfcLayout = 2;
// The playoff lists show whole lines: seeds, then the first clubs out.
constexpr int PlayoffColumns = 46;

// The AFC divisions are numbered first, so one comparison settles the conference: with
// LastAfcDivision 3, division 3 is AFC and division 4 is NFC.
bool InAfc(const LeagueSize& league, int division)
{
    return division <= league.LastAfcDivision;
}

} // namespace

// league_ is a copy taken here, so the frames made below and every later loop over them use the
// same bounds for the life of the window.
frmTables::frmTables(AppState& state, Platform& platform, const WindowLinks& links, QWidget* parent)
    : QDialog(parent), state_(state), platform_(platform), links_(links),
      records_(std::make_unique<DivisionRecords>()), league_(state.season.League)
{
    BusyGuard busy(platform_);
    setObjectName(QStringLiteral("frmTables"));
    setWindowTitle(QLatin1String(TablesCaption));

    week_ = new WeekPicker(state_, platform_, this);

    auto* divTypes = new QWidget(this);
    auto* divTypeLayout = new QVBoxLayout(divTypes);
    divTypeLayout->setContentsMargins(0, 0, 0, 0);
    divTypeGroup_ = new QButtonGroup(this);
    AddOptionButtons(*divTypeGroup_, divTypes, *divTypeLayout, DivTypeCaptions(), QStringLiteral("opt3dDivType"),
                     opt3dDivType);
    divTypeLayout->addStretch();

    cmdPrint = NewPrintButton(*this);
    cmdOk = NewOkButton(*this);
    QVBoxLayout* buttons = ButtonColumn({cmdPrint, cmdOk});

    auto* divisionArea = new QWidget(this);
    divisions_ = new QGridLayout(divisionArea);
    divisions_->setContentsMargins(0, 0, 0, 0);
    // The arrays are indexed by division number and stay null beyond LastDivision, so any loop
    // over them must stop there.
    for (int d = FirstDivision; d <= league_.LastDivision; ++d) {
        fraDivision[d] = NewHeaderList(divisionArea, QStringLiteral("fraDivision_%1").arg(d),
                                       QStringLiteral("lbxDivision_%1").arg(d), lbxDivision[d]);
        fraDivision[d]->setTitle(DivisionCaption(state_.season, d));
        // A double click on the frame itself is caught by eventFilter; one on a list row arrives
        // through the list's own signal, connected below.
        fraDivision[d]->installEventFilter(this);
        connect(lbxDivision[d], &QListWidget::itemDoubleClicked, this, &frmTables::OnDivisionDoubleClicked);
    }
    if (league_.Modern()) {
        for (int c = 0; c < 2; ++c) {
            fraPlayoff[c] = NewHeaderList(divisionArea, QStringLiteral("fraPlayoff_%1").arg(c),
                                          QStringLiteral("lbxPlayoff_%1").arg(c), lbxPlayoff[c]);
            fraPlayoff[c]->setTitle(PlayoffHeader(QLatin1String(c == 0 ? "AFC" : "NFC")));
            // Sized once for all seeds and clubs out, because LayOut changes the size of the
            // division lists only.
            SizeListForText(*lbxPlayoff[c], PlayoffColumns, state_.season.PlayoffTeams + ClubsOutShown, false);
            connect(lbxPlayoff[c], &QListWidget::itemDoubleClicked, this, &frmTables::OnDivisionDoubleClicked);
        }
        lblPlayoffNote = new QLabel(divisionArea);
        lblPlayoffNote->setObjectName(QStringLiteral("lblPlayoffNote"));
        lblPlayoffNote->setWordWrap(true);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(week_, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addWidget(divTypes, 0, Qt::AlignTop);
    top->addStretch();
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    // The dialog follows its layout's size hint, so it shrinks or grows when LayOut hides or shows
    // frames.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addWidget(divisionArea);

    // Connected before week_->Start() below, so that the first week shown already reaches
    // BuildTables.
    connect(week_, &WeekPicker::showWeek, this, &frmTables::BuildTables);
    // The id of the clicked button is passed on unchanged as divType.
    connect(divTypeGroup_, &QButtonGroup::idClicked, this, &frmTables::LayOut);
    connect(cmdPrint, &QPushButton::clicked, this, &frmTables::OnPrint);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    // Opening: the league layout, then the week, which builds the tables.
    opt3dDivType[LeagueLayout]->setChecked(true);
    // Checking a button from code emits no idClicked, so the first layout has to be asked for
    // directly.
    LayOut(LeagueLayout);
    FitViewToScreen(*this, {cmdPrint, cmdOk});
    BeginOpening(*this, state_, platform_);
    week_->Start();
}

frmTables::~frmTables() = default;

// Places every frame again for the chosen layout. In the league layout the conferences stand side
// by side, AFC in column 0 and NFC in column 1; a conference layout uses column 0 alone. Frames
// that are not shown are placed too and may share a cell with a shown one, which does no harm
// because a hidden widget takes no room in the grid.
void frmTables::LayOut(int divType)
{
    const bool league = divType == LeagueLayout;
    for (int d = FirstDivision; d <= league_.LastDivision; ++d) {
        const bool shown = league || (divType == AfcLayout && InAfc(league_, d)) || (divType == NfcLayout && !InAfc(league_, d));
        // Both conferences count their rows from 0: with LastAfcDivision 3, division 5 goes to row
        // 5 - 3 - 1 = 1, beside the second AFC division.
        const int row = InAfc(league_, d) ? d - FirstDivision : d - league_.LastAfcDivision - 1;
        const int column = league && !InAfc(league_, d) ? 1 : 0;
        // Adding a widget that is already in the grid moves it, since Qt takes it out of its old
        // cell first.
        divisions_->addWidget(fraDivision[d], row, column);
        // A 32-team line may carry the coin-toss mark just after the overall percentage.
        const int leagueColumns = league_.Modern() ? CoinTossMarkColumn + 1 : LeagueColumns;
        SizeListForText(*lbxDivision[d], league ? leagueColumns : ConferenceColumns, league_.PositionCount, false);
        fraDivision[d]->setVisible(shown);
    }
    if (league_.Modern()) {
        // The picture stands in a column of its own beside the divisions: both
        // conferences' beside the league, one conference's beside its own.
        const int column = league ? 2 : 1;
        for (int c = 0; c < 2; ++c) {
            // In a conference layout the two comparisons must agree: for the NFC layout and c = 1
            // both are false, so the NFC picture is shown, while c = 0 gives false against true
            // and is hidden.
            const bool shown = league || (divType == AfcLayout) == (c == 0);
            const int row = league ? c * 2 : 0;
            // Beside the league the pictures take two rows each, AFC rows 0 and 1, NFC rows 2 and
            // 3. Beside one conference the picture starts at row 0 and spans all its divisions,
            // four rows when LastAfcDivision is 3.
            divisions_->addWidget(fraPlayoff[c], row, column, league ? 2 : league_.LastAfcDivision + 1, 1, Qt::AlignTop);
            fraPlayoff[c]->setVisible(shown);
        }
        // The note goes in the row under the last division, across all columns in use: three in
        // the league layout, two in a conference layout.
        divisions_->addWidget(lblPlayoffNote, league_.LastAfcDivision + 1, 0, 1, column + 1);
    }
    // The list sizes have changed, so the grid must drop the measurements it has cached.
    divisions_->invalidate();
}

// The records must be replaced before anything is shown, because ShowDivision and the coin-toss
// check in ShowPlayoffPicture read them. The free function needs its namespace here, since the
// member of the same name would hide it; ShowDivision does the same.
void frmTables::BuildTables(int week)
{
    BusyGuard busy(platform_);
    *records_ = kestrel::BuildTables(state_.season, week, platform_);
    for (int d = FirstDivision; d <= league_.LastDivision; ++d)
        ShowDivision(d);
    if (league_.Modern())
        ShowPlayoffPicture(week);
}

void frmTables::ShowPlayoffPicture(int week)
{
    const PlayoffReport picture = BuildPlayoffReport(state_.season, week, QString(), platform_.now());
    for (int c = 0; c < 2; ++c) {
        fraPlayoff[c]->setTitle(picture.Captions[c]);
        ShowTeamLines(*lbxPlayoff[c], picture.Lines[c]);
    }
    // One coin toss anywhere is enough for the note, whether in the playoff picture or in a
    // division that the present layout hides.
    bool coinToss = !picture.Footnote.isEmpty();
    for (int d = FirstDivision; d <= league_.LastDivision; ++d)
        coinToss = coinToss || DivisionHasCoinToss(state_.season, *records_, d);
    QStringList notes;
    if (!picture.WeekNote.isEmpty())
        notes << picture.WeekNote;
    if (coinToss)
        notes << QLatin1String(CoinTossNote);
    lblPlayoffNote->setText(notes.join(u'\n'));
    // With no notes the label is hidden, so it leaves no empty row under the tables.
    lblPlayoffNote->setVisible(!notes.isEmpty());
}

void frmTables::ShowDivision(int division)
{
    ShowTeamLines(*lbxDivision[division], kestrel::ShowDivision(state_.season, *records_, division));
}

bool frmTables::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        for (int d = FirstDivision; d <= league_.LastDivision; ++d)
            if (watched == fraDivision[d]) {
                ShowHeadToHead(d);
                // The double click ends here; every other event goes on to QDialog.
                return true;
            }
    return QDialog::eventFilter(watched, event);
}

void frmTables::ShowHeadToHead(int division)
{
    QString text;
    {
        // The guard ends with this block, before the message box waits for the user.
        BusyGuard busy(platform_);
        std::vector<int> listed;
        QListWidget* list = lbxDivision[division];
        // The teams are taken from the list's rows, so the message gets them in the order shown.
        for (int row = 0; row < list->count(); ++row)
            listed.push_back(list->item(row)->data(TeamRole).toInt());
        text = HeadToHeadMessage(state_.season, *records_, listed);
    }
    platform_.messageBox(text, MsgButtons::Ok, MsgIcon::None, QLatin1String(HeadToHeadTitle));
}

// The division lists and the playoff lists are both connected here; the item clicked identifies
// the team.
void frmTables::OnDivisionDoubleClicked(QListWidgetItem* item)
{
    OpenTeamStatsOf(item, state_, platform_, links_, this);
}

void frmTables::OnPrint()
{
    std::optional<ReportOutput> out =
        StartReportJob(state_, platform_, this, PrintJobTitle(QLatin1String(TablesCaption), week_->ShownWeek()));
    // Without an output there is nothing to print and no failure to report.
    if (!out)
        return;
    BusyGuard busy(platform_);
    // What the season's names and teams had to say was told when the window opened.
    SilentSink told;
    const TablesReport report =
        BuildTablesReport(state_.season, week_->ShownWeek(), SeasonName(state_, told), platform_.now(), told);
    PrintTables(*out, report, state_.PrintCopies);
    ReportPrintFailure(platform_, *out);
}

} // namespace kestrel
