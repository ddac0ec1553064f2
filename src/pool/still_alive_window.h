#pragma once

#include "season/app_state.h"
#include "widgets/platform.h"
#include "pool/standings.h"
#include "pool/still_alive.h"

#include <QDialog>

#include <memory>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

namespace kestrel {

// Who can still finish first in the week or period the standings window
// shows, over every outcome of the week's open games. The scenarios are
// walked on a worker thread that only reads its own copy of the question;
// the window shows its progress and can stop it.
class frmStillAlive : public QDialog {
    Q_OBJECT
public:
    frmStillAlive(AppState& state, Platform& platform, int week, StandingsPeriod period, QWidget* parent = nullptr);
    ~frmStillAlive() override;

    void done(int result) override;

private:
    struct Job;

    void OnPoll();
    void OnCancel();
    void OnPrint();
    void ShowResult(const StillAliveResult& result);
    void StopWorker();

    AppState& state_;
    Platform& platform_;
    int week_;
    StandingsPeriod period_;
    std::shared_ptr<Job> job_;
    QTimer* poll_;

    QLabel* lblWeek;
    QLabel* lblSummary;
    QLabel* lblHeader;
    QListWidget* lbxStillAlive;
    QProgressBar* prgStillAlive;
    QPushButton* cmdCancel;
    QPushButton* cmdPrint;
    QPushButton* cmdOk;
};

} // namespace kestrel
