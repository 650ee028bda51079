// Fonts. The windows ask for 宋体 (SimSun); Linux desktops rarely have it, and Qt's own fallback
// for an unknown family may pick a face without Chinese glyphs. The helper therefore builds the
// family list from what is installed: 宋体 / SimSun / NSimSun where present, then 微软雅黑
// (Microsoft YaHei; every Chinese Windows has both), then the Noto CJK
// faces the set-up installs, Noto Sans Mono CJK SC first: like 宋体 it sets Latin letters and
// digits at half the width of a Chinese character, so captions fit the widths they were laid out in. Sizes
// are set in pixels from the point size at 96 dpi (9 pt = 12 px), so text keeps its proportion to the twip
// layout on any screen.
#pragma once

#include <QFont>

namespace quelvane::ui {

// 宋体 at the given point size (character set GB2312), or the installed CJK face standing in for it.
QFont SongTi(double points, bool bold = false);

// The windows' default font: 宋体 9 pt.
QFont DefaultFont();

} // namespace quelvane::ui
