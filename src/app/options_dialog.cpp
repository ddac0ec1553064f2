/*
 * Shows a season's pool rules in a dialog, reads them back and saves just the ones that differ.
 * The constructor builds the controls, reads the rules into opened_ and shows them; from then on
 * opened_ is the baseline for each comparison. Edited() turns the controls back into values,
 * ChangedOptions() lists the differences, and Save() passes them to SaveChanges() with a step that
 * moves the baseline forward. OK calls Save() directly, while Cancel hands it to MayClose(). The
 * controls must exist before ShowValues() or Edited() runs.
 */
#include "app/options_dialog.h"

#include "widgets/dialog_helpers.h"
#include "season/season_keys.h"
#include "widgets/view_kit.h"

#include <QCheckBox>

#include <algorithm>
#include <QEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace kestrel {

namespace {

// A window manager's frame and title bar, which the screen must hold too.
constexpr int FrameSides = 16;
// This comes off the height and FrameSides off the width: 1920 by 1040 free pixels leave 1904 by
// 992 for the dialog.
constexpr int FrameAllowance = 48;

// Returns the position of the first button that is on, or -1 when none is, which Edited() takes to
// mean that the old value stays. The array must be filled first, because each pointer is followed
// without a test.
template <std::size_t N>
int CheckedIndex(const std::array<QRadioButton*, N>& buttons)
{
    for (std::size_t i = 0; i < N; ++i)
        if (buttons[i]->isChecked())
            return static_cast<int>(i);
    return -1;
}

// An index with no button, such as 4 among the four sort buttons, is ignored, so the group opens
// with nothing on. Edited() then carries the odd value through unchanged until the user picks a
// button.
template <std::size_t N>
void Check(const std::array<QRadioButton*, N>& buttons, int index)
{
    if (index >= 0 && static_cast<std::size_t>(index) < N)
        buttons[static_cast<std::size_t>(index)]->setChecked(true);
}

} // namespace

frmOptions::frmOptions(AppState& state, Platform& platform, QWidget* parent)
    : QDialog(parent), state_(state), platform_(platform)
{
    // The guard lasts until the constructor returns, so building, reading and showing all happen
    // under it.
    BusyGuard busy(platform_);
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    BuildControls();
    CenterForm(*this);
    // Read before ShowValues(), which fills the controls from opened_ and nothing else.
    opened_ = ReadOptionValues(state_.season, *CachedIniFile(state_.IniFile));
    ShowValues();
}

