/*
 * Runs the search for possible winners on a worker thread while the dialog stays responsive. The
 * constructor builds the controls, prepares the problem on the window's thread and then starts the
 * worker, unless the question is refused at once. Worker and window meet only in Job: progress and
 * the cancel request pass through atomics, and a timer polls for the end. The result may be read
 * only after finished has been seen or the thread joined, and the thread must be joined before Job
 * is destroyed.
 */
#include "pool/still_alive_window.h"

#include "widgets/dialog_helpers.h"
#include "season/message_sink.h"
#include "widgets/print_panel.h"
#include "widgets/report_job.h"
#include "season/settings_access.h"
#include "pool/standings_report.h"
#include "pool/still_alive_report.h"
#include "widgets/view_kit.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <atomic>
#include <thread>

namespace kestrel {

namespace {

// The list is made at least this many characters wide, plus two to spare, so a change to the
// layout of StillAliveLine may need a change here.
constexpr int WidestLine = 42;
constexpr int VisibleLines = 16;
// The progress bar runs over fixed steps rather than raw counts, because a 64-bit scenario count
// need not fit the bar's int range.
constexpr int ProgressSteps = 1000;

} // namespace

// What the worker and the window share; the worker touches nothing else.
struct frmStillAlive::Job {
    StillAliveProblem problem;
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0}; // of the work under way: scenarios or players
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    StillAliveResult result; // written by the worker before finished is set
    // Has to be joined before the Job goes away, since destroying a joinable std::thread ends the
    // program.
    std::thread worker;
};

