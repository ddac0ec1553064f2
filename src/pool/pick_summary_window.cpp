#include "pick_summary_window.h"

#include "dialog_helpers.h"
#include "pick_summary_report.h"
#include "print_panel.h"
#include "report_output.h"
#include "standings_report.h"
#include "week_picker.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrel {

namespace {

constexpr int KeyRole = Qt::UserRole;
// Name, a cell a game of the league and the tie-break guess.
int WidestRow(int maxGames)
{
    return NameWidth + PickCellWidth * maxGames + PickCellWidth;
}
constexpr int VisibleRows = 16;

QFont MatrixFont()
{
    QFont font(ResolveReportFont(QStringLiteral("Courier New")));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(9.75);
    return font;
}

// Where the style starts an item's text inside its cell.
int ItemTextMargin(const QListWidget& list)
{
    return list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
}

} // namespace

frmPickSummary::frmPickSummary(AppState& state, Platform& platform, const WindowLinks& links, QWidget* parent)
    : QDialog(parent), state_(state), platform_(platform), links_(links)
{
    BusyGuard busy(platform_);
    setObjectName(QStringLiteral("frmPickSummary"));
    setWindowTitle(QLatin1String(PickSummaryCaption));

    week_ = new WeekPicker(state_, platform_, this);

    auto* choices = new QWidget(this);
    auto* choiceLayout = new QVBoxLayout(choices);
    choiceLayout->setContentsMargins(0, 0, 0, 0);
    pickTypeGroup_ = new QButtonGroup(this);
    const QString pickTypeCaption[3] = {QStringLiteral("&All Players"), QStringLiteral("Players &In"),
                                        QStringLiteral("Players &Out")};
    for (int i = 0; i < 3; ++i) {
        opt3dPickType[i] = new QRadioButton(pickTypeCaption[i], choices);
        opt3dPickType[i]->setObjectName(QStringLiteral("opt3dPickType_%1").arg(i));
        pickTypeGroup_->addButton(opt3dPickType[i], i);
        choiceLayout->addWidget(opt3dPickType[i]);
    }
    chk3dHideConfidence = new QCheckBox(QStringLiteral("&Hide Confidence"), choices);
    chk3dHideConfidence->setObjectName(QStringLiteral("chk3dHideConfidence"));
    choiceLayout->addWidget(chk3dHideConfidence);
    choiceLayout->addStretch();

    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setAutoDefault(false);
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdOk);
    buttons->addStretch();

    fra3dPicks = new QGroupBox(QLatin1String(PickMatrixCaption), this);
    fra3dPicks->setObjectName(QStringLiteral("fra3dPicks"));
    lbxPicks = new QListWidget(fra3dPicks);
    lbxPicks->setObjectName(QStringLiteral("lbxPicks"));
    lbxPicks->setFont(MatrixFont());
    lbxPicks->setSelectionMode(QAbstractItemView::SingleSelection);
    lbxPicks->setUniformItemSizes(true);
    auto* matrixLayout = new QVBoxLayout(fra3dPicks);
    matrixLayout->setSpacing(0);
    // The header rows start where the text of the list's rows starts, so
    // every cell stands over its column.
    const int indent = lbxPicks->frameWidth() + ItemTextMargin(*lbxPicks);
    for (int r = 0; r < PickHeaderRows; ++r) {
        lblTeam[r] = new QLabel(fra3dPicks);
        lblTeam[r]->setObjectName(QStringLiteral("lblTeam_%1").arg(r));
        QFont font = MatrixFont();
        ApplyReportStyle(font, ReportStyle::Emphasis, r == 0 || r == 3);
        lblTeam[r]->setFont(font);
        lblTeam[r]->setTextFormat(Qt::PlainText);
        lblTeam[r]->setContentsMargins(indent, 0, 0, 0);
        matrixLayout->addWidget(lblTeam[r]);
    }
    matrixLayout->addSpacing(2);
    matrixLayout->addWidget(lbxPicks, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(week_, 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addWidget(choices, 0, Qt::AlignTop);
    top->addStretch();
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(fra3dPicks, 1);

    connect(week_, &WeekPicker::showWeek, this, &frmPickSummary::OnWeekChanged);
    connect(pickTypeGroup_, &QButtonGroup::idClicked, this, &frmPickSummary::OnFilterClicked);
    connect(chk3dHideConfidence, &QCheckBox::clicked, this, &frmPickSummary::OnHideConfidenceClicked);
    connect(lbxPicks, &QListWidget::itemDoubleClicked, this, &frmPickSummary::OnPicksDoubleClicked);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPickSummary::OnPrint);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    // Opening.
    SizeMatrix();
    usesConfidence_ = UsesConfidence(state_.season, ReadFileSettings(state_.IniFile));
    chk3dHideConfidence->setVisible(usesConfidence_);
    chk3dHideConfidence->setChecked(usesConfidence_ && state_.HideConfidence);
    const int filter = std::clamp(state_.PickSummaryFilter, 0, 2);
    opt3dPickType[filter]->setChecked(true);
    state_.PickSummaryFilter = filter;
    BeginOpening(*this, state_, platform_);
    // Selecting the week builds the matrix.
    week_->Start();
}

