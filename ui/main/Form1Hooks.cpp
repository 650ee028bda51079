// Handlers of the main window filled in by the banner, the about box and the windows that the main
// window opens. Empty until those are built.
#include "Form1.h"

namespace quelvane {

void Form1::Timer1_Timer() {}
void Form1::Timer2_Timer() {}
void Form1::Command12_Click() {}
void Form1::Image1_Click() {}
void Form1::Label16_Click() {}
void Form1::Command6_Click() {}
void Form1::Command7_Click() {}

} // namespace quelvane
