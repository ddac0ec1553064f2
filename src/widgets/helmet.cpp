#include "widgets/helmet.h"

#include "season/constants.h"
#include "season/teams.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace kestrel {

namespace {

struct Scheme {
    unsigned shell, stripe, trim, mask;
};

constexpr unsigned Grey = 0x9aa0a6;
constexpr unsigned White = 0xffffff;

// Base schemes, teams 1 .. 32 (31 and 32 play in the modern league only).
constexpr std::array<Scheme, MostTeams + 1> BaseSchemes{{
    {0xc8c8c8, 0x808080, 0x808080, Grey},     // no team
    {White, 0x97233f, 0x000000, Grey},        // Arizona
    {0x1a1a1a, 0xc8102e, White, Grey},        // Atlanta
    {0xc8102e, 0x00338d, White, 0x00338d},    // Buffalo
    {0x0b162a, 0xe64100, White, 0x0b162a},    // Chicago
    {0xfb4f14, 0x000000, 0x000000, Grey},     // Cincinnati
    {0xff3c00, 0x4b2e1e, White, Grey},        // Cleveland
    {0xb0b7bc, 0x003594, White, Grey},        // Dallas
    {0x002244, 0xfb4f14, White, Grey},        // Denver
    {0xb0b7bc, 0x0076b6, 0x000000, Grey},     // Detroit
    {0xffb612, 0x203731, White, Grey},        // Green Bay
    {0x6fa8dc, 0xc8102e, White, Grey},        // Houston
    {White, 0x003a70, 0x003a70, 0x003a70},    // Indianapolis
    {0xe31837, White, 0xffb81c, Grey},        // Kansas City
    {0xa5acaf, 0x000000, 0x000000, Grey},     // LA Raiders
    {0x002244, 0xc9a14a, White, Grey},        // St.Louis
    {White, 0x008e97, 0xfc4c02, 0x008e97},    // Miami
    {0x4f2683, White, 0xffc62f, Grey},        // Minnesota
    {0xc0c0c0, 0x002244, 0xc60c30, Grey},     // New England
    {0xd3bc8d, 0x000000, White, Grey},        // New Orleans
    {0x0b2265, 0xa71930, White, Grey},        // NY Giants
    {0x125740, White, White, Grey},           // NY Jets
    {0x00823c, White, 0xa5acaf, Grey},        // Philadelphia
    {0x101820, 0xffb612, White, Grey},        // Pittsburgh
    {White, 0x002a5e, 0xffc20e, 0x002a5e},    // San Diego
    {0xb3995d, 0xaa0000, White, Grey},        // San Francisco
    {0x8fa3b3, 0x002a5c, 0x4da838, Grey},     // Seattle
    {White, 0xf26722, 0xd50a0a, Grey},        // Tampa Bay
    {0x773141, 0xffb612, White, Grey},        // Washington
    {0x101820, 0x006778, 0xd7a22a, Grey},     // Jacksonville
    {0xbfc0bf, 0x0085ca, 0x101820, Grey},     // Carolina
    {0x241773, 0x000000, 0x9e7c0c, 0x000000}, // Baltimore
    {0x03202f, 0xa71930, White, 0x03202f},    // Houston (modern league)
}};

struct Alternative {
    int team;
    Scheme first, second;
};

constexpr std::array<Alternative, 4> Alternatives{{
    {6, {0x4b2e1e, 0xff3c00, White, Grey}, {White, 0xff3c00, 0x4b2e1e, Grey}},
    {12, {0x003a70, White, White, Grey}, {White, 0x0b162a, 0x0b162a, Grey}},
    {14, {0x000000, 0xa5acaf, White, Grey}, {White, 0x000000, 0xa5acaf, Grey}},
    {18, {White, 0xc60c30, 0x002244, Grey}, {0x002244, 0xc60c30, 0xc0c0c0, Grey}},
}};

// The colours of the franchises that moved, as they wear them in the modern
// league where they play now.
struct Relocated {
    int team;
    Scheme today;
};

constexpr std::array<Relocated, 3> RelocatedSchemes{{
    {11, {0x0c2340, 0x4b92db, 0xc8102e, 0x0c2340}}, // Tennessee
    {15, {0x003594, 0xffa300, White, Grey}},        // LA Rams
    {24, {White, 0x0080c6, 0xffc20e, 0x0080c6}},    // LA Chargers
}};

const Scheme* FindScheme(int picture)
{
    if (picture >= 1 && picture <= MostTeams)
        return &BaseSchemes[static_cast<std::size_t>(picture)];
    if (picture > RelocatedPicture && picture <= RelocatedPicture + MostTeams) {
        for (const Relocated& r : RelocatedSchemes)
            if (r.team == picture - RelocatedPicture)
                return &r.today;
        return nullptr;
    }
    const int team = picture % 100;
    const int alternative = picture / 100;
    if (picture < 100 || (alternative != 1 && alternative != 2))
        return nullptr;
    for (const Alternative& a : Alternatives)
        if (a.team == team)
            return alternative == 1 ? &a.first : &a.second;
    return nullptr;
}

QColor Rgb(unsigned rgb)
{
    return QColor::fromRgb(QRgb(0xff000000u | rgb));
}

} // namespace

