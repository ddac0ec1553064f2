/*
 * Gives windows their accessible names, their F1 page and a remembered size and place, and keeps
 * the list of recent seasons. SetUpWindow is the entry point: it names the entry controls on each
 * call and hands the window to RememberGeometry once, which restores the saved geometry and leaves
 * a GeometryKeeper filter to save it again. F1 takes another path: a HelpKey filter on the
 * application asks HelpPageFor, which climbs from the window through its parents. Geometry and
 * recent seasons share one INI file, named through SetWindowMemoryFile, and while that name is
 * empty nothing is read or written.
 */
#include "widgets/window_setup.h"

#include "widgets/platform.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHash>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QSettings>
#include <QStyle>
#include <QWidget>

#include <functional>
#include <memory>

namespace kestrel {

namespace {

// Dynamic property on the window itself, so the mark that it has been set up goes away with the
// window.
constexpr const char* SetUpProperty = "kestrelSetUp";
constexpr const char* HelpPageProperty = "kestrelHelpPage";
constexpr const char* RecentKey = "RecentSeasons/files";

QString& MemoryFile()
{
    // Empty until SetWindowMemoryFile is called; each reader and writer below takes empty as
    // "remember nothing".
    static QString file;
    return file;
}

// Window places and recent seasons are a convenience: a file that cannot be
// written is told once on stderr, not at every window that closes.
void CheckWritten(QSettings& settings)
{
    // One flag for the whole process: after the first failure later ones stay silent, even when
    // the memory file has been changed in between.
    static bool told = false;
    // setValue only changes the copy in memory. Without sync the status would not yet tell whether
    // the file could be written.
    settings.sync();
    if (settings.status() == QSettings::NoError || told)
        return;
    told = true;
    qWarning("kestrel: window places and recent seasons cannot be kept in %s", qPrintable(settings.fileName()));
}

// Turns a caption into plain words: "&Week:" becomes "Week", and "Wins && &Losses:" becomes "Wins
// & Losses".
QString Caption(QString text)
{
    // "&&" is a literal ampersand; a single one marks the mnemonic.
    text.replace(QLatin1String("&&"), QString(QChar(0xE000)));
    // The literal ampersands are parked as a private-use character by now, so this removes
    // mnemonic marks alone; the next step brings the parked ones back.
    text.remove(u'&');
    text.replace(QChar(0xE000), u'&');
    text = text.trimmed();
    if (text.endsWith(u':'))
        text.chop(1);
    // Trimmed a second time because chopping the colon can bare a space: "Week :" leaves "Week ".
    return text.trimmed();
}

// The label placed just before control in the layout that holds it.
QString LabelBeside(const QWidget& control)
{
    // Widgets in nested layouts still have the widget that owns the outermost layout as their
    // parent, so the search starts at that layout and works inwards.
    const QWidget* parent = control.parentWidget();
    if (!parent)
        return {};
    // A std::function rather than a plain lambda, because the search calls itself for nested
    // layouts.
    std::function<QString(QLayout*)> search = [&](QLayout* layout) -> QString {
        if (!layout)
            return {};
        // indexOf looks at this layout's own items only; a control in an inner layout gives -1
        // here and is found by the recursion below.
        const int at = layout->indexOf(&control);
        if (at >= 0) {
            if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
                int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
                grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
                // Walks left along the control's first row to the nearest label with text, past
                // empty cells and other controls. With a label in column 0 and edits in columns 1
                // and 2, both edits get that label.
                for (int c = column - 1; c >= 0; --c)
                    if (QLayoutItem* item = grid->itemAtPosition(row, c))
                        if (auto* label = qobject_cast<QLabel*>(item->widget()); label && !label->text().isEmpty())
                            return Caption(label->text());
                return {};
            }
            // In other layouts order stands for position: the nearest earlier label counts, also
            // when other controls lie between. Spacers and inner layouts have no widget and are
            // passed over.
            for (int i = at - 1; i >= 0; --i)
                if (auto* label = qobject_cast<QLabel*>(layout->itemAt(i)->widget()); label && !label->text().isEmpty())
                    return Caption(label->text());
            return {};
        }
        for (int i = 0; i < layout->count(); ++i)
            if (QLayout* inner = layout->itemAt(i)->layout())
                if (QString found = search(inner); !found.isEmpty())
                    return found;
        return {};
    };
    return search(parent->layout());
}

// Takes the innermost titled group box around the control. The climb stops at the window, so a
// frame in a parent window is not used.
QString FrameCaption(const QWidget& control)
{
    for (const QWidget* w = control.parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (auto* frame = qobject_cast<const QGroupBox*>(w); frame && !frame->title().isEmpty())
            return Caption(frame->title());
    return {};
}

// The words of a control's object name without its kind prefix:
// "txtPoints_3" is "Points 3", "chk3DOvertime_2" "Overtime 2".
QString NameFromObjectName(const QString& objectName)
{
    // For "chk3DOvertime_2" the prefix loop stops at the digit, leaving "3DOvertime_2"; then "3D"
    // goes and the underscore turns into a space. A name all in lower case is taken for prefix
    // entirely and gives an empty string.
    QString name = objectName;
    qsizetype start = 0;
    while (start < name.size() && name[start].isLower())
        ++start;
    name = name.mid(start);
    if (name.startsWith(QLatin1String("3D")))
        name = name.mid(2);
    QString words;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c == u'_') {
            words += u' ';
            continue;
        }
        // A space goes only between a small letter and a capital: "txtLastWeek" gives "Last Week",
        // while a run of capitals stays together.
        if (i > 0 && c.isUpper() && name[i - 1].isLower())
            words += u' ';
        words += c;
    }
    return words.simplified();
}

