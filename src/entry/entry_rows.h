#pragma once

// The frame the week entry dialogs (schedule, spread, results) share, so
// they look and behave alike: the week picker at the top left, a row for
// each game of the league with the last game apart after a gap, OK and Cancel at the bottom
// right, the text of a box selected when the box is entered, and Enter
// pressing OK, which stores the shown week before it saves.

#include <QObject>

#include "constants.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace kestrel {

class WeekPicker;

struct EntryFrame {
    QVBoxLayout* outer = nullptr;
    QHBoxLayout* top = nullptr;   // the week picker
    QGridLayout* rows = nullptr;  // header row 0, game g in GridRow(g)
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

// Lays out dialog: week above the rows, buttons below. OK is the default
// button. Every game row keeps its height when its widgets are hidden.
EntryFrame BuildEntryFrame(QWidget& dialog, WeekPicker& week, int maxGames = MaxGames);

// The grid row of game g: the last game sits one row further down, after a gap.
int GridRow(int game, int maxGames = MaxGames);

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

// Fixes the dialog's size to what its layout needs.
void FixEntrySize(QWidget& dialog);

} // namespace kestrel
