// The main window's commands that open the coil settings window and the mixing window.
#include "Form1.h"

#include "dialogs/Form3.h"
#include "dialogs/Form5.h"

namespace quelvane {

// "表冷器详细参数修改...": the coil settings window, created with its design texts on first use,
// shown again when hidden, brought to the front when visible; each time it shows the coil now in
// the coil panel, so that its "确定" hands back what the user sees there.
void Form1::Command3_Click() {
    Form3& f = ui::Use<Form3>();
    f.ShowMainCoil();
    f.Show();
}

// "混合点": the mixing window, created afresh after every close.
void Form1::Command8_Click() {
    ui::Use<Form5>().Show();
}

} // namespace quelvane
