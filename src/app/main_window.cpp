#include "main_window.h"

#include "about_box.h"
#include "constants.h"
#include "dialog_helpers.h"
#include "helmet.h"
#include "ini_file.h"
#include "loaders.h"
#include "season_files.h"
#include "season_keys.h"
#include "settings_access.h"
#include "teams.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace kestrel {

CommandContext::CommandContext(AppState& s, Platform& p, frmKestrel& w)
    : state(s), platform(p), mainWindow(w)
{
    platform.busy();
}

CommandContext::~CommandContext()
{
    Ready();
}

QWidget* CommandContext::parent() const
{
    return &mainWindow;
}

const WindowLinks& CommandContext::links() const
{
    return mainWindow.Links();
}

void CommandContext::Ready()
{
    if (busy_) {
        busy_ = false;
        platform.idle();
    }
}

namespace {

void LetInterfaceRepaint()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

frmKestrel::frmKestrel(AppState& state, Platform& platform, QWidget* parent)
    : QMainWindow(parent), state_(state), platform_(platform)
{
    setObjectName(QStringLiteral("frmKestrel"));
    setWindowTitle(QString::fromLatin1(ApplicationName));
    setWindowIcon(QIcon(HelmetPixmap(EmblemColours(), 2.0)));
    BuildMenus();
    BuildHelmets();
    resize(720, 470);
}

void frmKestrel::AddCommand(QMenu* menu, MenuCommand command, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setEnabled(false); // until a window is hooked to it
    connect(action, &QAction::triggered, this, [this, command] { RunCommand(command); });
    actions_[command] = action;
}

void frmKestrel::BuildMenus()
{
    QMenuBar* bar = menuBar();
    auto addMenu = [&](const char* name, const QString& caption) {
        QMenu* menu = bar->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name));
        return menu;
    };

    QMenu* file = addMenu("mnuFile", QStringLiteral("&File"));
    AddCommand(file, MenuCommand::FileOpen, "mnuFileOpen", QStringLiteral("&Open Season..."));
    file->addSeparator();
    AddCommand(file, MenuCommand::FilePrint, "mnuFilePrint", QStringLiteral("&Print Pick Sheets..."));
    file->addSeparator();
    mnuFileExit_ = file->addAction(QStringLiteral("E&xit"));
    mnuFileExit_->setObjectName(QStringLiteral("mnuFileExit"));
    connect(mnuFileExit_, &QAction::triggered, this, &QWidget::close);

    QMenu* edit = addMenu("mnuEdit", QStringLiteral("&Edit"));
    AddCommand(edit, MenuCommand::EditPicks, "mnuEditPicks", QStringLiteral("&Picks..."));
    AddCommand(edit, MenuCommand::EditResults, "mnuEditResults", QStringLiteral("&Results..."));
    edit->addSeparator();
    AddCommand(edit, MenuCommand::EditSchedule, "mnuEditSchedule", QStringLiteral("&NFL Schedule..."));
    AddCommand(edit, MenuCommand::EditSpread, "mnuEditSpread", QStringLiteral("Point &Spread..."));
    edit->addSeparator();
    AddCommand(edit, MenuCommand::EditPlayerlist, "mnuEditPlayerlist", QStringLiteral("Player &List..."));
    edit->addSeparator();
    AddCommand(edit, MenuCommand::EditTeamdetails, "mnuEditTeamdetails", QStringLiteral("&Team Details..."));

    QMenu* view = addMenu("mnuView", QStringLiteral("&View"));
    AddCommand(view, MenuCommand::ViewPickSummary, "mnuViewPickSummary", QStringLiteral("&Pick Summary..."));
    AddCommand(view, MenuCommand::ViewPoolStandings, "mnuViewPoolStandings", QStringLiteral("P&ool Standings..."));
    view->addSeparator();
    AddCommand(view, MenuCommand::ViewNetResults, "mnuViewNetResults", QStringLiteral("Net &Results..."));
    AddCommand(view, MenuCommand::ViewTables, "mnuViewTables", QStringLiteral("NFL &Tables..."));
    view->addSeparator();
    AddCommand(view, MenuCommand::ViewNFLStats, "mnuViewNFLStats", QStringLiteral("&League Statistics..."));
    AddCommand(view, MenuCommand::ViewTeamStats, "mnuViewTeamStats", QStringLiteral("Team &Statistics..."));

    QMenu* tools = addMenu("mnuTools", QStringLiteral("&Tools"));
    AddCommand(tools, MenuCommand::ToolsOptions, "mnuToolsOptions", QStringLiteral("&Options..."));

    QMenu* help = addMenu("mnuHelp", QStringLiteral("&Help"));
    auto addHelp = [&](const char* name, const QString& caption, HelpTopic topic) {
        QAction* action = help->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, topic] { platform_.openHelp(topic); });
    };
    addHelp("mnuHelpContents", QStringLiteral("&Contents"), HelpTopic::Contents);
    addHelp("mnuHelpSearch", QStringLiteral("&Search..."), HelpTopic::Search);
    help->addSeparator();
    addHelp("mnuHelpHow", QStringLiteral("&How to Use Help"), HelpTopic::HowToUse);
    help->addSeparator();
    QAction* about = help->addAction(QStringLiteral("&About..."));
    about->setObjectName(QStringLiteral("mnuHelpAbout"));
    connect(about, &QAction::triggered, this, &frmKestrel::ShowAbout);
}

