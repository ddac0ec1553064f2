/*
 * Builds and sizes the shared parts of views and dialogs, and lets a view register a callback for
 * season changes. Lists and their header captions use one font and one text margin, which the
 * drawing and the size calculations both rely on. A view is first built from these parts and laid
 * out; FitViewToScreen() then measures that layout and rebuilds it only if shrinking lists is not
 * enough. Widgets are handed to Qt parents, which delete them.
 */
#include "widgets/view_kit.h"

#include "print/report_output.h"
#include "widgets/window_setup.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

#include <algorithm>

namespace kestrel {

// The style hint and fixed pitch steer Qt to another typewriter font if the named one is not
// there, since the columns depend on equal character widths.
QFont FixedListFont()
{
    QFont font(ResolveReportFont(QStringLiteral("Courier New")));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(9.75);
    return font;
}

// Follows Qt's item drawing, which insets text by the focus frame margin plus one pixel. The
// caption position and both list size functions use it, so they must change together.
int ItemTextMargin(const QListWidget& list)
{
    return list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
}

HeaderFrame::HeaderFrame(QWidget* parent) : QGroupBox(parent) {}

// The height still comes from the group box, because it has to include room for the caption.
QSize HeaderFrame::minimumSizeHint() const
{
    // The contents decide the width, never the caption.
    QSize contents = layout() ? layout()->minimumSize() : QSize();
    const QSize full = QGroupBox::minimumSizeHint();
    return {contents.width(), full.height()};
}

QSize HeaderFrame::sizeHint() const
{
    QSize contents = layout() ? layout()->sizeHint() : QSize();
    return {contents.width(), QGroupBox::sizeHint().height()};
}

// Lets the style draw the box without its label, then draws the caption itself, starting at the
// list's text. With the viewport 12 pixels from the frame's left edge and a text margin of 4, the
// caption starts at 16. Without a list it starts where the style would put it.
void HeaderFrame::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QRect label = style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
    option.subControls &= ~QStyle::SC_GroupBoxLabel;
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
    int left = label.left();
    if (list_)
        left = list_->viewport()->mapTo(this, QPoint(0, 0)).x() + ItemTextMargin(*list_);
    const QRect room(left, label.top(), width() - left, label.height());
    // Cuts a long caption at the right edge of the frame.
    painter.setClipRect(room);
    painter.drawItemText(room, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), title(),
                         QPalette::WindowText);
}

// Returns the frame and hands the list back through the reference. The frame owns the list and
// parent owns the frame, so the caller deletes neither while parent is set.
HeaderFrame* NewHeaderList(QWidget* parent, const QString& frameName, const QString& listName, QListWidget*& list)
{
    auto* frame = new HeaderFrame(parent);
    frame->setObjectName(frameName);
    frame->setFont(FixedListFont());
    list = new QListWidget(frame);
    list->setObjectName(listName);
    list->setFont(FixedListFont());
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Qt then measures one line and uses its size for all, so every line must have the same
    // height.
    list->setUniformItemSizes(true);
    // Fixed-width lines are cut at the edge, never shortened with an ellipsis.
    list->setTextElideMode(Qt::ElideNone);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frame->AlignWith(list);
    auto* layout = new QVBoxLayout(frame);
    layout->addWidget(list);
    return frame;
}

// Adds up text, margins, frame, scroll bar and half a character to spare. For 40 columns of 8
// pixels, margin 3, frame 1 and a bar of 17, the width is 320 + 6 + 2 + 17 + 4 = 349. Ten lines of
// 15 pixels give a height of 150 + 2 + 2 = 154. Both are fixed, so FitViewToScreen() will not
// shrink such a list.
void SizeListForText(QListWidget& list, int columns, int lines, bool withScrollBar)
{
    const QFontMetrics fm(list.font());
    QStyle* style = list.style();
    const int frame = list.frameWidth();
    const int textMargin = ItemTextMargin(list);
    const int scrollBar = withScrollBar ? style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list) : 0;
    const int width = fm.horizontalAdvance(QString(columns, u'0')) + 2 * textMargin + 2 * frame + scrollBar
                      + fm.averageCharWidth() / 2;
    list.setFixedWidth(width);
    list.setFixedHeight(fm.lineSpacing() * lines + 2 * frame + 2);
}