bool HelmetPictureExists(int picture)
{
    return FindScheme(picture) != nullptr;
}

int HelmetPictureIndex(int team, int helmet)
{
    if (team < 1 || team > MostTeams)
        return 0;
    if (helmet >= 1 && helmet <= 9) {
        const int alternative = 100 * helmet + team;
        if (HelmetPictureExists(alternative))
            return alternative;
    }
    return team;
}

int HelmetPictureFor(const Season& season, int team)
{
    if (team < 1 || team > season.League.LastTeam)
        return 0;
    const auto t = static_cast<std::size_t>(team);
    const int picture = HelmetPictureIndex(team, season.TeamHelmet[t]);
    // A season of an earlier year places a moved team where it played then
    // (the import does), and there it wears that city's colours.
    if (picture == team && season.League.Modern() && HelmetPictureExists(RelocatedPicture + team)
        && season.TeamLocation[t].compare(QLatin1String(BuiltInLocation(BuiltInLeague(), team)), Qt::CaseInsensitive) != 0)
        return RelocatedPicture + team;
    return picture;
}

HelmetColours HelmetPictureColours(int picture)
{
    const Scheme* s = FindScheme(picture);
    if (!s)
        s = &BaseSchemes[0];
    return {Rgb(s->shell), Rgb(s->stripe), Rgb(s->trim), Rgb(s->mask)};
}

HelmetColours EmblemColours()
{
    // Slate and rust, the kestrel's own colours.
    return {Rgb(0x5b6e8c), Rgb(0xb5532a), Rgb(0xf2e6d0), Rgb(0xd0d0d0)};
}

void DrawHelmet(QPainter& painter, const QRectF& target, const HelmetColours& colours)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(target.topLeft());
    painter.scale(target.width() / HelmetSize, target.height() / HelmetSize);

    // Side view, facing right: dome, brow at the front, jaw down to the chin.
    QPainterPath shell;
    shell.moveTo(6.0, 26.0);
    shell.cubicTo(1.5, 20.0, 2.5, 6.0, 15.0, 4.5);
    shell.cubicTo(24.0, 3.5, 29.5, 9.0, 29.0, 15.5);
    shell.lineTo(24.5, 16.5);
    shell.cubicTo(23.0, 19.0, 23.0, 23.0, 25.0, 26.5);
    shell.cubicTo(19.0, 28.5, 11.0, 28.5, 6.0, 26.0);
    shell.closeSubpath();

    const QColor outline = colours.shell.lightness() < 60 ? QColor(0x70, 0x70, 0x70) : QColor(0x20, 0x20, 0x20);
    QLinearGradient shine(QPointF(8, 4), QPointF(20, 28));
    shine.setColorAt(0.0, colours.shell.lighter(140));
    shine.setColorAt(0.45, colours.shell);
    shine.setColorAt(1.0, colours.shell.darker(130));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shine);
    painter.drawPath(shell);

    // Stripe over the crown, front to back, a little inside the outline so
    // that it reads as a stripe and not as an edge; trim lines beside it.
    painter.save();
    painter.setClipPath(shell);
    QPainterPath crown;
    crown.moveTo(3.5, 21.0);
    crown.cubicTo(3.5, 10.5, 8.5, 7.2, 15.5, 7.2);
    crown.cubicTo(22.0, 7.2, 26.5, 10.0, 27.8, 15.5);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colours.trim, 4.6, Qt::SolidLine, Qt::FlatCap));
    painter.drawPath(crown);
    painter.setPen(QPen(colours.stripe, 2.8, Qt::SolidLine, Qt::FlatCap));
    painter.drawPath(crown);
    painter.restore();

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(outline, 1.0));
    painter.drawPath(shell);

    // Ear hole.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.shell.darker(200));
    painter.drawEllipse(QPointF(14.5, 18.5), 1.5, 1.5);

    // Face mask: a brow bar, a middle bar and a chin bar joined at the front.
    painter.setBrush(Qt::NoBrush);
    QPainterPath mask;
    mask.moveTo(24.0, 17.0);
    mask.lineTo(30.5, 17.5);
    mask.lineTo(30.0, 25.0);
    mask.lineTo(25.0, 26.0);
    mask.moveTo(23.6, 21.3);
    mask.lineTo(30.3, 21.3);
    painter.setPen(QPen(outline, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(mask);
    painter.setPen(QPen(colours.mask, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(mask);

    painter.restore();
}

QPixmap HelmetPixmap(int picture, qreal devicePixelRatio)
{
    return HelmetPixmap(HelmetPictureColours(picture), devicePixelRatio);
}

QPixmap HelmetPixmap(const HelmetColours& colours, qreal devicePixelRatio)
{
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    const int side = qRound(HelmetSize * ratio);
    QPixmap pixmap(side, side);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    DrawHelmet(painter, QRectF(0, 0, HelmetSize, HelmetSize), colours);
    return pixmap;
}

HelmetView::HelmetView(QWidget* parent) : QWidget(parent)
{
    setFixedSize(HelmetSize, HelmetSize);
}

void HelmetView::setPicture(int picture)
{
    if (picture_ == picture)
        return;
    picture_ = picture;
    update();
}

void HelmetView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawHelmet(painter, QRectF(rect()), HelmetPictureColours(picture_));
}

} // namespace kestrel
