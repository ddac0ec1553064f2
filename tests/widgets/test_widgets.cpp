/*
 * Checks the widget helpers, the week picker, the helmet pictures, the help page lookup and the Qt
 * platform layer against expected results. Most tests hand a ScriptedPlatform to the code under
 * test in place of a real one, then read back what it recorded: beeps, messages and busy depth.
 * Tests with a table run once per row, and widgets, state and platform are built as locals, so
 * nothing carries over from one row to the next. The last two tests use the real QtPlatform and
 * therefore work on the application's own cursor and modal windows.
 */
#include "widgets/dialog_helpers.h"
#include "widgets/helmet.h"
#include "widgets/help_location.h"
#include "widgets/qt_platform.h"
#include "scripted_platform.h"
#include "widgets/week_picker.h"
#include "widget_lookup.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace kestrel;
using kestrel::test::ScriptedPlatform;
using kestrel::test::child;

namespace kestrel::test {

// Qt Test finds the tests through the private slots and pairs a slot with its table by name:
// weekStep_data runs first and weekStep then runs for each row it added. Rename both together, and
// declare a new test under private slots or it will not run. Q_OBJECT sits in a .cpp file here, so
// the generated test_widgets.moc has to be included after the class.
class TestWidgets : public QObject {
    Q_OBJECT

private slots:
    void normaliseNumberBox_data();
    void normaliseNumberBox();
    void keepNumberBoxNormalised_onEveryKeystroke();
    void weekStep_data();
    void weekStep();
    void fillWeekList_listsEveryWeek();
    void centerForm_data();
    void centerForm();
    void appendSeasonName_data();
    void appendSeasonName();
    void changedQuestion_data();
    void changedQuestion();
    void weekPicker_opensOnCurrentWeek_data();
    void weekPicker_opensOnCurrentWeek();
    void weekPicker_choiceBecomesCurrentWeek();
    void weekPicker_spinArrows_data();
    void weekPicker_spinArrows();
    void helmetPicture_data();
    void helmetPicture();
    void relocatedTeamHelmet_data();
    void relocatedTeamHelmet();
    void helmetPixmap_drawnForScreenDensity();
    void helpTopicFile_data();
    void helpTopicFile();
    void qtPlatform_busyPointerNests();
    void qtPlatform_enterAnswers_data();
    void qtPlatform_enterAnswers();
};

// Values in a row are matched to the columns by position, so their order and types must follow the
// addColumn calls. A beep is expected only where digits are cut off; text that merely gets cleaned
// up, such as "abc" becoming "0", stays silent.
void TestWidgets::normaliseNumberBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("beeped");

    QTest::newRow("single digit stays") << "7" << 2 << "7" << false;
    QTest::newRow("too long keeps the last digits") << "123" << 2 << "23" << true;
    QTest::newRow("not a number") << "abc" << 2 << "0" << false;
    QTest::newRow("empty box") << "" << 2 << "0" << false;
    // The sign is dropped rather than the value being refused or set to 0.
    QTest::newRow("negative") << "-4" << 2 << "4" << false;
    QTest::newRow("fraction rounds up") << "3.6" << 2 << "4" << false;
    QTest::newRow("fraction rounds down") << "3.4" << 2 << "3" << false;
    QTest::newRow("half rounds up") << "0.5" << 2 << "1" << false;
    // Rounding comes before the width check: 99.5 becomes 100, which has three digits, so the last
    // two, "00", remain and the beep sounds. The zeros stay here, unlike in the "007" row, because
    // they are left over from the cut.
    QTest::newRow("rounding can overflow the width") << "99.5" << 2 << "00" << true;
    QTest::newRow("leading zeros dropped") << "007" << 3 << "7" << false;
    // The blank between the digits is skipped as well as the leading one, so the two digits join
    // up to 12.
    QTest::newRow("blanks ignored") << " 1 2" << 2 << "12" << false;
    QTest::newRow("trailing letters ignored") << "12ab" << 2 << "12" << false;
    QTest::newRow("exponent") << "1e1" << 3 << "10" << false;
    // The &H prefix marks base 16: 1F is 1 * 16 + 15 = 31.
    QTest::newRow("hexadecimal") << "&H1F" << 2 << "31" << false;
    // These 23 digits exceed a 64-bit integer, and a double could not hold the last ones exactly,
    // so this row demands that the tail "123" survives unchanged.
    QTest::newRow("longer than any integer") << "12345678901234567890123" << 3 << "123" << true;
}

