/*
 * Derives every scheme's colours from one fixed base skin. tint rotates a colour's HSL hue by the
 * scheme's offset and raises its saturation, and palette builds an application palette from tinted
 * and fixed colours. apply stores the chosen scheme in the singleton, installs its palette and
 * signals the change. The colour getters tint the base colours by the stored scheme.
 */
#include "widgets/SkinManager.h"

#include <QApplication>
#include <algorithm>

namespace {

struct Scheme {
    int saturation;
    int hue;
    QRgb shadow;  // RGB
};
constexpr Scheme kSchemes[SkinManager::kSchemes] = {{0, 0, 0x3685FC},
                                                    {40, 120, 0xFF00FF},
                                                    {50, 250, 0x008000},
                                                    {60, 70, 0x8000FF},
                                                    {50, 210, 0x808000}};

// Scheme numbers outside the table fall back to scheme 0.
const Scheme& schemeOf(int scheme) {
    return kSchemes[(scheme >= 0 && scheme < SkinManager::kSchemes) ? scheme : 0];
}

// The base skin: cool blue-grey surfaces with a blue accent.
const QColor kWindow(0xE4, 0xEB, 0xF3);
const QColor kBase(0xFF, 0xFF, 0xFF);
const QColor kButton(0xD5, 0xE0, 0xEE);
const QColor kHighlight(0x2F, 0x6D, 0xB5);
const QColor kShadow(0x3A, 0x5F, 0x8F);
const QColor kBorder(0x8A, 0xA4, 0xC4);

}  // namespace

SkinManager& SkinManager::instance() {
    static SkinManager manager;
    return manager;
}

int SkinManager::saturation(int scheme) {
    return schemeOf(scheme).saturation;
}
int SkinManager::hueOffset(int scheme) {
    return schemeOf(scheme).hue;
}
QColor SkinManager::titleShadowColor(int scheme) {
    return QColor::fromRgb(schemeOf(scheme).shadow);
}

QColor SkinManager::tint(const QColor& base, int scheme) {
    const Scheme& s = schemeOf(scheme);
    // Scheme 0 has neither shift, so its colours are the base ones unchanged.
    if (s.saturation == 0 && s.hue == 0) return base;
    int h, sat, l, a;
    base.getHsl(&h, &sat, &l, &a);
    // getHsl gives -1 as the hue of a grey, which is read as 0 here; a hue of 350 shifted by 40
    // wraps to 30.
    h = ((h < 0 ? 0 : h) + s.hue) % 360;
    // Saturation moves toward 255 by the scheme's saturation/200 of the room left: 100 with a
    // scheme saturation of 50 becomes 100 + 155 * 50 / 200 = 138.
    sat = std::clamp(sat + (255 - sat) * s.saturation / 200, 0, 255);
    return QColor::fromHsl(h, sat, l, a);
}

QPalette SkinManager::palette(int scheme) {
    QPalette p;
    const auto set = [&p](QPalette::ColorRole role, const QColor& c) {
        p.setColor(QPalette::All, role, c);
    };
    set(QPalette::Window, tint(kWindow, scheme));
    set(QPalette::Base, kBase);
    set(QPalette::AlternateBase, tint(kWindow, scheme).lighter(104));
    set(QPalette::Button, tint(kButton, scheme));
    set(QPalette::Highlight, tint(kHighlight, scheme));
    set(QPalette::HighlightedText, Qt::white);
    set(QPalette::WindowText, QColor(0x1E, 0x25, 0x30));
    set(QPalette::Text, QColor(0x1E, 0x25, 0x30));
    set(QPalette::ButtonText, QColor(0x1E, 0x25, 0x30));
    set(QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xE1));
    set(QPalette::ToolTipText, Qt::black);
    set(QPalette::Link, tint(kHighlight, scheme));
    set(QPalette::Mid, tint(kBorder, scheme));
    set(QPalette::Dark, tint(kShadow, scheme));
    // Set after the all-groups colours, so disabled text is greyed the same in every scheme.
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x8C, 0x93, 0x9C));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x8C, 0x93, 0x9C));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x8C, 0x93, 0x9C));
    return p;
}

void SkinManager::apply(int scheme) {
    scheme = (scheme >= 0 && scheme < kSchemes) ? scheme : 0;
    // Setting the palette repaints every widget: only when it changes.
    const bool same = applied_ && scheme == scheme_;
    scheme_ = scheme;
    applied_ = true;
    // Without a QApplication, as in a core-only process, no palette is set, but the signal still
    // goes out.
    if (!same && qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::setPalette(palette(scheme_));
    // Emitted even when the scheme did not change.
    emit changed(scheme_);
}

QColor SkinManager::windowColor() const {
    return tint(kWindow, scheme_);
}
QColor SkinManager::shadowColor() const {
    return tint(kShadow, scheme_);
}
QColor SkinManager::borderColor() const {
    return tint(kBorder, scheme_);
}