bool IsEntryControl(const QWidget& w)
{
    // The line edit inside a spin box or combo box is named through its owner.
    if (qobject_cast<const QLineEdit*>(&w))
        return !qobject_cast<const QAbstractSpinBox*>(w.parentWidget()) && !qobject_cast<const QComboBox*>(w.parentWidget());
    return qobject_cast<const QComboBox*>(&w) || qobject_cast<const QCheckBox*>(&w)
        || qobject_cast<const QAbstractSpinBox*>(&w);
}

// Saves the window's geometry each time it is hidden or closed. It is a child of the window, so it
// lives exactly as long as the window needs it.
class GeometryKeeper final : public QObject {
public:
    GeometryKeeper(QWidget& window, QString key) : QObject(&window), window_(&window), key_(std::move(key)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // isWindow is asked at the time of the event, so a widget embedded in another one does not
        // store its place as if it were a window.
        if (watched == window_ && (event->type() == QEvent::Hide || event->type() == QEvent::Close)
            && !WindowMemoryFile().isEmpty() && window_->isWindow()) {
            // The file name is looked up at each event, not kept: clearing or changing the memory
            // file also takes effect for windows already open.
            QSettings settings(WindowMemoryFile(), QSettings::IniFormat);
            settings.setValue(key_, window_->saveGeometry());
            CheckWritten(settings);
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    QString key_;
};

// Application-wide filter for a bare F1; with Shift, Ctrl or Alt held the key passes on to the
// program.
class HelpKey final : public QObject {
public:
    explicit HelpKey(Platform& platform) : QObject(qApp), platform_(platform) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1
            || static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier)
            return false;
        // An application filter sees the key at the native QWindow before the widget. Letting
        // non-widgets through means the page is opened once, at the widget.
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        // A message box in front has no page of its own: the window under it has.
        platform_.openHelpPage(HelpPageFor(widget->window()));
        return true;
    }

private:
    // Held by reference: the platform must live until another InstallHelpKey call replaces this
    // filter.
    Platform& platform_;
};

} // namespace

