#pragma once

#include "season/app_state.h"
#include "widgets/platform.h"
#include "import/season_import.h"
#include "widgets/window_links.h"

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
    // With the main window's links: a table of the 32-team league on a
    // 30-team season offers File > New Season on the spot.
    frmImportSeason(AppState& state, Platform& platform, const WindowLinks& links, QWidget* parent = nullptr);

public slots:
    void accept() override;

private:
    void Browse();
    // Makes a 32-team season with File > New Season and plans the import into it.
    void NewSeason();
    // Plans the import again and shows what it would change.
    void UpdatePreview();
    ImportOptions Options() const;

    AppState& state_;
    Platform& platform_;
    ImportPlan plan_;
    WindowLinks::Link openNewSeason_;

    QLineEdit* txtFile = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdNewSeason = nullptr;
    QLineEdit* txtYear = nullptr;
    QCheckBox* chkSpreads = nullptr;
    QCheckBox* chkResults = nullptr;
    QListWidget* lbxPreview = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace kestrel