void frmKestrel::BuildHelmets()
{
    helmetArea_ = new QWidget(this);
    helmetArea_->setObjectName(QStringLiteral("helmetArea"));
    setCentralWidget(helmetArea_);
    helmetArea_->installEventFilter(this);
    // Wide enough for the longest location an edit allows (13 characters).
    const int labelWidth = fontMetrics().horizontalAdvance(QString(13, u'n')) + 10;
    const int labelHeight = fontMetrics().height() + 4;
    for (int t = 1; t <= LastTeam; ++t) {
        auto* img = new HelmetView(helmetArea_);
        img->setObjectName(QStringLiteral("imgHelmet_%1").arg(t));
        img->setPicture(t);
        img->setCursor(Qt::PointingHandCursor);
        img->installEventFilter(this);
        auto* lbl = new QLabel(helmetArea_);
        lbl->setObjectName(QStringLiteral("lblHelmet_%1").arg(t));
        lbl->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        lbl->setFixedSize(labelWidth, labelHeight);
        lbl->installEventFilter(this);
        img->hide();
        lbl->hide();
        imgHelmet_[static_cast<std::size_t>(t)] = img;
        lblHelmet_[static_cast<std::size_t>(t)] = lbl;
    }
}

void frmKestrel::Startup(const QString& seasonDir, const QString& programDir, frmAbout* splash)
{
    BusyGuard busy(platform_);
    CenterForm(*this);

    const SeasonLocation location = FindSeasonFiles(seasonDir, programDir);
    state_.DefaultIniFile = location.DefaultIniFile;
    state_.HelpFile = location.HelpFile;
    if (!location.exists)
        platform_.messageBox(MissingIniMessage(state_.DefaultIniFile), MsgButtons::Ok, MsgIcon::Exclamation);
    state_.IniFile = state_.DefaultIniFile;

    {
        const auto doc = CachedIniFile(state_.IniFile);
        LoadSettings(state_.season, *doc, true);
        state_.CurrentWeek = CapCurrentWeek(
            ReadIniInt(*doc, QStringLiteral("GENERAL"), QStringLiteral("CurrentWeek"), 1), state_.season.MaxWeeks);
    }

    ProgressFn progress;
    if (splash)
        progress = [splash](const QString& text) { splash->ShowProgress(text); };
    LoadSeason(progress);

    UpdateCaption();
    if (splash)
        splash->close();
    show();
    ArrangeHelmets();
    repaint();
}

