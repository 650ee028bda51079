// Placement in twips, the unit of every window layout: 1440 per inch, 15 per pixel at 96 dots per
// inch. Qt works in device-independent pixels (96 per logical inch), so a twip figure divides by 15
// whatever the screen's scaling; high-dpi scaling is left to Qt's device pixel ratio.
#pragma once

#include <QRect>
#include <cmath>

namespace quelvane::ui {

constexpr int kTwipsPerPixel = 15;

// Left, top, width and height in twips, relative to the container.
struct Twips {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Twips to pixels, rounded to the nearest pixel (528 twips are 35 px).
inline int Px(int twips) {
    return static_cast<int>(std::lround(twips / double(kTwipsPerPixel)));
}

inline QRect ToRect(const Twips& t) {
    return QRect(Px(t.left), Px(t.top), Px(t.width), Px(t.height));
}

} // namespace quelvane::ui