// Creates and connects the controls and sizes the dialog to its contents. The place of a radio
// button in its array is the option's stored number, so opt3dTieBreak[1] being on means TieBreak
// is 1.
void frmOptions::BuildControls()
{
    // Qt makes radio buttons with the same parent exclude each other, so each set must be created
    // inside its own frame; on a shared parent, choosing a sort order would clear the tie-break
    // choice.
    auto radio = [](QWidget* parent, const QString& name, const char* caption, const char* tip) {
        auto* b = new QRadioButton(QString::fromUtf8(caption), parent);
        b->setObjectName(name);
        b->setToolTip(QString::fromUtf8(tip));
        return b;
    };
    auto frame = [this](const char* name, const char* caption) {
        auto* f = new QGroupBox(QString::fromLatin1(caption), this);
        f->setObjectName(QString::fromLatin1(name));
        return f;
    };

    fra3dPoolSort = frame("fra3dPoolSort", "Pool Sort Order");
    // The order carries the meaning: Tie Break is PoolSort 2 and Confidence Points is 3. Moving a
    // caption would change what a stored number selects, and sortTips has to keep the same order.
    const char* const sortCaptions[4] = {"&Percentage", "Total &Wins", "T&ie Break", "&Confidence Points"};
    const char* const sortTips[4] = {
        "Rank players by the share of their picks that won.",
        "Rank players by the number of picks they got right.",
        "Rank players by how close their tie-break guesses came on average.",
        "Rank players by the confidence points their winning picks earned.",
    };
    auto* sortLayout = new QVBoxLayout(fra3dPoolSort);
    for (int i = 0; i < 4; ++i) {
        opt3dPoolSort[i] = radio(fra3dPoolSort, QStringLiteral("opt3dPoolSort_%1").arg(i), sortCaptions[i], sortTips[i]);
        sortLayout->addWidget(opt3dPoolSort[i]);
    }
    lblMinGames = new QLabel(QStringLiteral("Min. &Games:"), this);
    lblMinGames->setObjectName(QStringLiteral("lblMinGames"));
    txtMinGames = new QLineEdit(this);
    txtMinGames->setObjectName(QStringLiteral("txtMinGames"));
    txtMinGames->setToolTip(QStringLiteral("In the standings to date, players with fewer graded games than this rank below the others."));
    lblMinWeeks = new QLabel(QStringLiteral("Min. W&eeks:"), this);
    lblMinWeeks->setObjectName(QStringLiteral("lblMinWeeks"));
    txtMinWeeks = new QLineEdit(this);
    txtMinWeeks->setObjectName(QStringLiteral("txtMinWeeks"));
    txtMinWeeks->setToolTip(QStringLiteral("In the standings to date, players with fewer weeks than this rank below the others; used instead of the games when set."));
    // The buddy gets the focus when the label's underlined letter is pressed, as G for the games
    // and E for the weeks.
    lblMinGames->setBuddy(txtMinGames);
    lblMinWeeks->setBuddy(txtMinWeeks);
    for (QLineEdit* box : {txtMinGames, txtMinWeeks}) {
        box->setFixedWidth(48);
        box->setAlignment(Qt::AlignRight);
        // Lets eventFilter() see when a box gets the focus.
        box->installEventFilter(this);
    }
    KeepNumberBoxNormalised(*txtMinGames, MinGamesDigits, platform_);
    KeepNumberBoxNormalised(*txtMinWeeks, MinWeeksDigits, platform_);
    auto* minimums = new QGridLayout;
    minimums->addWidget(lblMinGames, 0, 0);
    minimums->addWidget(txtMinGames, 0, 1);
    minimums->addWidget(lblMinWeeks, 1, 0);
    minimums->addWidget(txtMinWeeks, 1, 1);
    // Joining the frame's layout also makes the labels and boxes children of fra3dPoolSort, so
    // they scroll with it although they were created on the dialog.
    sortLayout->addLayout(minimums);

    fra3dTieBreak = frame("fra3dTieBreak", "Tie Break Method");
    auto* tieLayout = new QVBoxLayout(fra3dTieBreak);
    opt3dTieBreak[0] = radio(fra3dTieBreak, QStringLiteral("opt3dTieBreak_0"), "&Total Points",
                             "The tie-break guess is the total points scored in the last game.");
    opt3dTieBreak[1] = radio(fra3dTieBreak, QStringLiteral("opt3dTieBreak_1"), "Winning &Margin",
                             "The tie-break guess is the winner's margin in the last game.");
    chk3dTieBreakBust = new QCheckBox(QStringLiteral("&Busts if higher than actual"), fra3dTieBreak);
    chk3dTieBreakBust->setObjectName(QStringLiteral("chk3dTieBreakBust"));
    chk3dTieBreakBust->setToolTip(QStringLiteral("A tie-break guess above the real value counts as a bust; fewer busts rank higher."));
    tieLayout->addWidget(opt3dTieBreak[0]);
    tieLayout->addWidget(opt3dTieBreak[1]);
    tieLayout->addWidget(chk3dTieBreakBust);

    fra3dSpreadEntry = frame("fra3dSpreadEntry", "Point Spread Entry");
    auto* spreadLayout = new QVBoxLayout(fra3dSpreadEntry);
    opt3dSpreadEntry[0] = radio(fra3dSpreadEntry, QStringLiteral("opt3dSpreadEntry_0"), "&Underdog",
                                "Point spreads are typed beside the team that gets the points.");
    opt3dSpreadEntry[1] = radio(fra3dSpreadEntry, QStringLiteral("opt3dSpreadEntry_1"), "&Favorite",
                                "Point spreads are typed beside the team that gives the points.");
    chk3dIgnoreSpread = new QCheckBox(QStringLiteral("Ignore Point &Spread values in Pool"), fra3dSpreadEntry);
    chk3dIgnoreSpread->setObjectName(QStringLiteral("chk3dIgnoreSpread"));
    chk3dIgnoreSpread->setToolTip(QStringLiteral("Picks are graded on who won, without the point spread."));
    spreadLayout->addWidget(opt3dSpreadEntry[0]);
    spreadLayout->addWidget(opt3dSpreadEntry[1]);
    spreadLayout->addWidget(chk3dIgnoreSpread);

    fra3dMiscellaneous = frame("fra3dMiscellaneous", "Miscellaneous");
    auto* miscLayout = new QVBoxLayout(fra3dMiscellaneous);
    chk3dConvertHalves = new QCheckBox(QStringLiteral("Con&vert '½' characters to '.5' for Clipboard"), fra3dMiscellaneous);
    chk3dConvertHalves->setObjectName(QStringLiteral("chk3dConvertHalves"));
    chk3dConvertHalves->setToolTip(QStringLiteral("Text copied to the clipboard shows half points as \".5\"."));
    chk3dIncludeTearoff = new QCheckBox(QStringLiteral("Include Player Tear-&Off on Pick Sheets"), fra3dMiscellaneous);
    chk3dIncludeTearoff->setObjectName(QStringLiteral("chk3dIncludeTearoff"));
    chk3dIncludeTearoff->setToolTip(QStringLiteral("Pick sheets end with a strip players cut off and hand in."));
    chk3dConfidenceAlways = new QCheckBox(QStringLiteral("&Always enter and show Confidence Points"), fra3dMiscellaneous);
    chk3dConfidenceAlways->setObjectName(QStringLiteral("chk3dConfidenceAlways"));
    chk3dConfidenceAlways->setToolTip(QStringLiteral("Confidence points are entered and shown whatever the pool ranks by."));
    for (QCheckBox* c : {chk3dConvertHalves, chk3dIncludeTearoff, chk3dConfidenceAlways})
        miscLayout->addWidget(c);

    cmdOK = NewOkButton(*this, QStringLiteral("cmdOK"));
    cmdCancel = NewSideButton(*this, QStringLiteral("Cancel"), QStringLiteral("cmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOptions::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    // The frames scroll when a small or magnified screen cannot hold them;
    // OK and Cancel stay below, in view.
    auto* frames = new QWidget;
    frames->setObjectName(QStringLiteral("options"));
    auto* grid = new QGridLayout(frames);
    grid->setContentsMargins(0, 0, 0, 0);
    // The sort frame spans the two rows that the tie-break and spread frames fill beside it.
    // Adding the frames here also moves them from the dialog to the scrolled widget.
    grid->addWidget(fra3dPoolSort, 0, 0, 2, 1);
    grid->addWidget(fra3dTieBreak, 0, 1);
    grid->addWidget(fra3dSpreadEntry, 1, 1);
    grid->addWidget(fra3dMiscellaneous, 2, 0, 1, 2);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrOptions"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // The scroll area takes ownership of frames, which was created without a parent.
    scroll->setWidget(frames);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);

    const QMargins margins = layout->contentsMargins();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // The size that shows everything without scrolling. Frames of 500 by 400, margins of 9 all
    // round, a spacing of 6 and buttons 25 high give 518 by 449.
    QSize size = frames->sizeHint() + QSize(margins.left() + margins.right(), margins.top() + margins.bottom()
                                                                             + layout->spacing()
                                                                             + buttons->sizeHint().height());
    // The room is measured on the parent's screen, or on the primary one without a parent. With no
    // screen at all the size is left uncut.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QSize room = screen->availableGeometry().size() - QSize(FrameSides, FrameAllowance);
        // A bar takes room beside or below what it scrolls.
        if (size.height() > room.height())
            size.rwidth() += bar;
        // The width is tested after the upright bar was added, since that bar alone can push it
        // over. With a bar of 16 and room for 1000 by 600, contents of 990 by 700 grow to 1006 by
        // 716 and are then cut to 1000 by 600.
        if (size.width() > room.width())
            size.rheight() += bar;
        size = size.boundedTo(room);
    }
    resize(size);
}