frmStillAlive::frmStillAlive(AppState& state, Platform& platform, int week, StandingsPeriod period, QWidget* parent)
    : QDialog(parent), state_(state), platform_(platform), week_(week), period_(period)
{
    BusyGuard busy(platform_);
    setObjectName(QStringLiteral("frmStillAlive"));
    setWindowTitle(QLatin1String(StillAliveCaption));

    lblWeek = new QLabel(StandingsWeekLine(week, period), this);
    lblWeek->setObjectName(QStringLiteral("lblWeek"));
    QFont bold = lblWeek->font();
    bold.setBold(true);
    lblWeek->setFont(bold);
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    lblHeader = new QLabel(StillAliveColumnHeader(), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblHeader->setFont(FixedListFont());
    lbxStillAlive = new QListWidget(this);
    lbxStillAlive->setObjectName(QStringLiteral("lbxStillAlive"));
    lbxStillAlive->setFont(FixedListFont());
    lbxStillAlive->setUniformItemSizes(true);
    {
        const QFontMetrics fm(lbxStillAlive->font());
        const int scrollBar = lbxStillAlive->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lbxStillAlive);
        // The minimum width adds the scroll bar and both frame edges to the text, so a full line
        // stays readable even when the list scrolls.
        lbxStillAlive->setMinimumWidth(fm.horizontalAdvance(QString(WidestLine + 2, u'0')) + scrollBar
                                       + 2 * lbxStillAlive->frameWidth());
        lbxStillAlive->setMinimumHeight(fm.lineSpacing() * VisibleLines + 2 * lbxStillAlive->frameWidth());
    }
    // The header stands over the text of the lines.
    lblHeader->setContentsMargins(lbxStillAlive->frameWidth() + ItemTextMargin(*lbxStillAlive), 0, 0, 0);

    prgStillAlive = new QProgressBar(this);
    prgStillAlive->setObjectName(QStringLiteral("prgStillAlive"));
    prgStillAlive->setRange(0, ProgressSteps);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    auto* progress = new QHBoxLayout;
    progress->addWidget(prgStillAlive, 1);
    progress->addWidget(cmdCancel);

    cmdPrint = NewPrintButton(*this);
    cmdPrint->setEnabled(false);
    cmdOk = NewOkButton(*this);
    QVBoxLayout* buttons = ButtonColumn({cmdPrint, cmdOk});

    auto* left = new QVBoxLayout;
    left->addWidget(lblWeek);
    left->addWidget(lblSummary);
    left->addLayout(progress);
    left->addSpacing(4);
    left->addWidget(lblHeader);
    left->addWidget(lbxStillAlive, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    poll_ = new QTimer(this);
    poll_->setInterval(50);
    connect(poll_, &QTimer::timeout, this, &frmStillAlive::OnPoll);
    connect(cmdCancel, &QPushButton::clicked, this, &frmStillAlive::OnCancel);
    connect(cmdPrint, &QPushButton::clicked, this, &frmStillAlive::OnPrint);
    connect(cmdOk, &QPushButton::clicked, this, &QDialog::accept);

    // The question is taken from the season here, on this thread.
    StandingsOptions options;
    options.Period = period;
    ApplyFileSettings(options, ReadFileSettings(state_.IniFile));
    const std::vector<QString> names = SeasonPlayerNames(state_);
    job_ = std::make_shared<Job>();
    job_->problem = StillAliveProblem::Prepare(state_.season, names, week, options);
    const StillAliveResult& summary = job_->problem.Summary();
    lblSummary->setText(StillAliveSummaryLine(summary));
    FitViewToScreen(*this, {cmdPrint, cmdOk});
    BeginOpening(*this, state_, platform_);

    // A refused question starts neither thread nor timer. The summary already carries the refusal,
    // and StopWorker later finds no joinable thread and returns.
    if (job_->problem.Refused()) {
        ShowResult(summary);
        return;
    }
    // The thread holds a plain pointer, not a share of job_. This works because StopWorker joins
    // the thread before the window lets go of the Job.
    Job* job = job_.get();
    job->worker = std::thread([job] {
        // Solve calls back with its progress, and a false return asks it to stop. Relaxed order is
        // enough here, as these values only drive the bar and the stop request and guard no other
        // data.
        job->result = job->problem.Solve([job](std::uint64_t done, std::uint64_t total) {
            job->total.store(total, std::memory_order_relaxed);
            job->done.store(done, std::memory_order_relaxed);
            return !job->cancel.load(std::memory_order_relaxed);
        });
        // The release store comes after result is written and pairs with the acquire load in
        // OnPoll, so a window that sees finished also sees the whole result.
        job->finished.store(true, std::memory_order_release);
    });
    poll_->start();
}

frmStillAlive::~frmStillAlive()
{
    StopWorker();
}

void frmStillAlive::done(int result)
{
    // Closing stops the walk; nothing is left running behind the window.
    StopWorker();
    QDialog::done(result);
}

void frmStillAlive::StopWorker()
{
    // Makes repeated calls harmless: done and the destructor both come here, and after a join,
    // here or in OnPoll, the thread is no longer joinable.
    if (!job_ || !job_->worker.joinable())
        return;
    // The request must precede the join, which blocks the window until Solve next calls back and
    // returns; without it, closing would wait for the entire walk.
    job_->cancel.store(true);
    job_->worker.join();
    poll_->stop();
}

void frmStillAlive::OnPoll()
{
    const std::uint64_t total = job_->total.load(std::memory_order_relaxed);
    const std::uint64_t done = job_->done.load(std::memory_order_relaxed);
    // Multiplying before dividing keeps the fraction: 384 of 1536 gives 250 steps. Before the
    // first report total is still 0, and the test avoids dividing by it.
    prgStillAlive->setValue(total > 0 ? static_cast<int>(done * ProgressSteps / total) : 0);
    if (!job_->finished.load(std::memory_order_acquire))
        return;
    poll_->stop();
    // The worker has nothing left to do after setting finished, so this join is brief.
    job_->worker.join();
    ShowResult(job_->result);
}

void frmStillAlive::OnCancel()
{
    // Only asks for the stop and does not wait. The timer keeps running, and OnPoll shows the
    // outcome once the worker has ended.
    job_->cancel.store(true);
    cmdCancel->setEnabled(false);
}

// Handles each way a question can end: refused, cancelled or answered. The first two return early
// with just a message, leaving the list empty and Print disabled.
void frmStillAlive::ShowResult(const StillAliveResult& result)
{
    prgStillAlive->hide();
    cmdCancel->hide();
    lbxStillAlive->clear();
    if (result.Refusal != StillAliveRefusal::None) {
        lblSummary->setText(StillAliveRefusalSentence(result));
        return;
    }
    if (result.Cancelled) {
        lblSummary->setText(StillAliveSummaryLine(result) + QStringLiteral(": cancelled before every one was seen."));
        return;
    }
    // Ranges of places are bounds, and the window says so.
    const QString note = StillAliveBoundNote(result);
    if (!note.isEmpty())
        lblSummary->setText(StillAliveSummaryLine(result) + QStringLiteral(". ") + note);
    for (const StillAlivePlayer& p : StillAliveDisplayOrder(result.Players)) {
        // Passing the list as parent adds the item to it and gives it ownership.
        auto* item = new QListWidgetItem(StillAliveLine(p), lbxStillAlive);
        item->setData(Qt::UserRole, p.Player);
    }
    // The sole place that enables Print, so OnPrint can count on a complete job_->result and a
    // worker that has been joined.
    cmdPrint->setEnabled(true);
}

void frmStillAlive::OnPrint()
{
    std::optional<ReportOutput> out =
        StartReportJob(state_, platform_, this, PrintJobTitle(QLatin1String(StillAliveCaption), week_));
    if (!out)
        return;
    {
        // The inner block ends the busy state before ReportPrintFailure runs.
        BusyGuard busy(platform_);
        SilentSink told; // at the opening
        // Print is offered once the walk has finished with a result.
        PrintStillAlive(*out,
                        BuildStillAliveReport(job_->result, week_, period_, SeasonName(state_, told), platform_.now()),
                        state_.PrintCopies);
    }
    ReportPrintFailure(platform_, *out);
}

} // namespace kestrel
