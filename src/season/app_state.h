#pragma once

#include "storage/ini_file.h"
#include "season/season.h"

#include <QString>

#include <memory>
#include <vector>

namespace kestrel {

enum class PrintDest { Printer = 0, Clipboard = 1, PdfFile = 2, HtmlFile = 3, CsvFile = 4, Cancelled = 9 };

// The season and the values that windows hand to one another during a run.
// The main window owns it and passes a reference to every window it opens.
struct AppState {
    Season season;
    QString DefaultIniFile;
    QString IniFile;
    QString HelpFile;
    // Where the program's own files were found (the default seasons, the sample).
    QString ProgramDir;
    // The file as the season in use was last read or saved from it; null
    // when the season was not read from a file (a new season).
    std::shared_ptr<const kestrel::IniFile> SeasonRead;

    int CurrentWeek = FirstWeek;
    int CurrentPlayer = 0;
    int SelectedTeam = 0;

    // Print settings, kept for the run.
    bool PickSheetJob = false;
    PrintDest PrintDestination = PrintDest::Printer;
    int PrintCopies = 1;
    bool AppendToClipboard = false;
    // Personalised pick sheets carry each player's pick page link.
    bool PickSheetLinks = false;
    // The printer chosen (empty: the system's default) and the file a PDF,
    // HTML or CSV job writes; the folder the file chooser opens in next.
    QString PrintPrinter;
    QString PrintFile;
    QString PrintFolder;
    // The folder File > Publish Season wrote the site to last.
    QString PublishFolder;
    // The title of the job the print dialog is shown for; names the file it suggests.
    QString PrintJobName;

    // Remembered view choices; -1 = not chosen yet in this run.
    int LastStandingsPeriod = -1;
    int PickSummaryFilter = -1;
    bool HideConfidence = false;

    bool IsCurrentSeason() const { return IniFile == DefaultIniFile; }
};

// The season file as windows read it: as it is on disk, or, once it is
// gone, as the season in use was last read, so no window shows an empty season.
std::shared_ptr<const IniFile> SeasonDocument(const AppState& state);
// The players' names of that document.
std::vector<QString> SeasonPlayerNames(const AppState& state);

// CurrentWeek as read from the file, kept within 1 .. MaxWeeks.
int CapCurrentWeek(int week, int maxWeeks);
// The file's CurrentWeek (the first week when it has none), kept within the season's weeks.
int StoredCurrentWeek(const Season& season, const IniFile& doc);
// The week a season opens at: the current season at its stored week, an
// archived one at its last regular week.
int OpeningWeek(const AppState& state, const IniFile& doc);

} // namespace kestrel