void TestWidgets::normaliseNumberBox()
{
    // QFETCH looks a column up by the variable's name, so the name and type must equal those given
    // to addColumn.
    QFETCH(QString, typed);
    QFETCH(int, digits);
    QFETCH(QString, shown);
    QFETCH(bool, beeped);

    ScriptedPlatform platform;
    QLineEdit box;
    box.setText(typed);
    // setText leaves the cursor at the end, so it is moved to the front first. Otherwise the last
    // check would pass even if the helper never placed the cursor, for instance in the row where
    // "7" stays as it is.
    box.setCursorPosition(0);
    NormaliseNumberBox(box, digits, platform);
    QCOMPARE(box.text(), shown);
    QCOMPARE(platform.beeps, beeped ? 1 : 0);
    QCOMPARE(box.cursorPosition(), shown.size());
}

void TestWidgets::keepNumberBoxNormalised_onEveryKeystroke()
{
    ScriptedPlatform platform;
    QLineEdit box;
    KeepNumberBoxNormalised(box, 2, platform);
    // The box is put right after each key: "0", then "0a" back to "0", then "07" to "7". Nothing
    // was too long, hence no beep.
    QTest::keyClicks(&box, QStringLiteral("0a7"));
    QCOMPARE(box.text(), QStringLiteral("7"));
    QCOMPARE(platform.beeps, 0);
    // "7" grows to "74", which still fits, then to "745", which is cut to "45" with one beep. The
    // cursor has to end up behind the text each time, or the next digit would land in the wrong
    // place.
    QTest::keyClicks(&box, QStringLiteral("45"));
    QCOMPARE(box.text(), QStringLiteral("45"));
    QCOMPARE(platform.beeps, 1);
    QCOMPARE(box.cursorPosition(), 2);
}

// Rows count from 0, so row 20 is week 21. Up means a later week and thus a higher row, although
// that lies further down in the list. At either end the row must stay put and one beep must sound.
void TestWidgets::weekStep_data()
{
    QTest::addColumn<int>("weeks");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("expectedRow");
    QTest::addColumn<int>("beeps");

    QTest::newRow("down from the middle") << 21 << 5 << false << 4 << 0;
    QTest::newRow("down on the first week") << 21 << 0 << false << 0 << 1;
    QTest::newRow("up from the middle") << 21 << 5 << true << 6 << 0;
    QTest::newRow("up on the last week") << 21 << 20 << true << 20 << 1;
    QTest::newRow("one-week season up") << 1 << 0 << true << 0 << 1;
}

void TestWidgets::weekStep()
{
    QFETCH(int, weeks);
    QFETCH(int, row);
    QFETCH(bool, up);
    QFETCH(int, expectedRow);
    QFETCH(int, beeps);

    ScriptedPlatform platform;
    QListWidget list;
    FillWeekList(list, weeks);
    // The row can only be selected once the list is filled, so FillWeekList has to come first.
    list.setCurrentRow(row);
    if (up)
        WeekUp(list, platform);
    else
        WeekDown(list, platform);
    QCOMPARE(list.currentRow(), expectedRow);
    QCOMPARE(platform.beeps, beeps);
}

void TestWidgets::fillWeekList_listsEveryWeek()
{
    QListWidget list;
    // An entry added beforehand shows that filling appends and does not clear: 1 + 18 = 19
    // entries. With it at index 0, the index of a week's entry happens to equal its number.
    list.addItem(QStringLiteral("kept"));
    FillWeekList(list, 18);
    QCOMPARE(list.count(), 19);
    QCOMPARE(list.item(1)->text(), QStringLiteral("1"));
    QCOMPARE(list.item(18)->text(), QStringLiteral("18"));
}

