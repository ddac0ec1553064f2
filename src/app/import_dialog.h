#pragma once

#include "app_state.h"
#include "platform.h"
#include "season_import.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kestrel {

// File > Import Season: a games table, the year to take from it and a
// preview of what the import changes in the season file; OK writes it in
// one batch and loads the changed season.
class frmImportSeason : public QDialog {
    Q_OBJECT
public:
    frmImportSeason(AppState& state, Platform& platform, QWidget* parent = nullptr);

public slots:
    void accept() override;

private:
    void Browse();
    // Plans the import again and shows what it would change.
    void UpdatePreview();
    ImportOptions Options() const;

    AppState& state_;
    Platform& platform_;
    ImportPlan plan_;

    QLineEdit* txtFile = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QLineEdit* txtYear = nullptr;
    QCheckBox* chkSpreads = nullptr;
    QCheckBox* chkResults = nullptr;
    QListWidget* lbxPreview = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace kestrel
