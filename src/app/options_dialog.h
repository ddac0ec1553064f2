/*
 * Declares the dialog that edits a season's pool rules and compares its controls with a baseline
 * to find what to save.
 */
#pragma once

#include "season/app_state.h"
#include "season/option_values.h"
#include "widgets/platform.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kestrel {

// The Options dialog: the pool rules of the season in use. OK writes the
// rules that were changed in one save; when that fails the dialog stays open.
class frmOptions : public QDialog {
    Q_OBJECT
public:
    frmOptions(AppState& state, Platform& platform, QWidget* parent = nullptr);

public slots:
    void accept() override;
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void ShowValues();
    OptionValues Edited() const;
    bool OptionsChanged() const;
    bool Save();

    // Held by reference, so the state and the platform must outlive the dialog.
    AppState& state_;
    Platform& platform_;
    // The baseline: the values read at opening, replaced by the edited ones after a save.
    OptionValues opened_;

    // The widgets belong to their Qt parents and are not deleted here; the pointers are null until
    // BuildControls() runs.
    QGroupBox* fra3dPoolSort = nullptr;
    // A button's index is the stored number of its option, here 0 to 3.
    std::array<QRadioButton*, 4> opt3dPoolSort{};
    QLabel* lblMinGames = nullptr;
    QLineEdit* txtMinGames = nullptr;
    QLabel* lblMinWeeks = nullptr;
    QLineEdit* txtMinWeeks = nullptr;
    QGroupBox* fra3dTieBreak = nullptr;
    std::array<QRadioButton*, 2> opt3dTieBreak{};
    QCheckBox* chk3dTieBreakBust = nullptr;
    QGroupBox* fra3dSpreadEntry = nullptr;
    std::array<QRadioButton*, 2> opt3dSpreadEntry{};
    QCheckBox* chk3dIgnoreSpread = nullptr;
    QGroupBox* fra3dMiscellaneous = nullptr;
    QCheckBox* chk3dConvertHalves = nullptr;
    QCheckBox* chk3dIncludeTearoff = nullptr;
    QCheckBox* chk3dConfidenceAlways = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace kestrel
