#pragma once

#include "season/app_state.h"
#include "widgets/platform.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kestrel {

// File > New Season: a new season file of either league, from the default
// season that came with the program, where the user chooses. An existing
// file is replaced only when the user says so. The new season becomes the
// season in use (state.IniFile).
class frmNewSeason : public QDialog {
    Q_OBJECT
public:
    enum class League { Teams32, Teams30 };
    frmNewSeason(AppState& state, Platform& platform, QWidget* parent = nullptr, League league = League::Teams32);

    // Where a new season goes unless the user says otherwise: KESTREL.INI of
    // the season folder when there is none yet, else KES<year>.INI beside it.
    static QString SuggestedFile(const AppState& state, const QDate& today);

public slots:
    void accept() override;

private:
    void Browse();

    AppState& state_;
    Platform& platform_;

    QRadioButton* optLeague32 = nullptr;
    QRadioButton* optLeague30 = nullptr;
    QLineEdit* txtFile = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace kestrel
