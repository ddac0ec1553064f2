/*
 * Lets the user step through weeks by list or arrows and tells the view which week is left and
 * which is shown. The arrows act on the list, and every row change runs through OnRowChanged(),
 * which updates the shared CurrentWeek and emits the signals. The owner connects to those signals
 * before calling Start(), which fills the list and selects the first week shown.
 */
#include "widgets/week_picker.h"

#include "widgets/dialog_helpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrel {

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    up_->setObjectName(QStringLiteral("up"));
    down_->setObjectName(QStringLiteral("down"));
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        // A held arrow keeps sending clicks, and without focus of its own it leaves the keyboard
        // with the list.
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(18, 14);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    layout->addStretch();
    connect(up_, &QToolButton::clicked, this, &SpinButton::upClicked);
    connect(down_, &QToolButton::clicked, this, &SpinButton::downClicked);
}

WeekPicker::WeekPicker(AppState& state, Platform& platform, QWidget* parent)
    : QWidget(parent), state_(state), platform_(platform), lblWeek_(new QLabel(QStringLiteral("&Week:"), this)),
      lbxWeek_(new QListWidget(this)), spnWeek_(new SpinButton(this))
{
    lblWeek_->setObjectName(QStringLiteral("lblWeek"));
    lbxWeek_->setObjectName(QStringLiteral("lbxWeek"));
    spnWeek_->setObjectName(QStringLiteral("spnWeek"));
    lblWeek_->setBuddy(lbxWeek_);
    lbxWeek_->setSelectionMode(QAbstractItemView::SingleSelection);
    const int lineHeight = lbxWeek_->fontMetrics().height();
    // A provisional height from the font alone, as there are no rows to measure until Start().
    lbxWeek_->setFixedSize(lbxWeek_->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 32,
                           lineHeight * 4 + 6);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(2);
    layout->addWidget(lblWeek_, 0, 0, 1, 2);
    layout->addWidget(lbxWeek_, 1, 0);
    layout->addWidget(spnWeek_, 1, 1, Qt::AlignTop);

    connect(spnWeek_, &SpinButton::downClicked, this, [this] { WeekDown(*lbxWeek_, platform_); });
    connect(spnWeek_, &SpinButton::upClicked, this, [this] { WeekUp(*lbxWeek_, platform_); });
    connect(lbxWeek_, &QListWidget::currentRowChanged, this, &WeekPicker::OnRowChanged);
}

void WeekPicker::Start()
{
    {
        const QSignalBlocker quiet(lbxWeek_);
        lbxWeek_->clear();
        // Zero means no week is shown yet, so the first selection emits no leavingWeek.
        shownWeek_ = 0;
        FillWeekList(*lbxWeek_, state_.season.MaxWeeks);
    }
    if (lbxWeek_->count() == 0)
        return;
    // Rows are taller than the font by the style's padding: show four whole ones.
    lbxWeek_->setFixedHeight(4 * lbxWeek_->sizeHintForRow(0) + 2 * lbxWeek_->frameWidth());
    // Weeks count from 1 and rows from 0. With 17 rows, week 0 gives row 0 and week 20 gives row
    // 16. The empty list has returned above, since clamp needs an upper bound not below the lower.
    const int row = std::clamp(state_.CurrentWeek - 1, 0, lbxWeek_->count() - 1);
    // Outside the blocker's scope, so that this change reaches OnRowChanged() and the week is
    // shown.
    lbxWeek_->setCurrentRow(row);
}

void WeekPicker::OnRowChanged(int row)
{
    // Qt reports -1 when no row is current.
    if (row < 0)
        return;
    BusyGuard busy(platform_);
    // Emitted before CurrentWeek is changed here, so listeners can still store what belongs to the
    // old week. Going from row 2 to row 3 emits leavingWeek(3), sets CurrentWeek to 4, then emits
    // showWeek(4).
    if (shownWeek_ > 0)
        emit leavingWeek(shownWeek_);
    shownWeek_ = row + 1;
    state_.CurrentWeek = shownWeek_;
    emit showWeek(shownWeek_);
}

} // namespace kestrel