void frmKestrel::LoadSeason(const ProgressFn& progress)
{
    const auto doc = CachedIniFile(state_.IniFile);
    const YieldFn yield = LetInterfaceRepaint;
    auto step = [&](const char* text) {
        if (progress)
            progress(QString::fromLatin1(text));
        LetInterfaceRepaint();
    };
    Season& season = state_.season;

    step("Loading Teams...");
    LoadTeams(season, *doc, platform_);
    ShowTeams();
    step("Loading Schedule...");
    LoadSchedule(season, *doc, yield);
    step("Loading Spread...");
    LoadSpread(season, *doc, yield);
    step("Loading Picks...");
    LoadPicks(season, *doc, yield);
    step("Loading Results...");
    LoadResults(season, *doc, yield);
}

void frmKestrel::ShowTeams()
{
    const Season& season = state_.season;
    for (int t = 1; t <= LastTeam; ++t) {
        const auto i = static_cast<std::size_t>(t);
        lblHelmet_[i]->setText(season.TeamLocation[i]);
        // Always from the base picture, so a season opened after one that
        // showed an alternative does not inherit it.
        imgHelmet_[i]->setPicture(HelmetPictureFor(season, t));
        if (!IsTeamInUse(season.TeamLocation[i])) {
            imgHelmet_[i]->hide();
            lblHelmet_[i]->hide();
        }
    }
}

void frmKestrel::ArrangeHelmets()
{
    if (isMinimized())
        return;
    for (int t = 1; t <= LastTeam; ++t) {
        imgHelmet_[static_cast<std::size_t>(t)]->hide();
        lblHelmet_[static_cast<std::size_t>(t)]->hide();
    }

    const Season& season = state_.season;
    const QLabel* lastLabel = lblHelmet_[LastTeam];
    const HelmetView* lastHelmet = imgHelmet_[LastTeam];
    const int columnWidth = std::max(helmetArea_->width() / DivisionCount, lastLabel->width());
    const int rowHeight = std::max(helmetArea_->height() / PositionCount, lastHelmet->height() + lastLabel->height());

    auto inUse = [&](int team) {
        return team >= 1 && team <= LastTeam && IsTeamInUse(season.TeamLocation[static_cast<std::size_t>(team)]);
    };
    auto caption = [&](int team) -> const QString& { return season.TeamLocation[static_cast<std::size_t>(team)]; };

    for (int d = FirstDivision; d <= LastDivision; ++d) {
        std::array<int, PositionCount> order = season.DivisionSlots[static_cast<std::size_t>(d)];
        // Exchange sort by location; empty places and teams not in use sink
        // to the bottom, so the column's gaps come after its teams.
        for (int i = 0; i < PositionCount - 1; ++i)
            for (int j = PositionCount - 1; j > i; --j) {
                const int here = order[static_cast<std::size_t>(j)];
                const int above = order[static_cast<std::size_t>(j - 1)];
                if (inUse(here) && (!inUse(above) || caption(here) < caption(above)))
                    std::swap(order[static_cast<std::size_t>(j)], order[static_cast<std::size_t>(j - 1)]);
            }

        for (int n = 0; n < PositionCount; ++n) {
            const int team = order[static_cast<std::size_t>(n)];
            if (!inUse(team))
                continue;
            HelmetView* img = imgHelmet_[static_cast<std::size_t>(team)];
            QLabel* lbl = lblHelmet_[static_cast<std::size_t>(team)];
            const int left = (d - FirstDivision) * columnWidth;
            const int top = n * rowHeight + (rowHeight - img->height() - lbl->height()) / 2;
            img->move(left + (columnWidth - img->width()) / 2, top);
            lbl->move(left + (columnWidth - lbl->width()) / 2, top + img->height());
            img->show();
            lbl->show();
        }
    }
}