// The sizes are offsets from the available screen area, so the rows work on whatever screen runs
// the tests. The odd -301 also exercises the integer division: without a window frame, 301 / 2
// gives a left margin of 150.
void TestWidgets::centerForm_data()
{
    QTest::addColumn<int>("extraWidth");
    QTest::addColumn<int>("extraHeight");
    QTest::newRow("smaller than the screen") << -301 << -200;
    QTest::newRow("wider and taller than the screen") << 400 << 300;
}

void TestWidgets::centerForm()
{
    QFETCH(int, extraWidth);
    QFETCH(int, extraHeight);

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    window.resize(area.width() + extraWidth, area.height() + extraHeight);
    CenterForm(window);
    const QSize size = window.frameGeometry().size();
    // For a window wider than the area the margin would be negative, for example -400 / 2 = -200.
    // The clamp to 0 pins it to the area's left edge so that its title and top left corner stay
    // reachable. Adding area.left() matters where a panel or dock takes up part of the screen.
    QCOMPARE(window.frameGeometry().left(), area.left() + std::max(0, (area.width() - size.width()) / 2));
    QCOMPARE(window.frameGeometry().top(), area.top() + std::max(0, (area.height() - size.height()) / 2));
}

// The season name is what follows the first three characters of the file name, up to the first
// dot: KES1994.INI gives 1994. The default file is captioned "Current" instead. An empty message
// column means that no message box is expected.
void TestWidgets::appendSeasonName_data()
{
    QTest::addColumn<QString>("iniName");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("message");

    QTest::newRow("current season") << "KESTREL.INI" << "Enter Results - Current" << "";
    QTest::newRow("archived year") << "KES1994.INI" << "Enter Results - 1994" << "";
    QTest::newRow("cut at the first dot") << "KES1994.OLD.INI" << "Enter Results - 1994" << "";
    // A name that is not a year is reported, yet it still goes into the caption.
    QTest::newRow("name not a year") << "KESOLD.INI" << "Enter Results - OLD" << "Year name <OLD> is not valid!";
    // A dot in the very first position does not end the name, so the whole rest, ".INI", is taken
    // and then reported as no valid year.
    QTest::newRow("dot right after the pattern") << "KES.INI" << "Enter Results - .INI"
                                                 << "Year name <.INI> is not valid!";
}

void TestWidgets::appendSeasonName()
{
    QFETCH(QString, iniName);
    QFETCH(QString, caption);
    QFETCH(QString, message);

    ScriptedPlatform platform;
    AppState state;
    state.DefaultIniFile = QStringLiteral("/pool/seasons/KESTREL.INI");
    state.IniFile = QStringLiteral("/pool/seasons/") + iniName;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Enter Results"));
    AppendSeasonName(window, state, platform);
    QCOMPARE(window.windowTitle(), caption);
    if (message.isEmpty()) {
        QVERIFY(platform.messages.empty());
    } else {
        // QCOMPARE leaves the test when it fails, so the count has to be checked before
        // messages[0] is read.
        QCOMPARE(platform.messages.size(), std::size_t(1));
        QCOMPARE(platform.messages[0].text, message);
        QCOMPARE(platform.messages[0].icon, MsgIcon::Exclamation);
    }
}

// Enum values are stored as int and cast back in the test. Only a Yes calls the save, and the
// window then closes only if that save succeeds.
void TestWidgets::changedQuestion_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saveWorks");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<int>("saves");

    QTest::newRow("unchanged closes without asking") << false << int(MsgAnswer::Yes) << true << true << 0;
    QTest::newRow("yes saves and closes") << true << int(MsgAnswer::Yes) << true << true << 1;
    QTest::newRow("yes with a failed save stays open") << true << int(MsgAnswer::Yes) << false << false << 1;
    QTest::newRow("no closes without saving") << true << int(MsgAnswer::No) << true << true << 0;
    QTest::newRow("cancel stays open") << true << int(MsgAnswer::Cancel) << true << false << 0;
}

