#pragma once

#include "season/season.h"

#include <QColor>
#include <QPixmap>
#include <QWidget>

class QPainter;

namespace kestrel {

// Helmet pictures are drawn, not shipped: one generic helmet shape (shell,
// stripe, face mask) in a colour scheme. Picture t (1 .. MostTeams) is team
// t's base scheme; picture 100*h + t is alternative h of team t, held for
// teams 6, 12, 14 and 18 (alternatives 1 and 2). Picture RelocatedPicture + t
// is today's scheme of a team that moved (11, 15 and 24), shown in the modern
// league while the team plays in its new city.
struct HelmetColours {
    QColor shell;
    QColor stripe;
    QColor trim;   // the thin lines beside the stripe
    QColor mask;
};

inline constexpr int HelmetSize = 32; // logical pixels, square
inline constexpr int RelocatedPicture = 1000;

bool HelmetPictureExists(int picture);
// The picture team shows for its "Helmet" value: the alternative when the
// team has it, otherwise the base picture.
int HelmetPictureIndex(int team, int helmet);
// The picture of team in the loaded season.
int HelmetPictureFor(const Season& season, int team);
// Colours of an existing picture; a neutral scheme for any other number.
HelmetColours HelmetPictureColours(int picture);

// The program's own helmet, on the about box and the window icon.
HelmetColours EmblemColours();

// Draws the helmet, facing right, scaled into target.
void DrawHelmet(QPainter& painter, const QRectF& target, const HelmetColours& colours);
// A HelmetSize square picture drawn for a screen of the given pixel ratio.
QPixmap HelmetPixmap(int picture, qreal devicePixelRatio);
QPixmap HelmetPixmap(const HelmetColours& colours, qreal devicePixelRatio);

// A HelmetSize square control showing one helmet picture; painted as
// vectors, so it stays sharp at any screen density.
class HelmetView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int picture READ picture WRITE setPicture)
public:
    explicit HelmetView(QWidget* parent = nullptr);
    int picture() const { return picture_; }
    void setPicture(int picture);
    QSize sizeHint() const override { return {HelmetSize, HelmetSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int picture_ = 0;
};

} // namespace kestrel