void frmKestrel::ReloadSeason()
{
    BusyGuard busy(platform_);
    setWindowTitle(QString::fromLatin1(ApplicationName));
    EnableMenus(false);
    {
        const auto doc = CachedIniFile(state_.IniFile);
        LoadSettings(state_.season, *doc, false);
        const int week = state_.IsCurrentSeason()
                             ? ReadIniInt(*doc, QStringLiteral("GENERAL"), QStringLiteral("CurrentWeek"), 1)
                             : state_.season.LastRegularWeek;
        state_.CurrentWeek = CapCurrentWeek(week, state_.season.MaxWeeks);
    }
    LoadSeason();
    ArrangeHelmets();
    UpdateCaption();
    EnableMenus(true);
}

void frmKestrel::UpdateCaption()
{
    setWindowTitle(QString::fromLatin1(ApplicationName) + QStringLiteral(" - ") + SeasonName(state_, platform_));
}

void frmKestrel::EnableMenus(bool flag)
{
    menusEnabled_ = flag;
    mnuFileExit_->setEnabled(flag);
    for (const auto& [command, action] : actions_)
        action->setEnabled(flag && HasOpener(command));
}

void frmKestrel::SetOpener(MenuCommand command, Opener opener)
{
    openers_[command] = std::move(opener);
    actions_.at(command)->setEnabled(menusEnabled_ && HasOpener(command));
}

bool frmKestrel::HasOpener(MenuCommand command) const
{
    const auto it = openers_.find(command);
    return it != openers_.end() && it->second;
}

QAction* frmKestrel::MenuAction(MenuCommand command) const
{
    return actions_.at(command);
}

bool frmKestrel::AnyPlayerNamed() const
{
    const std::vector<QString> names = ReadPlayerNames(state_.IniFile, state_.season.MaxPlayers);
    return std::any_of(names.begin(), names.end(), [](const QString& n) { return !n.isEmpty(); });
}

void frmKestrel::RunCommand(MenuCommand command)
{
    const QString iniFileBefore = state_.IniFile;
    {
        CommandContext context(state_, platform_, *this);
        if (command == MenuCommand::EditPicks && !AnyPlayerNamed()) {
            platform_.messageBox(QStringLiteral("There are not enough players set up to use the Pool.")
                                     + QString::fromLatin1(CRLF) + QString::fromLatin1(CRLF)
                                     + QStringLiteral("You need at least ") + QString::number(1)
                                     + QStringLiteral(" before you can make any Picks."),
                                 MsgButtons::Ok, MsgIcon::Stop);
            return;
        }
        const auto it = openers_.find(command);
        if (it == openers_.end() || !it->second)
            return;
        // A copy: the opener may replace itself while it runs.
        const Opener opener = it->second;
        opener(context);
    }
    AfterCommand(iniFileBefore);
}

void frmKestrel::AfterCommand(const QString& iniFileBefore)
{
    if (state_.IniFile != iniFileBefore) {
        ReloadSeason();
        return;
    }
    // Team details may have renamed or dropped teams.
    ShowTeams();
    ArrangeHelmets();
}

void frmKestrel::ShowAbout()
{
    frmAbout about(frmAbout::Mode::About, this);
    about.exec();
}

int frmKestrel::HelmetPictureShown(int team) const
{
    if (team < 1 || team > LastTeam)
        return 0;
    return imgHelmet_[static_cast<std::size_t>(team)]->picture();
}

void frmKestrel::closeEvent(QCloseEvent* event)
{
    // Only the current season remembers its week, and only in a file that is there.
    if (state_.IsCurrentSeason() && QFileInfo::exists(state_.DefaultIniFile))
        (void)WriteIniInt(QStringLiteral("GENERAL"), QStringLiteral("CurrentWeek"), state_.CurrentWeek,
                          state_.DefaultIniFile);
    event->accept();
}

void frmKestrel::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && !isMinimized())
        ArrangeHelmets();
}

bool frmKestrel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == helmetArea_ && event->type() == QEvent::Resize)
        ArrangeHelmets();
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int t = 1; t <= LastTeam; ++t) {
            const auto i = static_cast<std::size_t>(t);
            if (watched == imgHelmet_[i] || watched == lblHelmet_[i]) {
                state_.SelectedTeam = t;
                RunCommand(MenuCommand::ViewTeamStats);
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace kestrel
