#pragma once

#include <QFont>
#include <QGroupBox>

class QListWidget;

namespace kestrel {

// What the three league windows share: the fixed-width font of their lists
// and a frame whose caption is the column header of the list inside it.

QFont LeagueListFont();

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

// Makes the list just wide enough for columns characters of its font (plus
// a vertical scroll bar when withScrollBar) and high enough for lines lines.
void SizeListForText(QListWidget& list, int columns, int lines, bool withScrollBar);

} // namespace kestrel