void TestWidgets::changedQuestion()
{
    QFETCH(bool, changed);
    QFETCH(int, answer);
    QFETCH(bool, saveWorks);
    QFETCH(bool, closes);
    QFETCH(int, saves);

    ScriptedPlatform platform;
    // The answer has to be scripted before MayClose asks. In the unchanged row it is Yes, so a
    // question asked by mistake would show up as an unexpected message and a save.
    platform.answerNext(static_cast<MsgAnswer>(answer));
    int saved = 0;
    const bool closed = MayClose(platform, changed, QString::fromLatin1(ChangeSentence::Spread), [&] {
        ++saved;
        return saveWorks;
    });
    QCOMPARE(closed, closes);
    QCOMPARE(saved, saves);
    if (!changed) {
        QVERIFY(platform.messages.empty());
        // Without a change there is no message to inspect, so the remaining checks would have
        // nothing to index.
        return;
    }
    QCOMPARE(platform.messages.size(), std::size_t(1));
    const auto& m = platform.messages[0];
    QCOMPARE(m.text, QStringLiteral("The Spread has been changed.\r\n\r\nDo you want to save the changes?"));
    QCOMPARE(m.buttons, MsgButtons::YesNoCancel);
    QCOMPARE(m.icon, MsgIcon::Question);
    QCOMPARE(m.shownTitle(), QStringLiteral("Kestrel"));
}

void TestWidgets::weekPicker_opensOnCurrentWeek_data()
{
    QTest::addColumn<int>("maxWeeks");
    QTest::addColumn<int>("currentWeek");
    QTest::addColumn<int>("shown");

    QTest::newRow("week 5") << 21 << 5 << 5;
    QTest::newRow("first week") << 21 << 1 << 1;
    QTest::newRow("last week") << 21 << 21 << 21;
    // A current week past the end of the season falls back to the last one: 21 in an 18-week
    // season opens on 18, and state.CurrentWeek is corrected to 18 too.
    QTest::newRow("beyond the season") << 18 << 21 << 18;
}

void TestWidgets::weekPicker_opensOnCurrentWeek()
{
    QFETCH(int, maxWeeks);
    QFETCH(int, currentWeek);
    QFETCH(int, shown);

    ScriptedPlatform platform;
    AppState state;
    state.season.MaxWeeks = maxWeeks;
    state.CurrentWeek = currentWeek;
    QWidget window;
    WeekPicker picker(state, platform, &window);
    // Both spies must be attached before Start, which announces the opening week; a later spy
    // would miss that signal. Opening counts as showing a week but not as leaving one.
    QSignalSpy showSpy(&picker, &WeekPicker::showWeek);
    QSignalSpy leaveSpy(&picker, &WeekPicker::leavingWeek);
    picker.Start();

    auto* list = child<QListWidget>(window, "lbxWeek");
    QCOMPARE(list->count(), maxWeeks);
    QCOMPARE(list->currentRow(), shown - 1);
    QCOMPARE(showSpy.count(), 1);
    QCOMPARE(showSpy.at(0).at(0).toInt(), shown);
    QCOMPARE(leaveSpy.count(), 0);
    QCOMPARE(picker.ShownWeek(), shown);
    QCOMPARE(state.CurrentWeek, shown);
    auto* label = child<QLabel>(window, "lblWeek");
    QCOMPARE(label->text(), QStringLiteral("&Week:"));
    QCOMPARE(label->buddy(), list);
    child<SpinButton>(window, "spnWeek");
    // Whole rows only: no week number half cut off at the bottom edge.
    window.show();
    // The viewport height is only meaningful once the window is on screen and its layout has run.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const int row = list->sizeHintForRow(0);
    QCOMPARE(list->viewport()->height() % row, 0);
    QVERIFY(list->viewport()->height() >= 4 * row);
}

