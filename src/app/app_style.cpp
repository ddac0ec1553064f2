/*
 * Puts off making the toolbar extension icons until something asks for their picture or sizes.
 * AppStyle hands out an icon whose engine remembers the base style, the icon wanted and the
 * widget; the engine's first real query fetches the icon and the later ones reuse it.
 */
#include "app/app_style.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace kestrel {

namespace {

// Stands for a standard icon of the base style and makes it on first use.
class DeferredIconEngine : public QIconEngine {
public:
    DeferredIconEngine(QStyle* base, QStyle::StandardPixmap which, const QWidget* widget)
        : base_(base), which_(which), widget_(const_cast<QWidget*>(widget))
    {
    }

    // The copy takes over an icon already made; a copy taken earlier makes its own on first use.
    QIconEngine* clone() const override { return new DeferredIconEngine(*this); }
    QString key() const override { return QStringLiteral("kestrel-deferred"); }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }

private:
    // Asks the base style, not AppStyle, which would answer with another deferred icon. made_ is
    // set before the attempt, so an empty result is kept and not tried again.
    const QIcon& icon()
    {
        if (!made_) {
            made_ = true;
            // A style replaced in the meantime leaves no icon rather than a dangling one.
            if (base_)
                icon_ = base_->standardIcon(which_, nullptr, widget_.data());
        }
        return icon_;
    }

    QPointer<QStyle> base_;
    QStyle::StandardPixmap which_;
    QPointer<QWidget> widget_; // for its layout direction
    bool made_ = false;
    QIcon icon_;
};

} // namespace

AppStyle::AppStyle(const QString& key) : QProxyStyle(key) {}

QIcon AppStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    // A call with an option goes straight through, since the engine does not keep the option and
    // asks the base style without one.
    if ((icon == SP_ToolBarHorizontalExtensionButton || icon == SP_ToolBarVerticalExtensionButton) && !option)
        return QIcon(new DeferredIconEngine(baseStyle(), icon, widget));
    return QProxyStyle::standardIcon(icon, option, widget);
}

} // namespace kestrel
