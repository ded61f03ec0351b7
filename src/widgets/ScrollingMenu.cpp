#include "widgets/ScrollingMenu.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>

namespace {

class ScrollingMenuStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_Menu_Scrollable) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

void makeScrollable(QMenu* menu) {
    // One style for every menu, over the program's own; it lives as long as the application.
    static QPointer<QStyle> style;
    if (!style) {
        style = new ScrollingMenuStyle(QApplication::style()->name());
        style->setParent(qApp);
    }
    menu->setStyle(style);
}
