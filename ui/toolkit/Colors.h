// Colours as the windows specify them: 32-bit values, plain colours as 0x00BBGGRR and system
// colours as 0x80000000 plus the system colour index. Qt knows no system colour indices and its
// own palette follows the desktop theme, so the system colours map to one fixed palette, the
// classic Windows 2000 scheme (RGB):
//
//   index  name                 RGB              index  name                 RGB
//    0     scroll bar           212,208,200       13    highlight            10,36,106
//    1     desktop              58,110,165        14    highlight text       255,255,255
//    2     active caption       10,36,106         15    button face          212,208,200
//    3     inactive caption     128,128,128       16    button shadow        128,128,128
//    4     menu bar             212,208,200       17    grey text            128,128,128
//    5     window background    255,255,255       18    button text          0,0,0
//    6     window frame         0,0,0             19    inactive caption txt 212,208,200
//    7     menu text            0,0,0             20    button highlight     255,255,255
//    8     window text          0,0,0             21    3-D dark shadow      64,64,64
//    9     caption text         255,255,255       22    3-D light            212,208,200
//   10     active border        212,208,200       23    tool-tip text        0,0,0
//   11     inactive border      212,208,200       24    tool-tip background  255,255,225
//   12     application backdrop 128,128,128
//
// Every window starts from ClassicPalette(), so windows look the same on every desktop.
#pragma once

#include <QColor>
#include <QPalette>
#include <cstdint>

namespace quelvane::ui {

using OleColor = uint32_t;

constexpr OleColor vbScrollBars = 0x80000000;
constexpr OleColor vbMenuBar = 0x80000004;
constexpr OleColor vbWindowBackground = 0x80000005;
constexpr OleColor vbWindowText = 0x80000008;
constexpr OleColor vbTitleBarText = 0x80000009;
constexpr OleColor vbHighlight = 0x8000000D;
constexpr OleColor vbHighlightText = 0x8000000E;
constexpr OleColor vbButtonFace = 0x8000000F;
constexpr OleColor vbGrayText = 0x80000011;
constexpr OleColor vbButtonText = 0x80000012;

// A plain colour from its red, green and blue parts (0..255 each).
constexpr OleColor Rgb(int r, int g, int b) {
    return OleColor(r & 0xFF) | (OleColor(g & 0xFF) << 8) | (OleColor(b & 0xFF) << 16);
}

// The colour a value stands for; an unknown system index gives black.
QColor ToQColor(OleColor c);

// Qt palette of the classic scheme: window and buttons in button face, edit fields in window
// background, black text, grey disabled text, navy highlight.
QPalette ClassicPalette();

} // namespace quelvane::ui
