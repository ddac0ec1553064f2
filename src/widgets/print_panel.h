#pragma once

#include "app_state.h"
#include "platform.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QGroupBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kestrel {

class ReportOutput;
class SpinButton;
class WeekPicker;

// The dialog every print job starts with: destination, copies and, for pick
// sheets, one sheet per player, the week and the sheets' comment. What it
// decides is left in the AppState's print settings (and the comment in the
// season file).
class frmPrintPanel : public QDialog {
    Q_OBJECT
public:
    // The mode comes from state.PickSheetJob.
    frmPrintPanel(AppState& state, Platform& platform, QWidget* parent = nullptr);

    static QString DefaultComment();

public slots:
    void accept() override;
    // Cancel, Escape and the window's close box.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyDestination();
    void OnOneForEachClicked(bool ticked);
    void StepCopies(int step);
    QString TrimmedComment() const;
    // false (and the user told why) when the season file could not be written.
    bool SaveComment(const QString& comment);

    AppState& state_;
    Platform& platform_;
    bool pickSheets_;
    QString StoredComment;

    QGroupBox* fraPrintDest;
    QRadioButton* opt3dPrintDest[2];
    QCheckBox* chk3dAppend;
    QGroupBox* fraWeek = nullptr;
    WeekPicker* week_ = nullptr;
    QGroupBox* fraComment = nullptr;
    QPlainTextEdit* txtComment = nullptr;
    QGroupBox* fraCopies;
    QListWidget* lbxCopies;
    SpinButton* spnCopies;
    QCheckBox* chk3dOneForEach;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

// Shows the print dialog modally and tells whether the job may print:
// false when it was cancelled, and when the printer was chosen but the
// system has no default printer (after saying so).
bool PrinterReady(AppState& state, Platform& platform, QWidget* parent = nullptr);

// The message shown when the printer was chosen and there is no default printer.
QString NoDefaultPrinterMessage();

class ReportOutput;
// After EndDocument: tells the user when the job failed (the printer could
// not be opened, the job not finished); true when it did.
bool ReportPrintFailure(Platform& platform, const ReportOutput& out);

} // namespace kestrel