// Records both signals in one list so that their order can be checked as well as their number.
void TestWidgets::weekPicker_choiceBecomesCurrentWeek()
{
    ScriptedPlatform platform;
    AppState state;
    state.CurrentWeek = 5;
    WeekPicker picker(state, platform);
    QList<int> events; // leaving weeks negative, shown weeks positive
    connect(&picker, &WeekPicker::leavingWeek, this, [&](int w) { events << -w; });
    connect(&picker, &WeekPicker::showWeek, this, [&](int w) {
        // Inside a lambda QCOMPARE returns from the lambda only. On failure the week is then not
        // recorded, so the comparison of events below would fail as well.
        QCOMPARE(platform.busyDepth, 1); // the change runs under the busy pointer
        events << w;
    });
    picker.Start();
    // Row 7 is week 8, which explains the sequence expected below: 5 shown by Start, 5 left, 8
    // shown.
    picker.list()->setCurrentRow(7);

    // The extra parentheses keep the preprocessor from splitting the braced list at its commas.
    QCOMPARE(events, (QList<int>{5, -5, 8}));
    QCOMPARE(state.CurrentWeek, 8);
    QCOMPARE(platform.busyDepth, 0);

    // The next window opens where this one left off.
    WeekPicker next(state, platform);
    next.Start();
    QCOMPARE(next.ShownWeek(), 8);
}

void TestWidgets::weekPicker_spinArrows_data()
{
    QTest::addColumn<int>("currentWeek");
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("beeps");

    QTest::newRow("up goes to the next week") << 5 << "up" << 6 << 0;
    QTest::newRow("down goes to the previous week") << 5 << "down" << 4 << 0;
    QTest::newRow("down on week 1 beeps") << 1 << "down" << 1 << 1;
    // MaxWeeks is not set by this test, so the row relies on a default season of 21 weeks. It
    // needs adjusting if that default changes.
    QTest::newRow("up on the last week beeps") << 21 << "up" << 21 << 1;
}

void TestWidgets::weekPicker_spinArrows()
{
    QFETCH(int, currentWeek);
    QFETCH(QString, arrow);
    QFETCH(int, shown);
    QFETCH(int, beeps);

    ScriptedPlatform platform;
    AppState state;
    state.CurrentWeek = currentWeek;
    WeekPicker picker(state, platform);
    picker.Start();
    // The up and down buttons are looked up inside the spin button, with the arrow column serving
    // as the name. A real mouse click then covers the whole path from button to week change.
    auto* button = child<QToolButton>(*child<SpinButton>(picker, "spnWeek"), arrow);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(picker.ShownWeek(), shown);
    QCOMPARE(state.CurrentWeek, shown);
    QCOMPARE(platform.beeps, beeps);
}

// An alternative's picture number is 100 * helmet + team, so alternative 2 of team 6 is 206.
// Values other than 1 and 2, and teams without alternatives, fall back to the plain team number.
void TestWidgets::helmetPicture_data()
{
    QTest::addColumn<int>("team");
    QTest::addColumn<int>("helmet");
    QTest::addColumn<int>("picture");

    QTest::newRow("default shows alternative 1 of Cleveland") << 6 << 1 << 106;
    QTest::newRow("alternative 2 of Cleveland") << 6 << 2 << 206;
    QTest::newRow("0 is the base picture") << 12 << 0 << 12;
    QTest::newRow("alternative 2 of Indianapolis") << 12 << 2 << 212;
    QTest::newRow("alternative 1 of the Raiders") << 14 << 1 << 114;
    QTest::newRow("alternative 2 of New England") << 18 << 2 << 218;
    QTest::newRow("no third alternative") << 18 << 3 << 18;
    QTest::newRow("negative value") << 14 << -1 << 14;
    QTest::newRow("Dallas has no alternatives") << 7 << 2 << 7;
    QTest::newRow("default for a team without alternatives") << 7 << 1 << 7;
    QTest::newRow("no team") << 0 << 1 << 0;
}

void TestWidgets::helmetPicture()
{
    QFETCH(int, team);
    QFETCH(int, helmet);
    QFETCH(int, picture);
    QCOMPARE(HelmetPictureIndex(team, helmet), picture);
    // Team 0 stands for no team and is tried only on the index function; the season lookup is
    // exercised for real team numbers.
    if (team > 0) {
        Season season;
        season.TeamHelmet[static_cast<std::size_t>(team)] = helmet;
        QCOMPARE(HelmetPictureFor(season, team), picture);
    }
}