// Fills in missing names only, so a name set by hand stays and calling it again after controls
// were added is harmless.
void NameEntryControls(QWidget& window)
{
    // Collected first because the link runs from label to control. If two labels share a buddy,
    // the later one found wins.
    QHash<const QWidget*, QString> buddies;
    for (const QLabel* label : window.findChildren<QLabel*>())
        if (label->buddy() && !label->text().isEmpty())
            buddies.insert(label->buddy(), Caption(label->text()));
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!IsEntryControl(*w) || !w->accessibleName().isEmpty())
            continue;
        QString name = buddies.value(w);
        if (name.isEmpty())
            if (auto* box = qobject_cast<QCheckBox*>(w))
                name = Caption(box->text());
        if (name.isEmpty())
            name = LabelBeside(*w);
        if (name.isEmpty())
            name = FrameCaption(*w);
        if (name.isEmpty())
            name = w->toolTip();
        if (name.isEmpty())
            if (auto* edit = qobject_cast<QLineEdit*>(w))
                name = edit->placeholderText();
        // Rows of games built without labels of their own.
        if (name.isEmpty())
            name = NameFromObjectName(w->objectName());
        // A control for which every source is empty stays unnamed and is tried again at the next
        // call.
        if (!name.isEmpty())
            w->setAccessibleName(name);
    }
}

void SetHelpPage(QWidget& window, const QString& page)
{
    // A page set here wins over the table in GuidePageOf, since HelpPageFor asks for the property
    // first.
    window.setProperty(HelpPageProperty, page);
}

namespace {

// Each window's part of the guide, by the window's object name.
QString GuidePageOf(const QString& window)
{
    // Keyed by exact object name: renaming a window without its entry here sends F1 to its
    // parent's page or the index. Unknown names give an empty string.
    static const QHash<QString, QString> pages{
        {QStringLiteral("frmKestrel"), QStringLiteral("menus.html")},
        {QStringLiteral("frmWelcome"), QStringLiteral("getting-started.html")},
        {QStringLiteral("frmNewSeason"), QStringLiteral("new-season.html")},
        {QStringLiteral("frmImportSeason"), QStringLiteral("import-season.html")},
        {QStringLiteral("frmOpenSeason"), QStringLiteral("seasons.html#seasons")},
        {QStringLiteral("frmOptions"), QStringLiteral("seasons.html#options")},
        {QStringLiteral("frmSchedule"), QStringLiteral("entering.html#schedule")},
        {QStringLiteral("frmSpread"), QStringLiteral("entering.html#spread")},
        {QStringLiteral("frmResults"), QStringLiteral("entering.html#results")},
        {QStringLiteral("frmPicks"), QStringLiteral("entering.html#picks")},
        {QStringLiteral("frmPlayers"), QStringLiteral("entering.html#players")},
        {QStringLiteral("frmTeamNames"), QStringLiteral("entering.html#teams")},
        {QStringLiteral("frmStandings"), QStringLiteral("pool-views.html#standings")},
        {QStringLiteral("frmStillAlive"), QStringLiteral("pool-views.html#still-alive")},
        {QStringLiteral("frmPickSummary"), QStringLiteral("pool-views.html#summary")},
        {QStringLiteral("frmViewResults"), QStringLiteral("pool-views.html#net")},
        {QStringLiteral("frmTables"), QStringLiteral("league.html#tables")},
        {QStringLiteral("frmStats"), QStringLiteral("league.html#stats")},
        {QStringLiteral("frmTeamStats"), QStringLiteral("league.html#team")},
        {QStringLiteral("frmPrintPanel"), QStringLiteral("printing.html")},
        {QStringLiteral("frmPickPage"), QStringLiteral("pick-page.html#start")},
        {QStringLiteral("frmPlayerLinks"), QStringLiteral("pick-page.html#links")},
        {QStringLiteral("frmHelp"), QStringLiteral("using-help.html")},
    };
    return pages.value(window);
}

} // namespace

QString HelpPageFor(const QWidget* widget)
{
    // A message box over frmPicks has neither a property nor an entry in the table, so the climb
    // goes on to its parent and ends at "entering.html#picks". A null widget goes straight to the
    // index.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const QVariant page = w->property(HelpPageProperty); page.isValid() && !page.toString().isEmpty())
            return page.toString();
        if (w->isWindow())
            if (QString page = GuidePageOf(w->objectName()); !page.isEmpty())
                return page;
    }
    return QStringLiteral("index.html");
}

