// Handlers of the main window filled in by the banner, the about box and the windows that the main
// window opens. Empty until those are built.
#include "Form1.h"

namespace quelvane {

} // namespace quelvane