// In the modern league a team's location can select a separate picture, numbered RelocatedPicture
// + team, as long as no alternative is chosen (helmet 0). An older location such as "St.Louis"
// keeps the plain picture, and so does a season that is not given the modern league.
void TestWidgets::relocatedTeamHelmet_data()
{
    QTest::addColumn<bool>("modern");
    QTest::addColumn<int>("team");
    QTest::addColumn<QString>("location");
    QTest::addColumn<int>("helmet");
    QTest::addColumn<int>("picture");

    QTest::newRow("Tennessee today") << true << 11 << "Tennessee" << 0 << RelocatedPicture + 11;
    QTest::newRow("LA Rams today") << true << 15 << "LA Rams" << 0 << RelocatedPicture + 15;
    QTest::newRow("LA Chargers today") << true << 24 << "LA Chargers" << 0 << RelocatedPicture + 24;
    QTest::newRow("Rams of a 2015 season") << true << 15 << "St.Louis" << 0 << 15;
    QTest::newRow("Chargers of a 2016 season") << true << 24 << "san diego" << 0 << 24;
    QTest::newRow("Las Vegas keeps the Raiders' colours") << true << 14 << "Las Vegas" << 0 << 14;
    // A chosen alternative takes precedence over the location: 100 * 1 + 14 = 114.
    QTest::newRow("a chosen alternative wins") << true << 14 << "Las Vegas" << 1 << 114;
    QTest::newRow("Baltimore has one scheme") << true << 31 << "Baltimore" << 0 << 31;
    QTest::newRow("30-team league renamed") << false << 15 << "LA Rams" << 0 << 15;
}

void TestWidgets::relocatedTeamHelmet()
{
    QFETCH(bool, modern);
    QFETCH(int, team);
    QFETCH(QString, location);
    QFETCH(int, helmet);
    QFETCH(int, picture);
    Season season;
    if (modern)
        season.League = ModernLeague();
    const auto t = static_cast<std::size_t>(team);
    season.TeamLocation[t] = location;
    season.TeamHelmet[t] = helmet;
    QCOMPARE(HelmetPictureFor(season, team), picture);
    QVERIFY(HelmetPictureExists(picture));
    // A relocated picture has to look different from the team's usual one, so a scheme copied over
    // with the same stripe colour would fail here.
    if (picture > RelocatedPicture)
        QVERIFY(HelmetPictureColours(picture).stripe != HelmetPictureColours(team).stripe);
}

void TestWidgets::helmetPixmap_drawnForScreenDensity()
{
    const QPixmap sharp = HelmetPixmap(106, 2.0);
    // At density 2.0 the pixmap holds twice the pixels in each direction but still takes up
    // HelmetSize when laid out. Both sizes are checked because a missing pixel ratio would make
    // the helmet appear twice as large.
    QCOMPARE(sharp.size(), QSize(2 * HelmetSize, 2 * HelmetSize));
    QCOMPARE(sharp.devicePixelRatio(), 2.0);
    QCOMPARE(sharp.deviceIndependentSize(), QSizeF(HelmetSize, HelmetSize));

    const QImage alt1 = sharp.toImage();
    // QImage coordinates are device pixels: at density 2.0, pixel (26, 24) lies at (13, 12) in
    // layout units. Changing the density or the helmet's outline means choosing these points
    // again.
    QCOMPARE(qAlpha(alt1.pixel(0, 0)), 0);      // corner outside the shell
    QCOMPARE(qAlpha(alt1.pixel(26, 24)), 255);  // on the dome
    const QImage base = HelmetPixmap(6, 2.0).toImage();
    const QImage alt2 = HelmetPixmap(206, 2.0).toImage();
    QVERIFY(base != alt1);
    QVERIFY(base != alt2);
    QVERIFY(alt1 != alt2);

    // The shell below the stripe shows the scheme's shell colour (Buffalo: red under a navy stripe).
    const QColor side = QColor(HelmetPixmap(3, 2.0).toImage().pixel(18, 42));
    const QColor shell = HelmetPictureColours(3).shell;
    const QColor stripe = HelmetPictureColours(3).stripe;
    // Hue is an angle, so the shorter way round the circle counts: 350 and 10 differ by 340, which
    // becomes 360 - 340 = 20. Reds lie on both sides of 0, so a plain difference could reject a
    // matching shell. Comparing hues also leaves room for lighter or darker shades of the same
    // colour.
    auto hueDistance = [](const QColor& a, const QColor& b) {
        const int d = std::abs(a.hslHue() - b.hslHue());
        return std::min(d, 360 - d);
    };
    QVERIFY2(hueDistance(side, shell) < 15, qPrintable(side.name()));
    QVERIFY(hueDistance(side, stripe) > 60);
}

