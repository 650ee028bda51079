// The main window's command that opens the chart window.
#include "Form1.h"

#include "chart/ChartWindow.h"

namespace quelvane {

// "焓湿图": the process of the last check on the i–d chart, with its analysis; created afresh
// after every close, brought to the front when open.
void Form1::Command9_Click() {
    ui::Use<ChartWindow>().Show();
}

} // namespace quelvane
