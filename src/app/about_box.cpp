/*
 * Builds one window that serves as start-up splash or as about box. The constructor makes the same
 * widgets for both modes, then hides those the mode does not use and sets the window flags to
 * match, and only then fits the size and centres the window. Afterwards ShowProgress can change
 * the text of one panel and paint it at once, so the splash keeps up while its caller is still
 * busy loading.
 */
#include "app/about_box.h"

#include "season/constants.h"
#include "widgets/dialog_helpers.h"
#include "widgets/helmet.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrel {

namespace {

class EmblemView : public QWidget {
public:
    explicit EmblemView(QWidget* parent) : QWidget(parent) { setFixedSize(2 * HelmetSize, 2 * HelmetSize); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        DrawHelmet(painter, QRectF(rect()), EmblemColours());
    }
};

QLabel* Panel(const QString& name, const QString& text, QWidget* parent)
{
    auto* panel = new QLabel(text, parent);
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignCenter);
    panel->setMargin(4);
    return panel;
}

} // namespace

frmAbout::frmAbout(Mode mode, QWidget* parent)
    : QDialog(parent), mode_(mode)
{
    setObjectName(QStringLiteral("frmAbout"));

    auto* panApplication = Panel(QStringLiteral("panApplication"), QString::fromLatin1(ApplicationName), this);
    // This is a copy of the panel's font, so the doubled size and the bold reach the panel only
    // through setFont.
    QFont big = panApplication->font();
    big.setPointSizeF(big.pointSizeF() * 2.0);
    big.setBold(true);
    panApplication->setFont(big);
    auto* panVersion = Panel(QStringLiteral("panVersion"), QString::fromLatin1(ApplicationVersion), this);
    auto* description = new QLabel(
        QStringLiteral("Runs an office football pool over one NFL season: the schedule, point spreads and "
                       "results of every week, the players' picks, the pool standings, and the league's "
                       "tables and statistics."),
        this);
    description->setObjectName(QStringLiteral("lblDescription"));
    description->setWordWrap(true);
    // Made in both modes, so ShowProgress has a label to write to even where it is hidden.
    panPleaseWait_ = Panel(QStringLiteral("panPleaseWait"), QStringLiteral("Loading - Please Wait..."), this);

    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(panApplication);
    text->addWidget(panVersion);
    text->addWidget(description);
    auto* top = new QHBoxLayout;
    top->addWidget(new EmblemView(this), 0, Qt::AlignTop);
    top->addLayout(text, 1);
    // Without a window frame the splash needs an edge of its own.
    auto* edge = new QFrame(this);
    edge->setFrameStyle(mode_ == Mode::Splash ? QFrame::WinPanel | QFrame::Raised : QFrame::NoFrame);
    auto* inner = new QVBoxLayout(edge);
    inner->addLayout(top);
    inner->addWidget(panPleaseWait_);
    inner->addWidget(cmdOK, 0, Qt::AlignRight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edge);
    setFixedWidth(420);

    if (mode_ == Mode::Splash) {
        setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
        setWindowTitle(QString());
        cmdOK->hide();
    } else {
        // No minimise, maximise or task-switch entries: a plain modal box.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        setWindowTitle(QStringLiteral("About ") + QString::fromLatin1(ApplicationName));
        panPleaseWait_->hide();
        setModal(true);
    }
    // Comes after the mode has hidden its widgets, which then take no room in the layout. The
    // width is fixed, so only the height is fitted, and centring needs that final size.
    adjustSize();
    CenterForm(*this);
}

void frmAbout::ShowProgress(const QString& text)
{
    panPleaseWait_->setText(text);
    // The new text alone would only schedule a paint, which waits for the event loop; repaint
    // draws it now.
    panPleaseWait_->repaint();
    // Lets other pending events through but leaves clicks and keys queued, so they cannot start
    // anything in the middle of the caller's work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace kestrel
