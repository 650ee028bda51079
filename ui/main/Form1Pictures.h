// The main window's own pictures, drawn at run time: the window icon (a finned cooling coil with
// its copper tubes) and the small picture in the top right corner.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace quelvane {

QIcon Form1Icon();
QPixmap Form1Picture();

} // namespace quelvane
