#include "entry/schedule_dialog.h"

#include "widgets/dialog_helpers.h"
#include "entry/entry_rows.h"
#include "widgets/week_picker.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace kestrel {

namespace {

// A slot's list ends in this entry while it shows a stored team that is no longer offered.
constexpr int ExtraRole = Qt::UserRole + 1;

// A team list that finds a team as its name is typed, blanks and all
// ("NY J"): Space goes to the search instead of opening the list, which
// Alt+Down and F4 still open.
class TeamList : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() != Qt::Key_Space || (e->modifiers() & ~Qt::KeypadModifier)) {
            QComboBox::keyPressEvent(e);
            return;
        }
        // The list's own search, so the blank joins the letters typed before it.
        QAbstractItemView* items = view();
        const int before = currentIndex();
        items->setCurrentIndex(model()->index(before, modelColumn(), rootModelIndex()));
        items->keyboardSearch(e->text().isEmpty() ? QStringLiteral(" ") : e->text());
        const int found = items->currentIndex().row();
        if (found >= 0 && found != before) {
            setCurrentIndex(found);
            emit activated(found);
        }
    }
};

} // namespace

frmSchedule::frmSchedule(AppState& state, Platform& platform, QWidget* parent)
    : WeekEntryDialog(state, platform, QStringLiteral("frmSchedule"), QStringLiteral("Enter Schedule"),
                      QStringLiteral("The Schedule"), QLatin1String(ChangeSentence::Schedule), parent)
{
    BusyGuard busy(platform_);
    BuildControls();

    CopyArray(state_.season.Schedule, opening_);
    CopyArray(state_.season.Schedule, schedule_);
    FillLists();
    week_->Start();
    // Once the week list has its rows and its height; centred at that size.
    FixEntrySize(*this);
    BeginOpening(*this, state_, platform_);

    ScheduleChanged = false;
}

void frmSchedule::BuildControls()
{
    EntryFrame frame = BuildFrame();
    AddColumnHeading(frame, QStringLiteral("Visitor"), 0);
    AddColumnHeading(frame, QStringLiteral("Home"), 1);

    choices_ = TeamChoices(state_.season);
    // Wide enough for every team and for the entry of a team no longer in use.
    QString widest = NotInUseChoice(state_.season.League.LastTeam);
    QComboBox probe;
    for (const TeamChoice& c : choices_)
        if (probe.fontMetrics().horizontalAdvance(c.text) > probe.fontMetrics().horizontalAdvance(widest))
            widest = c.text;
    probe.addItem(widest);
    const int listWidth = probe.sizeHint().width();

    for (int slot = FirstSlot; slot <= lastSlot_; ++slot) {
        auto* list = new TeamList(this);
        list->setObjectName(QStringLiteral("ddlTeam_%1").arg(slot));
        list->setMinimumWidth(listWidth);
        list->setMaxVisibleItems(static_cast<int>(std::min<std::size_t>(choices_.size() + 1, 32)));
        frame.rows->addWidget(list, GridRow(slot / 2 + 1, maxGames_), slot % 2);
        ddlTeam[slot] = list;
        connect(list, &QComboBox::currentIndexChanged, this, &frmSchedule::MarkWarnings);
    }

    // Row by row, visitor before home.
    QWidget* previous = week_->list();
    for (int slot = FirstSlot; slot <= lastSlot_; ++slot) {
        QComboBox* list = ddlTeam[slot];
        setTabOrder(previous, list);
        previous = list;
    }
    setTabOrder(previous, cmdOK);
    setTabOrder(cmdOK, cmdCancel);
}

void frmSchedule::FillLists()
{
    for (int slot = FirstSlot; slot <= lastSlot_; ++slot) {
        QComboBox* list = ddlTeam[slot];
        const QSignalBlocker quiet(list);
        for (const TeamChoice& c : choices_)
            list->addItem(c.text, c.team);
        list->setCurrentIndex(0);
    }
}

void frmSchedule::ShowWeek(int week)
{
    if (week < FirstWeek || week >= static_cast<int>(schedule_.size()))
        return;
    for (int slot = FirstSlot; slot <= lastSlot_; ++slot) {
        QComboBox* list = ddlTeam[slot];
        const QSignalBlocker quiet(list);
        const int last = list->count() - 1;
        if (last >= 0 && list->itemData(last, ExtraRole).toBool())
            list->removeItem(last);
        const int team = schedule_[week][slot];
        int index = list->findData(team);
        if (index < 0) {
            // Storing the week must not put another team in this slot by accident.
            list->addItem(NotInUseChoice(team), team);
            index = list->count() - 1;
            list->setItemData(index, true, ExtraRole);
        }
        list->setCurrentIndex(index);
    }
    MarkWarnings();
}

void frmSchedule::StoreWeek(int week)
{
    if (week < FirstWeek || week >= static_cast<int>(schedule_.size()))
        return;
    for (int slot = FirstSlot; slot <= lastSlot_; ++slot) {
        const int team = ddlTeam[slot]->currentData().toInt();
        if (schedule_[week][slot] != team) {
            schedule_[week][slot] = static_cast<std::int16_t>(team);
            ScheduleChanged = true;
        }
    }
}

void frmSchedule::MarkWarnings()
{
    SlotRow chosen{};
    for (int slot = FirstSlot; slot <= lastSlot_; ++slot)
        chosen[slot] = static_cast<std::int16_t>(ddlTeam[slot]->currentData().toInt());
    const std::array<int, MostSlots> warnings = ScheduleWarnings(chosen, maxGames_);
    for (int slot = FirstSlot; slot <= lastSlot_; ++slot) {
        QComboBox* list = ddlTeam[slot];
        MarkEntryWarning(*list, SlotWarningText(warnings[slot]));
        list->setProperty("warning", warnings[slot]);
    }
}

std::vector<FieldChange> frmSchedule::Changes() const
{
    return ChangedScheduleRecords(state_.season.MaxWeeks, opening_, schedule_, maxGames_);
}

void frmSchedule::TakeSaved()
{
    CopyArray(schedule_, state_.season.Schedule);
    CopyArray(schedule_, opening_);
    ScheduleChanged = false;
}

} // namespace kestrel
