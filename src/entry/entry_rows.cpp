/*
 * Lays out dialogs that take entries game by game for a week, and runs their saving and closing.
 * BuildEntryFrame makes the skeleton of week picker, scrolling rows and buttons; AddSlotBoxes
 * fills the rows, and FixEntrySize then fits the dialog to the screen. WeekEntryDialog ties the
 * picker and the buttons to the entries: what is on screen is stored whenever the week is left,
 * and again before a save or a close, so that edits in the visible week are counted.
 */
#include "entry/entry_rows.h"

#include "widgets/dialog_helpers.h"
#include "widgets/week_picker.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrel {

namespace {

// Asks for the whole of its rows, so that the dialog opens as large as they
// need; the dialog is held to the screen afterwards.
class RowsScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        // The frame is added on both sides. Before a widget is set there are no rows to measure,
        // so the base class answers.
        return widget() ? widget()->sizeHint() + QSize(frame, frame) : QScrollArea::sizeHint();
    }
    // A few rows stay in view however small the dialog is made.
    QSize minimumSizeHint() const override
    {
        const int rowHeight = fontMetrics().height() + 6;
        return {QScrollArea::minimumSizeHint().width(), 3 * rowHeight};
    }
};

} // namespace

// Row 0 holds the headings, so games start at row 1 and the last one is set apart by a gap. With
// 16 games, game 15 is in row 15, row 16 is the gap and game 16 is in row 17.
int GridRow(int game, int maxGames)
{
    // The gap takes row maxGames.
    return game == maxGames ? maxGames + 1 : game;
}

// Everything made here ends up owned by the dialog through Qt's parent tree; the EntryFrame only
// carries pointers to it. The rows start empty and are filled by the caller.
EntryFrame BuildEntryFrame(QWidget& dialog, WeekPicker& week, int maxGames)
{
    EntryFrame f;
    f.outer = new QVBoxLayout(&dialog);
    f.outer->setContentsMargins(8, 6, 8, 8);
    f.outer->setSpacing(8);
    f.top = new QHBoxLayout;
    f.top->addWidget(&week, 0, Qt::AlignLeft | Qt::AlignTop);
    f.top->addStretch();
    f.outer->addLayout(f.top);

    f.rows = new QGridLayout;
    f.rows->setHorizontalSpacing(6);
    f.rows->setVerticalSpacing(3);
    // A temporary box is measured so that rows without an entry box are still as high as those
    // with one.
    const int rowHeight = QLineEdit().sizeHint().height();
    for (int game = FirstGame; game <= maxGames; ++game)
        f.rows->setRowMinimumHeight(GridRow(game, maxGames), rowHeight);
    // This is the empty row that GridRow skips, at half height.
    f.rows->setRowMinimumHeight(maxGames, rowHeight / 2);
    // Extra width goes to the right of the rows, never into them.
    // The rows scroll when the screen is too small for them; the week and
    // the buttons stay in view.
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("gameRows"));
    auto* rowsLine = new QHBoxLayout(pane);
    // A little room between the last column and a scroll bar.
    rowsLine->setContentsMargins(0, 0, 4, 0);
    rowsLine->addLayout(f.rows);
    rowsLine->addStretch();
    f.scroll = new RowsScrollArea(&dialog);
    f.scroll->setObjectName(QStringLiteral("scrGames"));
    f.scroll->setFrameShape(QFrame::NoFrame);
    f.scroll->setWidgetResizable(true);
    f.scroll->setWidget(pane);
    // The stretch of 1 gives spare height to the rows rather than to the week or the buttons.
    f.outer->addWidget(f.scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    f.cmdOK = new QPushButton(QStringLiteral("OK"), &dialog);
    f.cmdOK->setObjectName(QStringLiteral("cmdOK"));
    f.cmdOK->setDefault(true);
    f.cmdCancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    f.cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {f.cmdOK, f.cmdCancel}) {
        b->setMinimumWidth(75);
        buttons->addWidget(b);
    }
    f.outer->addSpacing(2);
    f.outer->addLayout(buttons);
    return f;
}

