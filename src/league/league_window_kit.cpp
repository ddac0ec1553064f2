#include "league_window_kit.h"

#include "report_output.h"

#include <QLayout>
#include <QListWidget>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStylePainter>

namespace kestrel {

namespace {

// Where the style starts an item's text inside its cell.
int ItemTextMargin(const QListWidget& list)
{
    return list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
}

} // namespace

QFont LeagueListFont()
{
    QFont font(ResolveReportFont(QStringLiteral("Courier New")));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(9.75);
    return font;
}

HeaderFrame::HeaderFrame(QWidget* parent) : QGroupBox(parent) {}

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
    painter.setClipRect(room);
    painter.drawItemText(room, Qt::AlignLeft | Qt::AlignVCenter, palette(), isEnabled(), title(),
                         QPalette::WindowText);
}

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

} // namespace kestrel
