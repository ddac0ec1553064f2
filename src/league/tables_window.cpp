#include "tables_window.h"

#include "dialog_helpers.h"
#include "division_tables_report.h"
#include "league_window_kit.h"
#include "print_panel.h"
#include "report_date.h"
#include "report_job.h"
#include "week_picker.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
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
constexpr int LeagueLayout = 0;
constexpr int AfcLayout = 1;
constexpr int NfcLayout = 2;

bool InAfc(const LeagueSize& league, int division)
{
    return division <= league.LastAfcDivision;
}

} // namespace

frmTables::frmTables(AppState& state, Platform& platform, const WindowLinks& links, QWidget* parent)
    : QDialog(parent), state_(state), platform_(platform), links_(links),
      records_(std::make_unique<DivisionRecords>())
{
    BusyGuard busy(platform_);
    setObjectName(QStringLiteral("frmTables"));
    setWindowTitle(QLatin1String(TablesCaption));
    league_ = state_.season.League;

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
    for (int d = FirstDivision; d <= league_.LastDivision; ++d) {
        fraDivision[d] = NewHeaderList(divisionArea, QStringLiteral("fraDivision_%1").arg(d),
                                       QStringLiteral("lbxDivision_%1").arg(d), lbxDivision[d]);
        fraDivision[d]->setTitle(DivisionCaption(state_.season, d));
        fraDivision[d]->installEventFilter(this);
        connect(lbxDivision[d], &QListWidget::itemDoubleClicked, this, &frmTables::OnDivisionDoubleClicked);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(week_, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addWidget(divTypes, 0, Qt::AlignTop);
    top->addStretch();
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(top);
    layout->addWidget(divisionArea);

    connect(week_, &WeekPicker::showWeek, this, &frmTables::BuildTables);
    connect(divTypeGroup_, &QButtonGroup::idClicked, this, &frmTables::LayOut);
    connect(cmdPrint, &QPushButton::clicked, this, &frmTables::OnPrint);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    // Opening: the league layout, then the week, which builds the tables.
    opt3dDivType[LeagueLayout]->setChecked(true);
    LayOut(LeagueLayout);
    BeginOpening(*this, state_, platform_);
    week_->Start();
}

frmTables::~frmTables() = default;

void frmTables::LayOut(int divType)
{
    const bool league = divType == LeagueLayout;
    for (int d = FirstDivision; d <= league_.LastDivision; ++d) {
        const bool shown = league || (divType == AfcLayout && InAfc(league_, d)) || (divType == NfcLayout && !InAfc(league_, d));
        const int row = InAfc(league_, d) ? d - FirstDivision : d - league_.LastAfcDivision - 1;
        const int column = league && !InAfc(league_, d) ? 1 : 0;
        divisions_->addWidget(fraDivision[d], row, column);
        SizeListForText(*lbxDivision[d], league ? LeagueColumns : ConferenceColumns, league_.PositionCount, false);
        fraDivision[d]->setVisible(shown);
    }
    divisions_->invalidate();
}

void frmTables::BuildTables(int week)
{
    BusyGuard busy(platform_);
    *records_ = kestrel::BuildTables(state_.season, week, platform_);
    for (int d = FirstDivision; d <= league_.LastDivision; ++d)
        ShowDivision(d);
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
                return true;
            }
    return QDialog::eventFilter(watched, event);
}

void frmTables::ShowHeadToHead(int division)
{
    QString text;
    {
        BusyGuard busy(platform_);
        std::vector<int> listed;
        QListWidget* list = lbxDivision[division];
        for (int row = 0; row < list->count(); ++row)
            listed.push_back(list->item(row)->data(TeamRole).toInt());
        text = HeadToHeadMessage(state_.season, *records_, listed);
    }
    platform_.messageBox(text, MsgButtons::Ok, MsgIcon::None, QLatin1String(HeadToHeadTitle));
}

void frmTables::OnDivisionDoubleClicked(QListWidgetItem* item)
{
    OpenTeamStatsOf(item, state_, platform_, links_, this);
}

void frmTables::OnPrint()
{
    std::optional<ReportOutput> out =
        StartReportJob(state_, platform_, this, PrintJobTitle(QLatin1String(TablesCaption), week_->ShownWeek()));
    if (!out)
        return;
    BusyGuard busy(platform_);
    TablesReport report;
    report.Title = windowTitle();
    report.Week = week_->ShownWeek();
    report.DateLine = ReportDateLine(platform_.now());
    report.DivisionCount = league_.DivisionCount;
    for (int d = FirstDivision; d <= league_.LastDivision; ++d) {
        report.Captions[d] = fraDivision[d]->title();
        report.Lines[d] = ListTexts(*lbxDivision[d]);
    }
    PrintTables(*out, report, state_.PrintCopies);
    ReportPrintFailure(platform_, *out);
}

} // namespace kestrel
