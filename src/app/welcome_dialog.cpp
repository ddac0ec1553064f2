#include "app/welcome_dialog.h"

#include "widgets/dialog_helpers.h"
#include "widgets/window_setup.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace kestrel {

frmWelcome::frmWelcome(const QString& seasonFile, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWelcome"));
    setWindowTitle(QStringLiteral("Welcome to Kestrel"));
    SetHelpPage(*this, QStringLiteral("getting-started.html"));

    auto* icon = new QLabel(this);
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation, nullptr, this).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);
    auto* text = new QLabel(
        QStringLiteral("<p><b>Welcome to Kestrel.</b></p>"
                       "<p>There is no season in %1 yet. How would you like to begin?</p>"
                       "<p>A season of either league, for any year, can be made later with File &gt; New Season.</p>")
            .arg(QDir::toNativeSeparators(QFileInfo(seasonFile).absolutePath()).toHtmlEscaped()),
        this);
    text->setObjectName(QStringLiteral("lblWelcome"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    text->setMinimumWidth(fontMetrics().horizontalAdvance(QString(52, u'n')));

    auto add = [this](const QString& caption, const char* name, Choice choice) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, choice] {
            choice_ = choice;
            choice == Choice::Later ? reject() : accept();
        });
        return button;
    };
    QPushButton* cmdNew = add(QStringLiteral("A new season of the &32-team league"), "cmdNewSeason", Choice::NewSeason32);
    QPushButton* cmdImport = add(QStringLiteral("A new season &imported from a games table..."), "cmdImport", Choice::Import);
    QPushButton* cmdSample = add(QStringLiteral("A copy of the &1995 sample season"), "cmdSample", Choice::Sample);
    QPushButton* cmdLater = add(QStringLiteral("&Later: an empty season, nothing written"), "cmdLater", Choice::Later);
    cmdNew->setDefault(true);

    auto* choices = new QVBoxLayout;
    choices->addWidget(text);
    choices->addSpacing(6);
    for (QPushButton* b : {cmdNew, cmdImport, cmdSample, cmdLater})
        choices->addWidget(b);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(icon);
    layout->addLayout(choices, 1);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    CenterForm(*this);
    cmdNew->setFocus();
}

} // namespace kestrel
