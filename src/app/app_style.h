#pragma once

#include <QProxyStyle>

namespace kestrel {

// The program's style: the one Qt would use (named by key), except that the
// menu bar's overflow icons are only made when first drawn. The menu bar asks
// for its overflow button's icon while it is built, and reading that picture
// loads every image plugin installed: milliseconds of the start for a button
// that shows only when the window is too narrow for its menus.
class AppStyle : public QProxyStyle {
public:
    explicit AppStyle(const QString& key);
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace kestrel
