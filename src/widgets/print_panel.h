#pragma once

#include "season/app_state.h"
#include "widgets/platform.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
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
    int ChosenDestination() const;
    // The file of a PDF, HTML or CSV job; false when none was chosen.
    bool ChooseFile(PrintDest dest);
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
    // Printer, Clipboard, PDF file, HTML file, CSV file: in the order of PrintDest.
    static constexpr int DestinationCount = 5;
    QRadioButton* opt3dPrintDest[DestinationCount];
    QComboBox* cboPrinter;
    QPushButton* cmdSetup;
    QCheckBox* chk3dAppend;
    QGroupBox* fraWeek = nullptr;
    WeekPicker* week_ = nullptr;
    QGroupBox* fraComment = nullptr;
    QPlainTextEdit* txtComment = nullptr;
    QGroupBox* fraCopies;
    QListWidget* lbxCopies;
    SpinButton* spnCopies;
    QCheckBox* chk3dOneForEach;
    QCheckBox* chk3dLinks = nullptr; // pick sheets: each player's link as a QR code
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

// Shows the print dialog modally and tells whether the job may print:
// false when it was cancelled, and when the printer was chosen but the
// system has no printer at all (after saying so).
bool PrinterReady(AppState& state, Platform& platform, QWidget* parent = nullptr);

// The message shown when the printer was chosen and there is no printer.
QString NoPrinterMessage();

class ReportOutput;
// After EndDocument: tells the user when the job failed (the printer could
// not be opened, the job not finished); true when it did.
bool ReportPrintFailure(Platform& platform, const ReportOutput& out);

} // namespace kestrel