// Sets only minimums, which leaves the maximum height open and so marks the list as one
// FitViewToScreen() may shrink. The font must be set first, as it is measured here.
void SetMinimumListSize(QListWidget& list, int columns, int lines)
{
    const QFontMetrics fm(list.font());
    const int frame = list.frameWidth();
    const int scrollBar = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
    list.setMinimumWidth(fm.horizontalAdvance(QString(columns, u'0')) + 2 * ItemTextMargin(list) + 2 * frame
                         + scrollBar + fm.averageCharWidth());
    list.setMinimumHeight(fm.lineSpacing() * lines + 2 * frame);
}

std::vector<QString> ListTexts(const QListWidget& list)
{
    std::vector<QString> texts;
    texts.reserve(static_cast<std::size_t>(list.count()));
    for (int row = 0; row < list.count(); ++row)
        texts.push_back(list.item(row)->text());
    return texts;
}

// The first match wins if several lines share the key. Data that is missing or not a number reads
// as 0, so key 0 also matches such a line. When nothing matches, the current line stays as it was.
bool SelectLineWithKey(QListWidget& list, int key, int role)
{
    for (int row = 0; row < list.count(); ++row) {
        if (list.item(row)->data(role).toInt() == key) {
            list.setCurrentRow(row);
            list.scrollToItem(list.item(row));
            return true;
        }
    }
    return false;
}

QPushButton* NewSideButton(QWidget& view, const QString& caption, const QString& objectName)
{
    auto* button = new QPushButton(caption, &view);
    button->setObjectName(objectName);
    // Buttons in a QDialog are auto-default unless told otherwise, and would then take Enter away
    // from the OK button when focused.
    button->setAutoDefault(false);
    return button;
}

QPushButton* NewPrintButton(QWidget& view)
{
    return NewSideButton(view, QStringLiteral("&Print"), QStringLiteral("cmdPrint"));
}

QPushButton* NewOkButton(QWidget& view, const QString& objectName)
{
    auto* button = new QPushButton(QStringLiteral("OK"), &view);
    button->setObjectName(objectName);
    button->setDefault(true);
    return button;
}

// The column has no parent yet; the caller has to add it to a layout, which then owns it.
QVBoxLayout* ButtonColumn(std::initializer_list<QPushButton*> buttons)
{
    auto* column = new QVBoxLayout;
    for (QPushButton* button : buttons)
        column->addWidget(button);
    column->addStretch();
    return column;
}

void LayOutListDialog(QWidget& dialog, QListWidget* list, std::initializer_list<QPushButton*> tools, QPushButton* ok,
                      QPushButton* cancel)
{
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : tools)
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QGridLayout(&dialog);
    layout->addWidget(list, 0, 0);
    layout->addLayout(buttons, 0, 1);
    // Keeps the dialog at its preferred size, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

namespace {

// The least size the layout gives its widget.
QSize LeastSize(const QLayout& layout)
{
    // A fixed-size layout holds its widget at the size hint, so its minimum could be smaller than
    // the widget can really become.
    return layout.sizeConstraint() == QLayout::SetFixedSize ? layout.totalSizeHint() : layout.totalMinimumSize();
}

bool Fits(const QSize& size, const QSize& room)
{
    return size.width() <= room.width() && size.height() <= room.height();
}

// Searches nested layouts too. Only the layout item is deleted; the widget itself lives on and can
// be placed again.
void RemoveFromLayout(QLayout& layout, QWidget* widget)
{
    // Runs backwards because takeAt() moves the later items down by one.
    for (int i = layout.count() - 1; i >= 0; --i) {
        QLayoutItem* item = layout.itemAt(i);
        if (item->widget() == widget)
            delete layout.takeAt(i);
        else if (item->layout())
            RemoveFromLayout(*item->layout(), widget);
    }
}

// The lines a list that was made smaller still shows.
constexpr int FewestLines = 4;

} // namespace

