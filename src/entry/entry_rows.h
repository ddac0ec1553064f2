#pragma once

// The frame the week entry dialogs (schedule, spread, results) share, so
// they look and behave alike: the week picker at the top left, a row for
// each game of the league with the last game apart after a gap, OK and Cancel at the bottom
// right, the text of a box selected when the box is entered, and Enter
// pressing OK, which stores the shown week before it saves.

#include "season/app_state.h"
#include "season/constants.h"
#include "season/merged_save.h"
#include "widgets/platform.h"

#include <QDialog>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <vector>

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace kestrel {

class WeekPicker;

struct EntryFrame {
    QVBoxLayout* outer = nullptr;
    QHBoxLayout* top = nullptr;   // the week picker
    QGridLayout* rows = nullptr;  // header row 0, game g in GridRow(g)
    QScrollArea* scroll = nullptr; // holds the rows
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

// Lays out dialog: week above the rows, buttons below. OK is the default
// button. Every game row keeps its height when its widgets are hidden.
// The rows sit in a scroll area, so that they can scroll where the screen
// is too small for them.
EntryFrame BuildEntryFrame(QWidget& dialog, WeekPicker& week, int maxGames);

// The grid row of game g: the last game sits one row further down, after a gap.
int GridRow(int game, int maxGames);

// A heading over a column of the rows.
QLabel* AddColumnHeading(EntryFrame& frame, const QString& text, int column, const char* objectName = nullptr);

// The number box of a slot: right-aligned, wide enough for text like sample.
QLineEdit* NewEntryBox(QWidget& dialog, const QString& objectName, const QString& sample);

// Selects a box's whole text whenever it gets the focus.
class SelectOnEntry : public QObject {
public:
    explicit SelectOnEntry(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Marks a control whose entry looks wrong: the warning colour, and why as
// its tooltip. An empty why takes the mark off.
void MarkEntryWarning(QWidget& control, const QString& why);

// Fixes the dialog's size to what its layout needs; on a screen too small
// for that, the dialog fits the screen and its rows scroll.
void FixEntrySize(QWidget& dialog);

// The columns of a game row of slot boxes: the visitor's name and box, an
// empty column that parts the game's two sides, the home team's name and box.
inline constexpr int VisitorColumn = 0;
inline constexpr int HomeColumn = 3;

// Headed "Visitor" and "Home", a name label (lblTeam_<slot>) and a number
// box (txtPoints_<slot>) for every slot of the season's league, each in its
// game's row; sample sizes the boxes, changed hears of every edit of a box.
void AddSlotBoxes(QWidget& dialog, EntryFrame& frame, const Season& season, const QString& sample,
                  std::array<QLabel*, MostSlots>& names, std::array<QLineEdit*, MostSlots>& boxes,
                  const std::function<void(int slot)>& changed);

// What the week entry dialogs share besides their frame: the season they
// edit, the week picker, OK and Cancel, and how they save and close. A
// dialog keeps working copies of the weeks; OK writes the weeks that differ
// from what the dialog opened with in one save, then hands the copies to
// the season.
class WeekEntryDialog : public QDialog {
    Q_OBJECT
public slots:
    // Saves and closes; a save that fails is reported and the dialog stays open.
    void accept() override;
    // Cancel, Escape and the close box: the changed question when something was edited.
    void reject() override;

protected:
    // what names the edits in the report of a failed save ("The Results");
    // changeSentence opens the changed question.
    WeekEntryDialog(AppState& state, Platform& platform, const QString& objectName, const QString& caption,
                    QString what, QString changeSentence, QWidget* parent);

    // The week picker and the frame, with the picker and the buttons wired to the dialog.
    EntryFrame BuildFrame();

    virtual void ShowWeek(int week) = 0;
    // The week's boxes into the working copy.
    virtual void StoreWeek(int week) = 0;
    // Whether the working copy holds edits not yet saved.
    virtual bool Edited() const = 0;
    // The weeks that differ from the opening copy, as the save merges them.
    virtual std::vector<FieldChange> Changes() const = 0;
    // After the save held: the season and the opening copy take the working copy.
    virtual void TakeSaved() = 0;

    // Asked after the shown week is stored and before every save; false
    // keeps the dialog open with every edit.
    virtual bool MaySave() { return true; }

    // Stores the shown week and saves; a failed save is reported and every edit stays.
    bool Save();

    AppState& state_;
    Platform& platform_;
    WeekPicker* week_ = nullptr;
    // The season's league; controls exist for its slots and games only.
    const int maxGames_;
    const int lastSlot_;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    QString what_;
    QString changeSentence_;
};

} // namespace kestrel
