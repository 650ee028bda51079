/*
 * Turns colour values into Qt colours. The high bit marks a system colour, whose low 24 bits index
 * a fixed table; any other value holds red, green and blue in its low three bytes. ClassicPalette
 * fills its roles from that table.
 */
#include "Colors.h"

namespace quelvane::ui {

namespace {
// Classic scheme, indexed by system colour index.
constexpr int kSystem[25][3] = {
    {212, 208, 200}, {58, 110, 165},  {10, 36, 106},   {128, 128, 128}, {212, 208, 200},
    {255, 255, 255}, {0, 0, 0},       {0, 0, 0},       {0, 0, 0},       {255, 255, 255},
    {212, 208, 200}, {212, 208, 200}, {128, 128, 128}, {10, 36, 106},   {255, 255, 255},
    {212, 208, 200}, {128, 128, 128}, {128, 128, 128}, {0, 0, 0},       {212, 208, 200},
    {255, 255, 255}, {64, 64, 64},    {212, 208, 200}, {0, 0, 0},       {255, 255, 225}};
} // namespace

QColor ToQColor(OleColor c) {
    // A system colour: the low 24 bits are the index, and an index past the table's 25 rows gives
    // black.
    if (c & 0x80000000u) {
        OleColor index = c & 0x00FFFFFFu;
        if (index >= 25) return QColor(0, 0, 0);
        return QColor(kSystem[index][0], kSystem[index][1], kSystem[index][2]);
    }
    // A plain colour is stored as 0x00BBGGRR with red in the low byte, so Rgb(1,2,3) gives
    // 0x030201, which reads back as red 1, green 2, blue 3.
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

QPalette ClassicPalette() {
    const QColor face = ToQColor(vbButtonFace);
    QPalette p(ToQColor(vbButtonText), face, ToQColor(0x80000014) /*light*/, ToQColor(0x80000015) /*dark*/,
               ToQColor(0x80000010) /*mid*/, ToQColor(vbWindowText), ToQColor(0x80000014) /*bright*/,
               ToQColor(vbWindowBackground), face);
    p.setColor(QPalette::Highlight, ToQColor(vbHighlight));
    p.setColor(QPalette::HighlightedText, ToQColor(vbHighlightText));
    p.setColor(QPalette::ToolTipBase, ToQColor(0x80000018));
    p.setColor(QPalette::ToolTipText, ToQColor(0x80000017));
    const QColor grey = ToQColor(vbGrayText);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, grey);
    return p;
}

} // namespace quelvane::ui