// The counterpart of Edited(): an option shown here but not read back there could be changed on
// screen and never saved.
void frmOptions::ShowValues()
{
    Check(opt3dPoolSort, opened_.PoolSort);
    txtMinGames->setText(QString::number(opened_.MinPoolGames));
    txtMinWeeks->setText(QString::number(opened_.MinPoolWeeks));
    Check(opt3dTieBreak, opened_.TieBreak);
    Check(opt3dSpreadEntry, opened_.SpreadEntry);
    chk3dTieBreakBust->setChecked(opened_.TieBust);
    chk3dIgnoreSpread->setChecked(opened_.IgnoreSpread);
    chk3dConvertHalves->setChecked(opened_.ConvertHalves);
    chk3dIncludeTearoff->setChecked(opened_.Tearoff);
    chk3dConfidenceAlways->setChecked(opened_.ConfidenceAlways);
}

// What the controls show now; a group with no button on keeps its opening value.
OptionValues frmOptions::Edited() const
{
    OptionValues v = opened_;
    if (const int i = CheckedIndex(opt3dPoolSort); i >= 0)
        v.PoolSort = i;
    // An empty box reads as 0, because toInt() gives 0 for text that is not a number; it does not
    // fall back to the opening value as a radio group does.
    v.MinPoolGames = txtMinGames->text().toInt();
    v.MinPoolWeeks = txtMinWeeks->text().toInt();
    if (const int i = CheckedIndex(opt3dTieBreak); i >= 0)
        v.TieBreak = i;
    v.TieBust = chk3dTieBreakBust->isChecked();
    if (const int i = CheckedIndex(opt3dSpreadEntry); i >= 0)
        v.SpreadEntry = i;
    v.IgnoreSpread = chk3dIgnoreSpread->isChecked();
    v.ConvertHalves = chk3dConvertHalves->isChecked();
    v.Tearoff = chk3dIncludeTearoff->isChecked();
    v.ConfidenceAlways = chk3dConfidenceAlways->isChecked();
    return v;
}

