#pragma once

#include "season/app_state.h"
#include "entry/picks.h"
#include "widgets/platform.h"
#include "entry/week_grid.h"

#include <QDialog>

#include <vector>

class QLabel;
class QPushButton;
class QTableWidget;

namespace kestrel {

// Picks of the Week: the current week as a table, one row a named player,
// one column a game, then the tie-break guess and what is wrong with the
// row. Cells are typed as in a spreadsheet (V, H or a team, then the
// confidence digits) or pasted as a block from one. OK saves the rows
// that changed and keep the picks rules in one save; a row that breaks
// them is highlighted with its reason and not saved.
class frmWeekGrid : public QDialog {
    Q_OBJECT
public:
    frmWeekGrid(AppState& state, Platform& platform, QWidget* parent = nullptr);

    // Fills the rows from a tab-separated block; rows whose name matches no
    // player are added at the end, marked and never saved.
    void Paste(const QString& text);

public slots:
    void accept() override;
    void reject() override;

private:
    int ProblemColumn() const;
    WeekGridRow RowAt(int row) const;
    CheckedRow CheckRow(int row) const;
    // Checks the row and shows its verdict; true when it keeps the rules.
    bool ShowCheck(int row);
    bool RowChanged(int row, const CheckedRow& checked) const;
    void AddRow(int player, const QString& label);
    void SetCells(int row, const QStringList& cells);
    bool Save();

    AppState& state_;
    Platform& platform_;
    int week_ = 0;
    bool useConfidence_ = false;
    std::vector<int> games_;
    std::vector<QString> labels_;
    bool filling_ = false;
    bool PicksChanged = false;

    QLabel* lblWeek = nullptr;
    QTableWidget* tblPicks = nullptr;
    QPushButton* cmdPaste = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace kestrel
