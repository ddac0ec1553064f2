#include "app/player_links_dialog.h"

#include "app/pick_page_dialog.h"
#include "pickpage/pick_secrets.h"
#include "print/pick_sheets.h"
#include "print/report_date.h"
#include "print/report_output.h"
#include "season/constants.h"
#include "widgets/dialog_helpers.h"
#include "widgets/print_panel.h"
#include "widgets/report_job.h"
#include "widgets/window_setup.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrel {

PlayerLinks CurrentPlayerLinks(const AppState& state, const PickPageHost* host, const std::vector<int>& regenerate)
{
    PlayerLinks links;
    const std::vector<QString> names = SeasonPlayerNames(state);
    std::vector<int> players;
    for (int p = FirstPlayer; p < static_cast<int>(names.size()); ++p)
        if (!names[p].isEmpty())
            players.push_back(p);
    const SecretsResult secrets = UpdatePickSecrets(PickSecretsPath(state.IniFile), players, regenerate);
    for (int p : players)
        links.lines.push_back({p, names[p], {}});
    if (!secrets.secrets) {
        links.error = secrets.error;
        links.fileFailed = true;
        return links;
    }
    links.baseUrl = host && host->Running() && host->SeasonPath() == state.IniFile ? host->BaseUrl()
                                                                                     : secrets.secrets->baseUrl;
    if (links.baseUrl.isEmpty()) {
        links.error = QStringLiteral("No pick page has started for this season yet, so the links have no address. "
                                     "Start it once under Tools > Pick Page > Pick Page...; the links stay the same.");
        return links;
    }
    for (PlayerLinkLine& line : links.lines)
        line.link = PlayerLink(links.baseUrl, secrets.secrets->byPlayer.at(line.player));
    return links;
}