// The other topics are pages beside the contents page: only the file name of the given path is
// replaced, and its directory stays.
void TestWidgets::helpTopicFile_data()
{
    QTest::addColumn<int>("topic");
    QTest::addColumn<QString>("page");
    QTest::newRow("contents") << int(HelpTopic::Contents) << "/opt/kestrel/help/index.html";
    QTest::newRow("search") << int(HelpTopic::Search) << "/opt/kestrel/help/topics.html";
    QTest::newRow("how to use") << int(HelpTopic::HowToUse) << "/opt/kestrel/help/using-help.html";
}

void TestWidgets::helpTopicFile()
{
    QFETCH(int, topic);
    QFETCH(QString, page);
    QCOMPARE(HelpTopicFile(QStringLiteral("/opt/kestrel/help/index.html"), static_cast<HelpTopic>(topic)), page);
}

void TestWidgets::qtPlatform_busyPointerNests()
{
    QtPlatform platform;
    // The override cursor belongs to the whole application, so a wait cursor left behind by an
    // earlier test would spoil the checks below.
    QVERIFY(!QApplication::overrideCursor());
    platform.busy();
    {
        // The guard takes a second busy level and gives it back at the end of the block. The
        // pointer may only go away with the outer idle call.
        BusyGuard inner(platform);
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QVERIFY(QApplication::overrideCursor()); // still busy: the outer call is open
    platform.idle();
    QVERIFY(!QApplication::overrideCursor());
    platform.idle(); // an extra idle does not undo someone else's pointer
    QVERIFY(!QApplication::overrideCursor());
}

void TestWidgets::qtPlatform_enterAnswers_data()
{
    QTest::addColumn<int>("buttons");
    // Enter has to pick the default button, which differs between the two Yes/No variants:
    // YesNoDefaultNo must answer No.
    QTest::addColumn<int>("answer"); // of Enter, the default button
    QTest::newRow("Yes No") << int(MsgButtons::YesNo) << int(MsgAnswer::Yes);
    QTest::newRow("Yes No, No the default") << int(MsgButtons::YesNoDefaultNo) << int(MsgAnswer::No);
    QTest::newRow("Yes No Cancel") << int(MsgButtons::YesNoCancel) << int(MsgAnswer::Yes);
}

void TestWidgets::qtPlatform_enterAnswers()
{
    QFETCH(int, buttons);
    QFETCH(int, answer);
    QtPlatform platform;
    bool pressed = false;
    // messageBox blocks until it is answered, so the key press has to be queued beforehand. The
    // timer fires in the message box's own event loop, when the box is the active modal widget.
    QTimer::singleShot(0, [&pressed] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            QTest::keyClick(box, Qt::Key_Return);
            pressed = true;
        }
    });
    const MsgAnswer got = platform.messageBox(QStringLiteral("Go ahead?"), MsgButtons(buttons), MsgIcon::Question);
    // Shows that the answer came from the Enter key sent here and not from a box that closed by
    // itself.
    QVERIFY(pressed);
    QCOMPARE(int(got), answer);
}

} // namespace kestrel::test

KESTREL_TEST_MAIN(kestrel::test::TestWidgets)
#include "test_widgets.moc"