void frmPickSummary::SizeMatrix()
{
    const QFontMetrics fm(lbxPicks->font());
    QStyle* style = lbxPicks->style();
    const int frame = lbxPicks->frameWidth();
    const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lbxPicks);
    lbxPicks->setMinimumWidth(fm.horizontalAdvance(QString(WidestRow(state_.season.League.MaxGames), u'0')) + 2 * ItemTextMargin(*lbxPicks)
                              + 2 * frame + scrollBar + fm.averageCharWidth());
    lbxPicks->setMinimumHeight(fm.lineSpacing() * VisibleRows + 2 * frame);
}

void frmPickSummary::OnWeekChanged(int)
{
    BuildMatrix();
}

void frmPickSummary::OnFilterClicked(int index)
{
    BusyGuard busy(platform_);
    BuildMatrix();
    state_.PickSummaryFilter = index;
}

void frmPickSummary::OnHideConfidenceClicked(bool hidden)
{
    BusyGuard busy(platform_);
    BuildMatrix();
    state_.HideConfidence = hidden;
}

void frmPickSummary::OnPicksDoubleClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    const int player = item->data(KeyRole).toInt();
    state_.CurrentPlayer = player;
    if (links_.OpenPicks)
        links_.OpenPicks(state_, platform_, this);
    BusyGuard busy(platform_);
    BuildMatrix();
    if (player <= 0)
        return;
    for (int row = 0; row < lbxPicks->count(); ++row) {
        if (lbxPicks->item(row)->data(KeyRole).toInt() == player) {
            lbxPicks->setCurrentRow(row);
            lbxPicks->scrollToItem(lbxPicks->item(row));
            return;
        }
    }
}

PickFilter frmPickSummary::SelectedFilter() const
{
    const int id = pickTypeGroup_->checkedId();
    return id < 0 ? PickFilter::All : static_cast<PickFilter>(id);
}

bool frmPickSummary::ConfidenceShown() const
{
    return usesConfidence_ && !chk3dHideConfidence->isChecked();
}

void frmPickSummary::BuildMatrix()
{
    const int week = week_->ShownWeek();
    if (week < FirstWeek)
        return; // not opened yet
    BusyGuard busy(platform_);
    // Names are read afresh: a name changed elsewhere shows at once.
    const std::vector<QString> names = ReadPlayerNames(state_.IniFile, state_.season.MaxPlayers);
    const PickSummary m = BuildPickSummary(state_.season, names, week, SelectedFilter(), ConfidenceShown());
    for (int r = 0; r < PickHeaderRows; ++r)
        lblTeam[r]->setText(m.Header[r]);
    lbxPicks->clear();
    for (const PickSummaryRow& row : m.Rows) {
        auto* item = new QListWidgetItem(row.Text, lbxPicks);
        item->setData(KeyRole, row.PlayerKey);
    }
}

void frmPickSummary::OnPrint()
{
    state_.PickSheetJob = false;
    if (!PrinterReady(state_, platform_, this))
        return;
    ReportOutput out = ReportOutput::ForDestination(state_.PrintDestination, platform_.defaultPrinterName(), platform_,
                                                    state_.season.ConvertHalves,
                                                    PrintJobTitle(QLatin1String(PickSummaryCaption), week_->ShownWeek()));
    {
        BusyGuard busy(platform_);
        PickSummaryReport report;
        report.Title = windowTitle();
        report.WeekLine = PickSummaryWeekLine(week_->ShownWeek(), SelectedFilter());
        report.MatrixLine =
            fra3dPicks->title().trimmed() + QStringLiteral(" - ") + StandingsDateLine(platform_.now());
        for (int r = 0; r < PickHeaderRows; ++r)
            report.Header[r] = lblTeam[r]->text();
        report.Rows.reserve(static_cast<std::size_t>(lbxPicks->count()));
        for (int row = 0; row < lbxPicks->count(); ++row)
            report.Rows.push_back(lbxPicks->item(row)->text());
        PrintPickSummary(out, report, state_.PrintCopies);
    }
    ReportPrintFailure(platform_, out);
}

} // namespace kestrel
