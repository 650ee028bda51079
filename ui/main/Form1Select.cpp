// The main window's command that opens the selection window.
#include "Form1.h"

#include "select/SelectWindow.h"

namespace quelvane {

// "选型" in the free space of the coil panel, right of "表冷器详细参数修改...".
void Form1::BuildSelectCommand() {
    Command14 = new ui::CommandButton(Frame7, {2400, 3120, 1455, 375}, ui::Q("选型"));
    Command14->SetToolTipText(ui::Q("按当前工况从表冷器系列中选出满足要求的表冷器"));
    Command14->Click = [this](int) { Command14_Click(); };
    // In the tab order beside the coil settings command it stands next to, not after "关闭".
    QWidget::setTabOrder(Command3, Command14);
}

// The selection window, created afresh after every close, brought to the front when open.
void Form1::Command14_Click() {
    ui::Use<SelectWindow>().Show();
}

} // namespace quelvane