QLabel* AddColumnHeading(EntryFrame& frame, const QString& text, int column, const char* objectName)
{
    // The grid sits inside the pane's layout, so parentWidget() is the pane, and the heading
    // scrolls with the rows.
    auto* label = new QLabel(text, frame.rows->parentWidget());
    if (objectName)
        label->setObjectName(QLatin1String(objectName));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    frame.rows->addWidget(label, 0, column, Qt::AlignLeft | Qt::AlignBottom);
    return label;
}

QLineEdit* NewEntryBox(QWidget& dialog, const QString& objectName, const QString& sample)
{
    auto* box = new QLineEdit(&dialog);
    box->setObjectName(objectName);
    box->setAlignment(Qt::AlignRight);
    // The sample is the widest text expected, and the 16 extra pixels leave room for the box's
    // frame and margins.
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(sample) + 16);
    return box;
}

// Selects a box's whole text when it gains focus, so that typing replaces the old entry. The event
// is only observed: the base class returns false and the box still handles it.
bool SelectOnEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            // After the click that gave the focus has placed the caret.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void MarkEntryWarning(QWidget& control, const QString& why)
{
    // Starts from the window's palette, not the control's own, so an empty reason restores the
    // normal colours and repeated calls do not build on an earlier warning.
    QPalette palette = control.window()->palette();
    if (!why.isEmpty()) {
        const QColor warning(0xc0, 0x00, 0x00);
        palette.setColor(QPalette::ButtonText, warning);
        palette.setColor(QPalette::Text, warning);
    }
    control.setPalette(palette);
    control.setToolTip(why);
}

// Call this once the rows are filled, since the size hint is taken from them. A dialog that fits
// gets a fixed size; a larger one becomes resizable between its minimum and the size that shows
// everything.
void FixEntrySize(QWidget& dialog)
{
    const QSize full = dialog.sizeHint();
    const QScreen* screen = dialog.screen();
    if (!screen) {
        dialog.setFixedSize(full);
        return;
    }
    // The window manager's title bar and borders are not known before the
    // dialog is shown; leave room for them.
    const int titleBar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * dialog.fontMetrics().height();
    const QSize room = screen->availableGeometry().size() - QSize(16, titleBar);
    if (full.width() <= room.width() && full.height() <= room.height()) {
        dialog.setFixedSize(full);
        return;
    }
    // Too large: the dialog fits the screen, the rows scroll, and it may
    // be made larger up to what the rows need.
    const int bar = dialog.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Each scroll bar takes room from the other direction, so width is tested again once the
    // height is known. With room for 1000 by 700, a full size of 990 by 800 and a bar of 16, the
    // width fits at first, but the vertical bar makes it 1006, so both bars are needed and the
    // largest size is 1006 by 816.
    bool across = full.width() > room.width();
    const bool down = full.height() + (across ? bar : 0) > room.height();
    across = full.width() + (down ? bar : 0) > room.width();
    const QSize largest = full + QSize(down ? bar : 0, across ? bar : 0);
    // The minimum is held to the room as well, or it could force the dialog past the screen.
    dialog.setMinimumSize(dialog.minimumSizeHint().boundedTo(room));
    dialog.setMaximumSize(largest);
    dialog.resize(largest.boundedTo(room));
}