// Works in two stages and stops at the first that fits: lower the minimum height of growable
// lists, then move the layout into a scroll area. A view without a layout is left alone.
void FitViewToScreen(QWidget& view, std::initializer_list<QWidget*> keep)
{
    QLayout* layout = view.layout();
    if (!layout)
        return;
    const QSize room = RoomOnScreen(view);
    if (Fits(LeastSize(*layout), room))
        return;
    // Taken before any list changes, so that the view is still opened as large as the screen
    // allows. A preferred 600 by 900 in a room of 1000 by 700 becomes 600 by 700, not the new
    // minimum.
    const QSize full = layout->totalSizeHint();

    if (LeastSize(*layout).height() > room.height()) {
        for (QListWidget* list : view.findChildren<QListWidget*>()) {
            if (list->minimumHeight() >= list->maximumHeight())
                continue; // of fixed size
            const int fewest = list->fontMetrics().lineSpacing() * FewestLines + 2 * list->frameWidth();
            // Taking the smaller value means a list that already allows fewer lines is never made
            // taller.
            list->setMinimumHeight(std::min(list->minimumHeight(), fewest));
        }
        // Layouts cache their sizes; the next measurement has to see the new minimums.
        layout->invalidate();
        if (Fits(LeastSize(*layout), room)) {
            view.resize(full.boundedTo(room).expandedTo(LeastSize(*layout)));
            return;
        }
    }

    // A fixed size the old layout gave the view no longer holds.
    view.setMinimumSize(0, 0);
    view.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Done before the layout changes owner, since setLayout() below moves the widgets still in it
    // into the scrolled contents.
    for (QWidget* button : keep)
        RemoveFromLayout(*layout, button);
    const QMargins margins = layout->contentsMargins();
    auto* contents = new QWidget;
    contents->setObjectName(QStringLiteral("wgtViewContents"));
    contents->setLayout(layout); // takes it from the view, with its widgets
    auto* area = new QScrollArea(&view);
    area->setObjectName(QStringLiteral("scrView"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(contents);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, margins.top(), 0, margins.bottom());
    for (QWidget* button : keep)
        column->addWidget(button);
    column->addStretch();
    // Possible only now: a widget holds one layout, and the old one has gone to contents.
    auto* outer = new QHBoxLayout(&view);
    outer->setContentsMargins(0, 0, margins.right(), 0);
    outer->addWidget(area, 1);
    outer->addLayout(column);

    const int bar = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Allows for both scroll bars. Contents of 900 by 1100, a bar of 17, spacing 6, a column of 80
    // by 200 and a right margin of 11 want 1014 by 1117; a room of 1000 by 700 cuts that to 1000
    // by 700, and the outer layout's minimum has the last word.
    const QSize wanted(contents->sizeHint().width() + bar + outer->spacing() + column->sizeHint().width()
                           + margins.right(),
                       std::max(contents->sizeHint().height() + bar, column->sizeHint().height()));
    view.resize(wanted.boundedTo(room).expandedTo(outer->totalMinimumSize()));
}

void AddOptionButtons(QButtonGroup& group, QWidget* parent, QBoxLayout& layout, std::span<const QString> captions,
                      const QString& prefix, std::span<QRadioButton*> buttons)
{
    // Stops at the shorter span, so three captions with two buttons make two. The id equals the
    // index, which lets the group's checkedId() serve as an index into captions. No button is
    // checked here.
    for (std::size_t i = 0; i < captions.size() && i < buttons.size(); ++i) {
        const int id = static_cast<int>(i);
        buttons[i] = new QRadioButton(captions[i], parent);
        buttons[i]->setObjectName(prefix + QStringLiteral("_%1").arg(id));
        group.addButton(buttons[i], id);
        layout.addWidget(buttons[i]);
    }
}

namespace {

constexpr const char* RefreshHolderName = "kestrelSeasonRefresh";

// Carries the callback as a child object of the view, so it is deleted with the view and needs no
// separate register.
class SeasonRefreshHolder final : public QObject {
public:
    SeasonRefreshHolder(QObject* parent, std::function<void()> refresh)
        : QObject(parent)
        , refresh_(std::move(refresh))
    {
        setObjectName(QString::fromLatin1(RefreshHolderName));
    }
    std::function<void()> refresh_;
};

} // namespace

void RefreshWhenSeasonChanges(QWidget& view, std::function<void()> refresh)
{
    // The view owns the holder as its parent. The lookup takes the first holder it finds, so a
    // view should register once.
    new SeasonRefreshHolder(&view, std::move(refresh));
}

// Looks at direct children only and returns a copy of the callback. The copy does not keep the
// window alive, and callers must test it for empty before calling.
std::function<void()> SeasonChangeRefresh(const QWidget* window)
{
    if (!window)
        return {};
    for (QObject* child : window->children())
        if (auto* holder = dynamic_cast<SeasonRefreshHolder*>(child))
            return holder->refresh_;
    return {};
}

} // namespace kestrel
