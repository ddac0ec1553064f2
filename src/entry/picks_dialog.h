#pragma once

#include "season/app_state.h"
#include "entry/picks.h"
#include "widgets/platform.h"

#include <QDialog>

#include <array>

class QKeyEvent;

class QButtonGroup;
class QComboBox;
class QFileSystemWatcher;
class QTimer;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QWidget;

namespace kestrel {

class WeekPicker;

// The Enter Picks dialog: each named player's pick of every game of a week,
// optionally a confidence value per game, and the tie-break guess. It edits
// working copies of the season's picks and confidence values for every
// player and week; OK writes the records that differ from the season file
// in one save, then hands the copies back to the season.
class frmPicks : public QDialog {
    Q_OBJECT
public:
    // Opens on state.CurrentWeek and, when set, state.CurrentPlayer.
    frmPicks(AppState& state, Platform& platform, QWidget* parent = nullptr);

    // Fits the dialog into a screen area of that size: the game rows
    // scroll when they do not fit, the buttons stay below them, and the
    // confidence verdicts give up width on a narrow screen.
    void FitToScreen(QSize available);

    // Takes in what another writer (the pick page) saved to the listed
    // players' records since the dialog last looked: a field the user has
    // not touched is refreshed in place; a record the user changed too is
    // asked about, before any save could overwrite it. Runs by itself
    // shortly after the file changes, and before every save.
    void TakeInDiskChanges();

public slots:
    // Saves and closes; a save that fails is reported and the dialog stays open.
    void accept() override;
    // Cancel, Escape and the close box: the changed question when something was edited.
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void FillPlayers();
    void SelectOpeningPlayer();
    int SelectedPlayer() const;
    int ShownWeek() const;
    PickRow* WorkingPicks();
    ConfidenceRow* WorkingConfidence();

    void ShowWeek(int week);
    void ShowPicks();
    void ClearPicks();
    void UpdateEditable();
    void ValidateConfidence();
    void FirstActivation();

    // The button a game is entered at: the picked team, else the visitor.
    QRadioButton* EntryButton(int game) const;
    // Focus to the game after game (0: the first), its confidence box
    // first when confidence is in use; after the last game the guess.
    void EnterGame(int game);
    void FocusBox(QLineEdit* box);
    bool GameKey(int game, QKeyEvent* key);
    bool PointsKey(int game, QKeyEvent* key);
    void StepPlayer(int step);
    void Arrange(int rowsHeight, int give);

    void OnPickToggled(int option, bool checked);
    void OnPointsChanged(int game);
    void OnMondayPtsChanged();
    void OnFill(int kind);
    bool Save();
    void WatchFile();

    AppState& state_;
    Platform& platform_;

    PicksArray picks_;
    ConfidenceArray confidence_;
    // As the dialog opened, to tell the user's edits from what is on disk.
    PicksArray openingPicks_;
    ConfidenceArray openingConfidence_;
    // The records as the file held them when the dialog last looked, so
    // each change on disk is taken in, or asked about, once.
    PicksArray diskPicks_;
    ConfidenceArray diskConfidence_;
    QFileSystemWatcher* diskWatch_ = nullptr;
    QTimer* diskSettle_ = nullptr;
    bool inDiskCheck_ = false;
    bool saving_ = false;
    bool PicksChanged = false;
    bool Loading = false;
    bool UseConfidence = false;
    bool ConfidenceShown = false;
    int NumGames = 0;
    GameFlags shown_{};
    bool normalising_ = false;
    bool withinGame_ = false; // the focus moves between the buttons of one game

    QComboBox* lbxPlayers = nullptr;
    WeekPicker* week_ = nullptr;
    // The season's league's games; controls exist for games 1 .. maxGames_.
    int maxGames_ = 0;
    QScrollArea* scrGames = nullptr;
    QWidget* rows_ = nullptr;
    std::array<bool, MostGames + 1> blank_{}; // [game]: its confidence box shows nothing entered
    std::array<QGroupBox*, MostGames + 1> fraGame{};
    std::array<QButtonGroup*, MostGames + 1> gameGroup_{};
    std::array<QRadioButton*, MostOptions + 1> optGame{};
    std::array<QLineEdit*, MostGames + 1> txtPoints{};
    std::array<QLabel*, MostGames + 1> lblConfValid{};
    std::array<QLabel*, MostGames + 1> lblUnused{};
    QLabel* lblUnusedPrompt = nullptr;
    QLabel* lblConfidence = nullptr;
    QLabel* lblConfPrompt = nullptr;
    std::array<QPushButton*, 3> cmdConfidence{};
    QLabel* lblMondayPts = nullptr;
    QLineEdit* txtMondayPts = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace kestrel
