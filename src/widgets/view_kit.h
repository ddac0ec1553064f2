#pragma once

#include <QFont>
#include <QGroupBox>
#include <QString>

#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

class QBoxLayout;
class QButtonGroup;
class QListWidget;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace kestrel {

// The pieces the pool and league views and the list dialogs are built of,
// so they look and behave alike: fixed-width lists under a column header,
// the Print and OK buttons, rows of option buttons, a list beside its buttons.

// The fixed-width font of a view's lists.
QFont FixedListFont();

// Where the style starts an item's text inside its cell.
int ItemTextMargin(const QListWidget& list);

// A frame whose caption starts where the text of its list starts, so a
// column header as caption stands over the columns. A caption longer than
// the frame is cut at its edge instead of widening the frame.
class HeaderFrame final : public QGroupBox {
public:
    explicit HeaderFrame(QWidget* parent = nullptr);
    void AlignWith(QListWidget* list) { list_ = list; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QListWidget* list_ = nullptr;
};

// A fixed-width list of single choice (uniform lines, never elided or
// scrolled sideways) in a header frame of the same font.
HeaderFrame* NewHeaderList(QWidget* parent, const QString& frameName, const QString& listName, QListWidget*& list);

// Makes the list just wide enough for columns characters of its font (plus
// a vertical scroll bar when withScrollBar) and high enough for lines lines.
void SizeListForText(QListWidget& list, int columns, int lines, bool withScrollBar);
// The least size of a list that may grow: lines of columns characters show
// whole beside the vertical scroll bar.
void SetMinimumListSize(QListWidget& list, int columns, int lines);

// The texts of the list's lines, top to bottom.
std::vector<QString> ListTexts(const QListWidget& list);
// Makes the line whose data in role is key the current one and scrolls to
// it; false when no line has it.
bool SelectLineWithKey(QListWidget& list, int key, int role);

// A view's "&Print" button, which Enter never presses.
QPushButton* NewPrintButton(QWidget& view);
// A button Enter never presses.
QPushButton* NewSideButton(QWidget& view, const QString& caption, const QString& objectName);
// A view's "OK" button, the default one.
QPushButton* NewOkButton(QWidget& view, const QString& objectName = QStringLiteral("cmdOk"));
// The buttons stacked at the top of a column.
QVBoxLayout* ButtonColumn(std::initializer_list<QPushButton*> buttons);

// A list dialog's face, fixed in size: the list on the left; on the right
// the tools at the top and OK and Cancel at the bottom.
void LayOutListDialog(QWidget& dialog, QListWidget* list, std::initializer_list<QPushButton*> tools, QPushButton* ok,
                      QPushButton* cancel);

// Makes view fit its screen when its least size does not: first the lists
// that may grow show fewer lines; if that is not enough, all but the
// controls in keep (its buttons, and a week picker that sits among them)
// goes into a scroll area, and those stand in a column beside it, always in
// view. Where the view fits, nothing changes.
// Called once its layout and captions are in place, before it is centred.
void FitViewToScreen(QWidget& view, std::initializer_list<QWidget*> keep);

// An option button for each caption, named prefix + "_" + index, in group
// under that index and in layout.
void AddOptionButtons(QButtonGroup& group, QWidget* parent, QBoxLayout& layout, std::span<const QString> captions,
                      const QString& prefix, std::span<QRadioButton*> buttons);

// A view that shows the season as the file holds it now: while it is open,
// picks saved by the pick page (or any writer) are read in, and refresh is
// called to show them. An editing dialog never asks for this, since the
// season is what its working copies were taken from.
void RefreshWhenSeasonChanges(QWidget& view, std::function<void()> refresh);
// What window asked to be called with; empty when it did not ask.
std::function<void()> SeasonChangeRefresh(const QWidget* window);

} // namespace kestrel