void InstallHelpKey(Platform& platform)
{
    // One key for the run; a later platform takes the place of the earlier.
    static QPointer<HelpKey> installed;
    // Deleting the old filter also takes it off the application; with two installed the first
    // would still use the earlier platform. The QPointer is null if the application has already
    // deleted its child.
    delete installed;
    installed = new HelpKey(platform);
    qApp->installEventFilter(installed);
}

void SetWindowMemoryFile(const QString& file)
{
    MemoryFile() = file;
}

QString WindowMemoryFile()
{
    return MemoryFile();
}

void RememberGeometry(QWidget& window)
{
    constexpr const char* Kept = "kestrelGeometryKept";
    // Without an object name there is no key to store under. The property keeps a second call from
    // adding a second keeper.
    if (window.objectName().isEmpty() || window.property(Kept).toBool())
        return;
    window.setProperty(Kept, true);
    // Windows with the same object name share one entry; the one hidden last decides where the
    // next one opens.
    const QString key = QStringLiteral("Windows/") + window.objectName();
    if (!WindowMemoryFile().isEmpty()) {
        QSettings settings(WindowMemoryFile(), QSettings::IniFormat);
        const QByteArray saved = settings.value(key).toByteArray();
        if (!saved.isEmpty())
            window.restoreGeometry(saved);
    }
    // Installed even when no memory file is set, so a file named later is used from the next hide
    // on.
    window.installEventFilter(new GeometryKeeper(window, key));
}

QSize RoomOnScreen(const QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    // Without a screen there is no limit to give, so callers get the largest size a widget can
    // have.
    if (!screen)
        return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    // The frame is not known before the window is shown.
    const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * window.fontMetrics().height();
    // With a title bar of 24 and a font height of 16, 56 pixels go off the height: a work area of
    // 1920 x 1040 leaves 1904 x 984.
    return screen->availableGeometry().size() - QSize(16, titleBar);
}

void SetUpWindow(QWidget& window)
{
    // Stands before the check on purpose: controls added since the last call get their names too,
    // while geometry is restored only once.
    NameEntryControls(window);
    if (window.property(SetUpProperty).toBool())
        return;
    window.setProperty(SetUpProperty, true);
    RememberGeometry(window);
}

QStringList RecentSeasons()
{
    if (WindowMemoryFile().isEmpty())
        return {};
    QSettings settings(WindowMemoryFile(), QSettings::IniFormat);
    // Cut on reading as well as on writing, so a longer list in the file never reaches the
    // callers.
    return settings.value(QLatin1String(RecentKey)).toStringList().mid(0, RecentSeasonsKept);
}

namespace {

void StoreRecent(const QStringList& files)
{
    if (WindowMemoryFile().isEmpty())
        return;
    QSettings settings(WindowMemoryFile(), QSettings::IniFormat);
    settings.setValue(QLatin1String(RecentKey), files.mid(0, RecentSeasonsKept));
    CheckWritten(settings);
}

} // namespace

void AddRecentSeason(const QString& file)
{
    // Stored as an absolute path, so one file named relatively and in full is listed once and
    // still found from another working directory.
    const QString path = QFileInfo(file).absoluteFilePath();
    QStringList files = RecentSeasons();
    // Removing before prepending moves a known season to the front: adding C to A, B, C gives C,
    // A, B. With six listed, a new one pushes the oldest out in StoreRecent.
    files.removeAll(path);
    files.prepend(path);
    StoreRecent(files);
}

void RemoveRecentSeason(const QString& file)
{
    QStringList files = RecentSeasons();
    // Works on the path text alone, so a season whose file has gone can still be taken off.
    files.removeAll(QFileInfo(file).absoluteFilePath());
    StoreRecent(files);
}

} // namespace kestrel
