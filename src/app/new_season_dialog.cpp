/*
 * Builds a dialog that makes a season file by copying one of two templates, chosen by league, to a
 * path the user can edit. The constructor fills in the path from SuggestedFile, and Browse only
 * rewrites that text, so the path is checked in accept alone. The shared state changes only after
 * the copy has succeeded: cancelling, an empty path, a refused replacement or a failed copy leaves
 * the season in use as it was.
 */
#include "app/new_season_dialog.h"

#include "widgets/dialog_helpers.h"
#include "storage/program_files.h"
#include "widgets/view_kit.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kestrel {

namespace {

// A season is named for the year it starts in; its playoffs end in February.
int SeasonYearOf(const QDate& today)
{
    // January to July still count to the season begun the year before: 10 March 2024 gives 2023, 1
    // August 2024 gives 2024.
    return today.month() < 8 ? today.year() - 1 : today.year();
}

} // namespace

frmNewSeason::frmNewSeason(AppState& state, Platform& platform, QWidget* parent, League league)
    : QDialog(parent), state_(state), platform_(platform)
{
    BusyGuard busy(platform_);
    setObjectName(QStringLiteral("frmNewSeason"));
    setWindowTitle(QStringLiteral("New Season"));

    // Both radio buttons are children of this box, which makes them exclusive, so accept needs to
    // ask only one of them.
    auto* fraLeague = new QGroupBox(QStringLiteral("League"), this);
    fraLeague->setObjectName(QStringLiteral("fraLeague"));
    optLeague32 = new QRadioButton(QStringLiteral("&32 teams: 22 weeks, 18 of them the regular season (2002 on)"), fraLeague);
    optLeague32->setObjectName(QStringLiteral("optLeague32"));
    optLeague30 = new QRadioButton(QStringLiteral("3&0 teams: 21 weeks, 17 of them the regular season (the 1995 league)"),
                                   fraLeague);
    optLeague30->setObjectName(QStringLiteral("optLeague30"));
    (league == League::Teams32 ? optLeague32 : optLeague30)->setChecked(true);
    auto* leagueLayout = new QVBoxLayout(fraLeague);
    leagueLayout->addWidget(optLeague32);
    leagueLayout->addWidget(optLeague30);

    auto* lblFile = new QLabel(QStringLiteral("Season &file:"), this);
    txtFile = new QLineEdit(this);
    txtFile->setObjectName(QStringLiteral("txtFile"));
    txtFile->setMinimumWidth(fontMetrics().horizontalAdvance(QString(40, u'n')));
    // The label's Alt+F shortcut moves the focus to the path field through this link.
    lblFile->setBuddy(txtFile);
    cmdBrowse = NewSideButton(*this, QStringLiteral("&Browse..."), QStringLiteral("cmdBrowse"));
    auto* lblNote = new QLabel(QStringLiteral("The new season has no players and no games yet: enter them with the Edit "
                                              "menu, or fill the games with File > Import Season."),
                               this);
    lblNote->setWordWrap(true);
    cmdOk = NewOkButton(*this);
    cmdCancel = NewSideButton(*this, QStringLiteral("Cancel"), QStringLiteral("cmdCancel"));

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(lblFile);
    fileRow->addWidget(txtFile, 1);
    fileRow->addWidget(cmdBrowse);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fraLeague);
    layout->addLayout(fileRow);
    layout->addWidget(lblNote);
    layout->addLayout(buttons);

    connect(cmdBrowse, &QPushButton::clicked, this, &frmNewSeason::Browse);
    connect(cmdOk, &QPushButton::clicked, this, &frmNewSeason::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmNewSeason::reject);

    // The field shows the platform's own separators; accept turns them back before it uses the
    // path.
    txtFile->setText(QDir::toNativeSeparators(SuggestedFile(state_, platform_.now().date())));
    CenterForm(*this);
}

QString frmNewSeason::SuggestedFile(const AppState& state, const QDate& today)
{
    const QFileInfo current(state.DefaultIniFile);
    if (!current.exists())
        return current.absoluteFilePath();
    // The name is not tested for being free. With the default file present on 10 March 2024 this
    // gives KES2023.INI, and if that file exists too, accept asks before replacing it.
    return current.dir().absoluteFilePath(QStringLiteral("KES%1.INI").arg(SeasonYearOf(today)));
}

void frmNewSeason::Browse()
{
    // Starts in the folder of the path now in the field. An empty result leaves the field
    // untouched.
    const QString file = platform_.saveFileName(QStringLiteral("New Season"), QFileInfo(txtFile->text()).absolutePath(),
                                                QStringLiteral("Season files (*.INI *.ini);;All files (*)"));
    if (!file.isEmpty())
        txtFile->setText(QDir::toNativeSeparators(file));
}

void frmNewSeason::accept()
{
    const QString path = QDir::cleanPath(QDir::fromNativeSeparators(txtFile->text().trimmed()));
    if (txtFile->text().trimmed().isEmpty()) {
        platform_.messageBox(QStringLiteral("Type where the new season file goes."), MsgButtons::Ok, MsgIcon::Exclamation);
        txtFile->setFocus();
        return;
    }
    // A relative name is resolved against the process's working directory, so IniFile always
    // receives an absolute path.
    const QString file = QFileInfo(path).absoluteFilePath();
    bool replace = false;
    if (QFileInfo(file).isFile()) {
        const MsgAnswer a = platform_.messageBox(
            QStringLiteral("The file ") + QDir::toNativeSeparators(file) + QStringLiteral(" already holds a season.")
                + QLatin1String(CRLF) + QLatin1String(CRLF)
                + QStringLiteral("Replace it with the new, empty season? A copy of the old one is kept with the backups."),
            MsgButtons::YesNo, MsgIcon::Question);
        // Any answer but Yes goes back to the open dialog with the typed path intact.
        if (a != MsgAnswer::Yes)
            return;
        replace = true;
    }
    const QString from = optLeague32->isChecked() ? DefaultSeasonTemplate32(state_.ProgramDir)
                                                  : DefaultSeasonTemplate(state_.ProgramDir);
    // Declared outside the block so that the busy pointer has ended before an error is shown.
    // After an error the dialog stays open for another path.
    QString error;
    {
        BusyGuard busy(platform_);
        error = CopySeasonFile(from, file, replace);
    }
    if (!error.isEmpty()) {
        platform_.messageBox(error, MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    // A new season in the folder of the default file keeps that default; one in another folder
    // moves the default to what CurrentSeasonFileFor gives for it. SuggestedFile builds on this
    // value the next time.
    state_.DefaultIniFile = QFileInfo(file).dir() == QFileInfo(state_.DefaultIniFile).dir() ? state_.DefaultIniFile
                                                                                            : CurrentSeasonFileFor(file);
    state_.IniFile = file;
    // The base class call closes the dialog; an unqualified accept() would call this override
    // again.
    QDialog::accept();
}

} // namespace kestrel
