/*
 * Imports a games table into the season file named by state_.IniFile, through a dialog that shows
 * the outcome first. Each change of file, year or check box runs UpdatePreview, which plans the
 * import, lists the result and enables OK only for a plan without an error. OK runs accept, which
 * plans again on the current file and gives SaveChanges a function that plans once more; what is
 * saved comes from that last plan, not from the preview. After a save the season in state_ is
 * loaded from the file again.
 */
#include "app/import_dialog.h"

#include "widgets/dialog_helpers.h"
#include "season/loaders.h"
#include "widgets/view_kit.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrel {

namespace {

// A season is named for the year it starts in; its playoffs end in February.
int SeasonYearOf(const QDate& today)
{
    // January 2025 gives 2024 and August 2025 gives 2025; the new season counts from the first of
    // August.
    return today.month() < 8 ? today.year() - 1 : today.year();
}

} // namespace

frmImportSeason::frmImportSeason(AppState& state, Platform& platform, const WindowLinks& links, QWidget* parent)
    : frmImportSeason(state, platform, parent)
{
    // The other constructor has already run and made its preview without this link, so the preview
    // is made again once the link is set.
    openNewSeason_ = links.OpenNewSeason;
    UpdatePreview();
}

frmImportSeason::frmImportSeason(AppState& state, Platform& platform, QWidget* parent)
    : QDialog(parent), state_(state), platform_(platform)
{
    BusyGuard busy(platform_);
    setObjectName(QStringLiteral("frmImportSeason"));
    setWindowTitle(QStringLiteral("Import Season"));

    auto* lblFile = new QLabel(QStringLiteral("Games &table:"), this);
    txtFile = new QLineEdit(this);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    txtFile->setMinimumWidth(320);
    lblFile->setBuddy(txtFile);
    cmdBrowse = NewSideButton(*this, QStringLiteral("&Browse..."), QStringLiteral("cmdBrowse"));
    auto* lblYear = new QLabel(QStringLiteral("&Year:"), this);
    txtYear = new QLineEdit(this);
    txtYear->setObjectName(QStringLiteral("txtYear"));
    txtYear->setValidator(new QIntValidator(0, 9999, txtYear));
    txtYear->setMaxLength(4);
    txtYear->setFixedWidth(fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    lblYear->setBuddy(txtYear);
    chkSpreads = new QCheckBox(QStringLiteral("Import &spreads"), this);
    chkSpreads->setObjectName(QStringLiteral("chkSpreads"));
    chkSpreads->setChecked(true);
    chkResults = new QCheckBox(QStringLiteral("Import &results"), this);
    chkResults->setObjectName(QStringLiteral("chkResults"));
    chkResults->setChecked(true);
    auto* lblPreview = new QLabel(QStringLiteral("What will change:"), this);
    lbxPreview = new QListWidget(this);
    lbxPreview->setObjectName(QStringLiteral("lbxPreview"));
    lbxPreview->setMinimumSize(480, 220);
    lbxPreview->setSelectionMode(QAbstractItemView::NoSelection);
    // Long lines (the summary, a refusal) wrap instead of hiding their ends.
    lbxPreview->setWordWrap(true);
    lbxPreview->setResizeMode(QListView::Adjust);
    lbxPreview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    cmdNewSeason = NewSideButton(*this, QStringLiteral("&New Season..."), QStringLiteral("cmdNewSeason"));
    cmdNewSeason->hide();
    cmdOk = NewOkButton(*this);
    cmdCancel = NewSideButton(*this, QStringLiteral("Cancel"), QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout;
    grid->addWidget(lblFile, 0, 0);
    grid->addWidget(txtFile, 0, 1);
    grid->addWidget(cmdBrowse, 0, 2);
    grid->addWidget(lblYear, 1, 0);
    auto* yearRow = new QHBoxLayout;
    yearRow->addWidget(txtYear);
    yearRow->addSpacing(12);
    yearRow->addWidget(chkSpreads);
    yearRow->addWidget(chkResults);
    yearRow->addStretch();
    grid->addLayout(yearRow, 1, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdNewSeason);
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(lblPreview);
    layout->addWidget(lbxPreview, 1);
    layout->addLayout(buttons);

    // Connected only now that all the controls exist, because UpdatePreview uses the list and the
    // buttons. The check boxes were ticked earlier, so that did not start a preview.
    connect(cmdBrowse, &QPushButton::clicked, this, &frmImportSeason::Browse);
    connect(cmdNewSeason, &QPushButton::clicked, this, &frmImportSeason::NewSeason);
    connect(txtFile, &QLineEdit::textChanged, this, &frmImportSeason::UpdatePreview);
    connect(txtYear, &QLineEdit::textChanged, this, &frmImportSeason::UpdatePreview);
    connect(chkSpreads, &QCheckBox::toggled, this, &frmImportSeason::UpdatePreview);
    connect(chkResults, &QCheckBox::toggled, this, &frmImportSeason::UpdatePreview);
    connect(cmdOk, &QPushButton::clicked, this, &frmImportSeason::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmImportSeason::reject);

    BeginOpening(*this, state_, platform_);
    txtYear->setText(QString::number(SeasonYearOf(platform_.now().date())));
    UpdatePreview();
}

// An empty year reads as 0. UpdatePreview keeps OK disabled until the year has four characters.
ImportOptions frmImportSeason::Options() const
{
    ImportOptions o;
    o.year = txtYear->text().toInt();
    o.spreads = chkSpreads->isChecked();
    o.results = chkResults->isChecked();
    return o;
}

void frmImportSeason::Browse()
{
    // Starts in the folder of the table already entered, or else in that of the season file.
    const QString folder = txtFile->text().isEmpty() ? QFileInfo(state_.IniFile).absolutePath() : QFileInfo(txtFile->text()).absolutePath();
    const QString file = platform_.openFileName(QStringLiteral("Import Season"), folder,
                                                QStringLiteral("Games tables (*.csv);;All files (*)"));
    if (!file.isEmpty())
        txtFile->setText(file); // the preview follows
}

void frmImportSeason::NewSeason()
{
    // The constructor without WindowLinks leaves nothing to open.
    if (!openNewSeason_)
        return;
    // A changed path is the sign that another season was really opened; only then does the title
    // name it.
    const QString before = state_.IniFile;
    openNewSeason_(state_, platform_, this);
    if (state_.IniFile != before)
        setWindowTitle(QStringLiteral("Import Season - ") + SeasonName(state_, platform_));
    // The plan depends on the season file, which may be another one now.
    UpdatePreview();
}

// Starts by clearing the list and the plan and disabling OK, so that every early return leaves
// nothing to import.
void frmImportSeason::UpdatePreview()
{
    cmdNewSeason->setVisible(false);
    lbxPreview->clear();
    plan_ = {};
    cmdOk->setEnabled(false);
    if (txtFile->text().trimmed().isEmpty()) {
        lbxPreview->addItem(QStringLiteral("Choose a games table (.csv) to import."));
        return;
    }
    const ImportOptions options = Options();
    // This runs on each keystroke, so a year still being typed, such as "199", stops here before
    // the table is planned.
    if (txtYear->text().size() != 4) {
        lbxPreview->addItem(QStringLiteral("Type the year to import."));
        return;
    }
    {
        BusyGuard busy(platform_);
        plan_ = PlanImportFromFile(txtFile->text().trimmed(), *CachedIniFile(state_.IniFile), options);
    }
    if (!plan_.error.isEmpty()) {
        // The button is offered only when a modern season would help and there is a link to open
        // one.
        cmdNewSeason->setVisible(plan_.needsModernSeason && openNewSeason_);
        lbxPreview->addItem(QStringLiteral("Cannot import: ") + plan_.error);
        for (const QString& note : plan_.notes)
            lbxPreview->addItem(note);
        return;
    }
    lbxPreview->addItem(QString::number(options.year) + QStringLiteral(": ") + plan_.Summary());
    lbxPreview->addItems(plan_.preview);
    for (const QString& note : plan_.notes)
        lbxPreview->addItem(QStringLiteral("Note: ") + note);
    // OK without changes writes nothing and closes.
    cmdOk->setEnabled(true);
}

// Does not use plan_, which may be out of date. The first plan here settles a refusal or an import
// with nothing to change before SaveChanges is called; the second, in replan, supplies the
// changes. Only QDialog::accept closes the dialog here, so the other returns leave it open with
// the choices as they were.
void frmImportSeason::accept()
{
    // Planned against the file as it is now, in case another program saved since the preview.
    ImportPlan plan;
    {
        BusyGuard busy(platform_);
        plan = PlanImportFromFile(txtFile->text().trimmed(), *CachedIniFile(state_.IniFile), Options());
    }
    if (!plan.error.isEmpty()) {
        // Refreshed before the message, so the list behind it already shows the refusal and, where
        // it applies, the New Season button.
        UpdatePreview();
        platform_.messageBox(QStringLiteral("The season cannot be imported: ") + plan.error, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    if (plan.edits.empty()) {
        QDialog::accept();
        return;
    }
    // Planned once more under the lock, so nothing saved meanwhile is undone.
    const QString table = txtFile->text().trimmed();
    // replan can return only changes, so a refusal found there leaves through this variable,
    // together with an empty list. Both functions capture by reference and must not be called
    // after accept has returned.
    QString refused;
    auto replan = [&](const IniFile& now) {
        const ImportPlan latest = PlanImportFromFile(table, now, Options());
        refused = latest.error;
        return refused.isEmpty() ? ForcedChanges(now, latest.edits) : std::vector<FieldChange>{};
    };
    // Brings state_.season in line with the file, so the program goes on with the imported games
    // and not with the season loaded before.
    auto saved = [&] {
        BusyGuard busy(platform_);
        LoadWholeSeason(state_.season, *CachedIniFile(state_.IniFile), false, platform_);
    };
    if (!SaveChanges(state_, platform_, QStringLiteral("The imported season"), replan, saved))
        return;
    // SaveChanges can succeed with an empty list, so its result alone does not tell that the last
    // plan was refused.
    if (!refused.isEmpty()) {
        platform_.messageBox(QStringLiteral("The season cannot be imported: ") + refused, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    QDialog::accept();
}

} // namespace kestrel
