// Drawing without a window: the chart and the rating sheet are painted with QPainter, which needs
// a QGuiApplication for its fonts. The desktop program has one already; the command line makes
// one on the offscreen platform the first time it draws.
#pragma once

namespace quelvane::render {

// Makes sure a QGuiApplication exists (offscreen when the process has none yet). Idempotent.
void EnsureGuiApplication();

} // namespace quelvane::render
