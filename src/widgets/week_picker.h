#pragma once

#include "season/app_state.h"
#include "widgets/platform.h"

#include <QWidget>

class QLabel;
class QListWidget;
class QToolButton;

namespace kestrel {

// Two stacked arrow buttons (children "up" and "down"): the spin button
// that steps through a list beside it.
class SpinButton : public QWidget {
    Q_OBJECT
public:
    explicit SpinButton(QWidget* parent = nullptr);
    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

signals:
    void upClicked();
    void downClicked();

private:
    QToolButton* up_;
    QToolButton* down_;
};

// The week picker every week-based window shows: label lblWeek "&Week:",
// list lbxWeek with the season's weeks, and spin button spnWeek whose up
// arrow selects the next week and down arrow the previous one (beeping at
// either end). The chosen week becomes the application's CurrentWeek, so
// every window opened afterwards starts on it.
//
// Use: create it among the window's widgets, connect leavingWeek (editing
// dialogs store what they show into their working copy) and showWeek (show
// that week), then call Start() as part of the window's opening. Every
// change of week runs under the busy pointer.
class WeekPicker : public QWidget {
    Q_OBJECT
public:
    WeekPicker(AppState& state, Platform& platform, QWidget* parent = nullptr);

    QLabel* label() const { return lblWeek_; }
    QListWidget* list() const { return lbxWeek_; }
    SpinButton* spin() const { return spnWeek_; }

    // Fills the list with weeks 1 .. MaxWeeks and selects CurrentWeek (kept
    // within the list), which emits showWeek once.
    void Start();
    // The week shown now; 0 before Start.
    int ShownWeek() const { return shownWeek_; }

signals:
    // Before another week is shown; week is the one still shown.
    void leavingWeek(int week);
    void showWeek(int week);

private:
    void OnRowChanged(int row);

    AppState& state_;
    Platform& platform_;
    QLabel* lblWeek_;
    QListWidget* lbxWeek_;
    SpinButton* spnWeek_;
    int shownWeek_ = 0;
};

} // namespace kestrel
