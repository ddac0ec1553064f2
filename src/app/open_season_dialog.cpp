/*
 * Lets the user pick one of the seasons that ListSeasons finds and makes it the season in use. The
 * list widget and lines_ are filled in the same order, and accept uses the selected row as an
 * index into lines_. Only state_.IniFile is changed here, and only once the chosen file has proved
 * to open; loading it is left to the caller.
 */
#include "app/open_season_dialog.h"

#include "widgets/dialog_helpers.h"
#include "widgets/view_kit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrel {

namespace {

// Comes to 145 pixels.
constexpr int ListWidth = 2175 / 15;

} // namespace

frmOpenSeason::frmOpenSeason(AppState& state, Platform& platform, QWidget* parent)
    : QDialog(parent), state_(state), platform_(platform)
{
    BusyGuard busy(platform_);
    setObjectName(QStringLiteral("frmOpenSeason"));
    setWindowTitle(QStringLiteral("Select a Season"));

    lbxSeason = new QListWidget(this);
    lbxSeason->setObjectName(QStringLiteral("lbxSeason"));
    lbxSeason->setFixedSize(ListWidth, 160);
    cmdOk = NewOkButton(*this);
    cmdCancel = NewSideButton(*this, QStringLiteral("Cancel"), QStringLiteral("cmdCancel"));
    QVBoxLayout* buttons = ButtonColumn({cmdOk, cmdCancel});
    auto* layout = new QGridLayout(this);
    layout->addWidget(lbxSeason, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(cmdOk, &QPushButton::clicked, this, &frmOpenSeason::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOpenSeason::reject);
    connect(lbxSeason, &QListWidget::itemDoubleClicked, this, &frmOpenSeason::accept);

    CenterForm(*this);
    lines_ = ListSeasons(state_.DefaultIniFile);
    // Row n of the widget must stay entry n of lines_, so the list must not be sorted or filtered
    // on its own.
    for (const SeasonLine& line : lines_) {
        auto* item = new QListWidgetItem(line.text, lbxSeason);
        item->setData(Qt::UserRole, line.year);
    }
    // A negative row means the season in use is not listed; no row is then selected here.
    if (const int row = LineOfSeason(lines_, state_.IniFile, state_.DefaultIniFile); row >= 0)
        lbxSeason->setCurrentRow(row);
}

void frmOpenSeason::accept()
{
    // This is -1 without a current row, and the range test comes first so that currentItem() is
    // not used when null. A row can also be current but deselected, hence the isSelected() test.
    const int row = lbxSeason->currentRow();
    // Nothing chosen: the season in use stays.
    if (row < 0 || row >= static_cast<int>(lines_.size()) || !lbxSeason->currentItem()->isSelected()) {
        QDialog::reject();
        return;
    }
    const SeasonLine& line = lines_[static_cast<std::size_t>(row)];
    // A season that cannot be read would leave an empty season behind.
    QFile file(line.file);
    // Opened only to see whether it can be read. On failure the dialog stays open and IniFile
    // keeps its value.
    if (!file.open(QIODevice::ReadOnly)) {
        platform_.messageBox(QStringLiteral("The season file ") + QDir::toNativeSeparators(line.file)
                                 + QStringLiteral(" could not be opened.") + QLatin1String(CRLF) + QLatin1String(CRLF)
                                 + file.errorString(),
                             MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    file.close();
    {
        BusyGuard busy(platform_);
        state_.IniFile = line.file;
        // Hiding and then handling pending events takes the dialog off the screen before exec()
        // returns to the caller.
        hide();
        QApplication::processEvents();
    }
    QDialog::accept();
}

} // namespace kestrel