// Adds a name label and an entry box for each slot in use. The caller's arrays are filled by slot
// number, so LastSlot must be below MostSlots; entries beyond LastSlot are left untouched.
void AddSlotBoxes(QWidget& dialog, EntryFrame& frame, const Season& season, const QString& sample,
                  std::array<QLabel*, MostSlots>& names, std::array<QLineEdit*, MostSlots>& boxes,
                  const std::function<void(int slot)>& changed)
{
    AddColumnHeading(frame, QStringLiteral("Visitor"), VisitorColumn);
    AddColumnHeading(frame, QStringLiteral("Home"), HomeColumn);

    const QFontMetrics fm = dialog.fontMetrics();
    // A sample name sets the least width; longer team names in the season widen the column.
    int nameWidth = fm.horizontalAdvance(QStringLiteral("Washington"));
    for (int team = NoTeam + 1; team <= season.League.LastTeam; ++team)
        nameWidth = std::max(nameWidth, fm.horizontalAdvance(season.TeamLocation[team]));

    const int maxGames = season.League.MaxGames;
    // One filter serves all the boxes, and the dialog owns it.
    auto* selectOnEntry = new SelectOnEntry(&dialog);
    for (int slot = FirstSlot; slot <= season.League.LastSlot; ++slot) {
        // Two slots make a game, the even one being the visitor. Slots 4 and 5 both give game 3,
        // with 4 in the visitor column and 5 in the home column.
        const int row = GridRow(slot / 2 + 1, maxGames);
        const int column = slot % 2 == 0 ? VisitorColumn : HomeColumn;
        auto* name = new QLabel(&dialog);
        name->setObjectName(QStringLiteral("lblTeam_%1").arg(slot));
        name->setMinimumWidth(nameWidth + 4);
        name->setTextFormat(Qt::PlainText);
        frame.rows->addWidget(name, row, column);
        names[slot] = name;

        QLineEdit* box = NewEntryBox(dialog, QStringLiteral("txtPoints_%1").arg(slot), sample);
        box->installEventFilter(selectOnEntry);
        frame.rows->addWidget(box, row, column + 1);
        boxes[slot] = box;
        // Each connection keeps its own copy of changed, so whatever that function refers to must
        // live as long as the boxes. textChanged also fires when code sets the text, not just when
        // the user types.
        QObject::connect(box, &QLineEdit::textChanged, &dialog, [changed, slot] { changed(slot); });
    }
    frame.rows->setColumnMinimumWidth(HomeColumn - 1, 10);
}

WeekEntryDialog::WeekEntryDialog(AppState& state, Platform& platform, const QString& objectName,
                                 const QString& caption, QString what, QString changeSentence, QWidget* parent)
    : QDialog(parent), state_(state), platform_(platform), maxGames_(state.season.League.MaxGames),
      lastSlot_(state.season.League.LastSlot), what_(std::move(what)), changeSentence_(std::move(changeSentence))
{
    setObjectName(objectName);
    setWindowTitle(caption);
}

// Has to run before Save, accept or reject, because they use the week_ created here.
EntryFrame WeekEntryDialog::BuildFrame()
{
    week_ = new WeekPicker(state_, platform_, this);
    EntryFrame frame = BuildEntryFrame(*this, *week_, maxGames_);
    cmdOK = frame.cmdOK;
    cmdCancel = frame.cmdCancel;
    connect(week_, &WeekPicker::leavingWeek, this, [this](int week) { StoreWeek(week); });
    connect(week_, &WeekPicker::showWeek, this, [this](int week) { ShowWeek(week); });
    connect(cmdOK, &QPushButton::clicked, this, &WeekEntryDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &WeekEntryDialog::reject);
    return frame;
}

bool WeekEntryDialog::Save()
{
    // The visible week has not been left, so the picker has not yet caused it to be stored.
    // Without this, its latest edits would be missing from Changes().
    StoreWeek(week_->ShownWeek());
    const std::vector<FieldChange> changes = Changes();
    // With nothing to write, MaySave is not consulted and the save counts as done.
    if (changes.empty()) {
        TakeSaved();
        return true;
    }
    if (!MaySave())
        return false;
    // TakeSaved is handed over as a callback rather than run here, so that SaveChanges decides
    // when it happens.
    return SaveChanges(state_, platform_, what_, changes, [this] { TakeSaved(); });
}

void WeekEntryDialog::accept()
{
    // A refused or failed save leaves the dialog open with its entries.
    if (Save())
        QDialog::accept();
}

void WeekEntryDialog::reject()
{
    // Stored first so that Edited() also sees what was typed in the visible week.
    StoreWeek(week_->ShownWeek());
    // Save is passed as the way to keep the edits. It does not close the dialog itself; closing
    // happens only if MayClose agrees.
    if (MayClose(platform_, Edited(), changeSentence_, [this] { return Save(); }))
        QDialog::reject();
}

} // namespace kestrel