bool AddSheetLinks(const AppState& state, Platform& platform, const PickPageHost* host, PickSheetJob& job)
{
    const PlayerLinks links = CurrentPlayerLinks(state, host);
    if (!links.ok()) {
        platform.messageBox(QStringLiteral("The pick sheets cannot carry the players' links.")
                                + QString::fromLatin1(CRLF) + QString::fromLatin1(CRLF) + links.error,
                            MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    job.SheetLinks.clear();
    for (int player : job.SheetPlayers) {
        QString link;
        for (const PlayerLinkLine& line : links.lines)
            if (line.player == player)
                link = line.link;
        job.SheetLinks.push_back(link);
    }
    return true;
}

frmPlayerLinks::frmPlayerLinks(AppState& state, Platform& platform, const PickPageHost* host, QWidget* parent)
    : QDialog(parent), state_(state), platform_(platform), host_(host)
{
    BusyGuard busy(platform_);
    setObjectName(QStringLiteral("frmPlayerLinks"));
    setWindowTitle(QStringLiteral("Player Links"));

    lbxLinks = new QTreeWidget(this);
    lbxLinks->setObjectName(QStringLiteral("lbxLinks"));
    lbxLinks->setHeaderLabels({QStringLiteral("Player"), QStringLiteral("Name"), QStringLiteral("Link")});
    lbxLinks->setRootIsDecorated(false);
    lbxLinks->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lbxLinks->setAllColumnsShowFocus(true);
    lbxLinks->header()->setStretchLastSection(true);
    lblNote = new QLabel(this);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setWordWrap(true);

    cmdCopy = new QPushButton(QStringLiteral("&Copy"), this);
    cmdCopy->setObjectName(QStringLiteral("cmdCopy"));
    cmdCopy->setToolTip(QStringLiteral("The selected players' links, or everyone's, as player, name and link a line"));
    cmdRegenerate = new QPushButton(QStringLiteral("&Regenerate..."), this);
    cmdRegenerate->setObjectName(QStringLiteral("cmdRegenerate"));
    cmdPrint = new QPushButton(QStringLiteral("&Print..."), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    connect(cmdCopy, &QPushButton::clicked, this, &frmPlayerLinks::OnCopy);
    connect(cmdRegenerate, &QPushButton::clicked, this, &frmPlayerLinks::OnRegenerate);
    connect(cmdPrint, &QPushButton::clicked, this, &frmPlayerLinks::OnPrint);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(lbxLinks, &QTreeWidget::itemSelectionChanged, this,
            [this] { cmdRegenerate->setEnabled(lbxLinks->selectedItems().size() == 1 && links_.ok()); });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdCopy);
    buttons->addWidget(cmdRegenerate);
    buttons->addWidget(cmdPrint);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbxLinks, 1);
    layout->addWidget(lblNote);
    layout->addLayout(buttons);
    // The list scrolls on a small or magnified screen; the buttons stay on it.
    const QSize room = RoomOnScreen(*this);
    resize(std::min(fontMetrics().horizontalAdvance(QString(110, u'n')), room.width()),
           std::min(fontMetrics().height() * 24, room.height()));

    Fill();
    BeginOpening(*this, state_, platform_);
    // No address yet is said in the window; a file that cannot be used, at once.
    if (links_.fileFailed)
        platform_.messageBox(links_.error, MsgButtons::Ok, MsgIcon::Exclamation);
}

QString frmPlayerLinks::RegenerateQuestion(int player, const QString& name)
{
    return QStringLiteral("Give %1 (player %2) a new link?").arg(name).arg(player);
}

void frmPlayerLinks::Fill(const std::vector<int>& regenerate)
{
    {
        BusyGuard busy(platform_);
        links_ = CurrentPlayerLinks(state_, host_, regenerate);
    }
    int selected = 0;
    if (const QTreeWidgetItem* item = lbxLinks->currentItem())
        selected = item->data(0, Qt::UserRole).toInt();
    lbxLinks->clear();
    for (const PlayerLinkLine& line : links_.lines) {
        auto* item = new QTreeWidgetItem(lbxLinks, {QString::number(line.player), line.name, line.link});
        item->setData(0, Qt::UserRole, line.player);
        item->setTextAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
        if (line.player == selected) {
            lbxLinks->setCurrentItem(item);
            item->setSelected(true);
        }
    }
    lbxLinks->resizeColumnToContents(0);
    lbxLinks->resizeColumnToContents(1);
    lblNote->setText(links_.error);
    lblNote->setVisible(!links_.ok());
    cmdCopy->setEnabled(links_.ok() && !links_.lines.empty());
    cmdPrint->setEnabled(links_.ok() && !links_.lines.empty());
    cmdRegenerate->setEnabled(links_.ok() && lbxLinks->selectedItems().size() == 1);
}

std::vector<PlayerLinkLine> frmPlayerLinks::ChosenLines() const
{
    if (lbxLinks->selectedItems().isEmpty())
        return links_.lines;
    std::vector<PlayerLinkLine> chosen;
    for (int i = 0; i < lbxLinks->topLevelItemCount(); ++i)
        if (lbxLinks->topLevelItem(i)->isSelected())
            chosen.push_back(links_.lines[static_cast<std::size_t>(i)]);
    return chosen;
}

void frmPlayerLinks::OnCopy()
{
    platform_.setClipboardText(PlayerLinksText(ChosenLines()));
}

void frmPlayerLinks::OnRegenerate()
{
    const QList<QTreeWidgetItem*> items = lbxLinks->selectedItems();
    if (items.size() != 1)
        return;
    const int player = items.first()->data(0, Qt::UserRole).toInt();
    const QString crlf = QString::fromLatin1(CRLF);
    if (platform_.messageBox(RegenerateQuestion(player, items.first()->text(1)) + crlf + crlf
                                 + QStringLiteral("The old link stops working at once."),
                             MsgButtons::YesNoDefaultNo, MsgIcon::Question)
        != MsgAnswer::Yes)
        return;
    Fill({player});
    if (!links_.ok())
        platform_.messageBox(QStringLiteral("No new link was made.") + crlf + crlf + links_.error, MsgButtons::Ok,
                             MsgIcon::Exclamation);
}

void frmPlayerLinks::OnPrint()
{
    state_.PickSheetJob = false;
    std::optional<ReportOutput> out = StartReportJob(state_, platform_, this, PrintJobTitle(QStringLiteral("Player Links")));
    if (!out)
        return;
    BusyGuard busy(platform_);
    PrintPlayerLinks(*out, links_.lines, QStringLiteral("Season ") + SeasonName(state_, platform_),
                     ReportDateLine(platform_.now()));
    ReportPrintFailure(platform_, *out);
}

} // namespace kestrel
