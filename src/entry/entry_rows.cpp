#include "entry_rows.h"

#include "week_picker.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrel {

int GridRow(int game, int maxGames)
{
    // The gap takes row maxGames.
    return game == maxGames ? maxGames + 1 : game;
}

EntryFrame BuildEntryFrame(QWidget& dialog, WeekPicker& week, int maxGames)
{
    EntryFrame f;
    f.outer = new QVBoxLayout(&dialog);
    f.outer->setContentsMargins(8, 6, 8, 8);
    f.outer->setSpacing(8);
    f.top = new QHBoxLayout;
    f.top->addWidget(&week, 0, Qt::AlignLeft | Qt::AlignTop);
    f.top->addStretch();
    f.outer->addLayout(f.top);

    f.rows = new QGridLayout;
    f.rows->setHorizontalSpacing(6);
    f.rows->setVerticalSpacing(3);
    const int rowHeight = QLineEdit().sizeHint().height();
    for (int game = FirstGame; game <= maxGames; ++game)
        f.rows->setRowMinimumHeight(GridRow(game, maxGames), rowHeight);
    f.rows->setRowMinimumHeight(maxGames, rowHeight / 2);
    // Extra width goes to the right of the rows, never into them.
    auto* rowsLine = new QHBoxLayout;
    rowsLine->addLayout(f.rows);
    rowsLine->addStretch();
    f.outer->addLayout(rowsLine);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    f.cmdOK = new QPushButton(QStringLiteral("OK"), &dialog);
    f.cmdOK->setObjectName(QStringLiteral("cmdOK"));
    f.cmdOK->setDefault(true);
    f.cmdCancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    f.cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {f.cmdOK, f.cmdCancel}) {
        b->setMinimumWidth(75);
        buttons->addWidget(b);
    }
    f.outer->addSpacing(2);
    f.outer->addLayout(buttons);
    return f;
}

QLabel* AddColumnHeading(EntryFrame& frame, const QString& text, int column, const char* objectName)
{
    auto* label = new QLabel(text, frame.rows->parentWidget());
    if (objectName)
        label->setObjectName(QLatin1String(objectName));
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    frame.rows->addWidget(label, 0, column, Qt::AlignLeft | Qt::AlignBottom);
    return label;
}

QLineEdit* NewEntryBox(QWidget& dialog, const QString& objectName, const QString& sample)
{
    auto* box = new QLineEdit(&dialog);
    box->setObjectName(objectName);
    box->setAlignment(Qt::AlignRight);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(sample) + 16);
    return box;
}

bool SelectOnEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            // After the click that gave the focus has placed the caret.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void FixEntrySize(QWidget& dialog)
{
    dialog.setFixedSize(dialog.sizeHint());
}

} // namespace kestrel