// Uses the same comparison as Save(), so MayClose() hears of a change exactly when Save() would
// find something to write.
bool frmOptions::OptionsChanged() const
{
    return !ChangedOptions(opened_, Edited()).empty();
}

// Returns whether the dialog may close. The differences are worked out once here, then checked by
// plan against the file as it stands at the time of saving.
bool frmOptions::Save()
{
    const OptionValues edited = Edited();
    const std::vector<OptionWrite> writes = ChangedOptions(opened_, edited);
    // Brings the season in memory and the baseline into line with the controls, so that a later
    // OptionsChanged() finds no difference.
    auto saved = [&] {
        ApplyOptions(state_.season, edited);
        opened_ = edited;
    };
    // Nothing differs, so the file is left alone and this counts as a successful save.
    if (writes.empty()) {
        saved();
        return true;
    }
    // An option is compared by what it means, not by how the file spells it.
    auto plan = [&](const IniFile& now) {
        // With the arguments swapped, the same options come back with their opening values.
        // before[i] must belong to writes[i], so this relies on ChangedOptions() listing the same
        // keys in the same order both ways.
        const std::vector<OptionWrite> before = ChangedOptions(edited, opened_);
        // The options whose value in the file has moved away from the opening one while the dialog
        // was open.
        const std::vector<OptionWrite> outside = ChangedOptions(opened_, ReadOptionValues(state_.season, now));
        const QString general = QString::fromLatin1(GeneralSection);
        std::vector<FieldChange> changes;
        for (std::size_t i = 0; i < writes.size(); ++i) {
            const OptionWrite& w = writes[i];
            const auto there = std::find_if(outside.begin(), outside.end(), [&](const OptionWrite& o) { return o.key == w.key; });
            FieldChange c{general, w.key, now.value(general, w.key), w.value, {}, QStringLiteral("Option ") + w.key, {}, false};
            // An option not found in outside still has its opening value in the file, so its
            // change goes through as built.
            if (there != outside.end()) {
                // The file already has the wanted value: opened at 0, set to 2 here and 2 in the
                // file by now, the option needs no write.
                if (there->value == w.value)
                    continue;
                // Opened at 10, set to 20 here and 15 in the file by now, the option gets 10 as
                // its base, which no longer agrees with the file.
                c.base = before[i].value; // changed in the file too: asked about
            }
            changes.push_back(std::move(c));
        }
        return changes;
    };
    // Both lambdas refer to locals of this method, so they must not be kept after the call.
    return SaveChanges(state_, platform_, QStringLiteral("The Options"), plan, saved);
}

void frmOptions::accept()
{
    if (Save())
        QDialog::accept();
}

// Cancel comes here, and so do Escape and the window's close button through QDialog, so they all
// pass the same check before the dialog closes.
void frmOptions::reject()
{
    if (MayClose(platform_, OptionsChanged(), QLatin1String(ChangeSentence::Options), [this] { return Save(); }))
        QDialog::reject();
}

// Selects the whole number when a box gets the focus, so typing replaces it. The event still goes
// on to the base class.
bool frmOptions::eventFilter(QObject* watched, QEvent* event)
{
    // The selection waits for the next turn of the event loop, because a mouse click that brings
    // the focus is handled after FocusIn and would clear it again. With box as the timer's
    // context, the call is dropped if the box is destroyed first.
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kestrel
