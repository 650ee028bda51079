// The customer-information form "Customer Info.": customer's organisation, project name, a remark
// and the equipment tag (设备编号) for the rating sheet. Borderless, white on blue; it keeps what is typed
// while it exists. "返回" hides it and goes on with what the window that showed it asked for (the save dialog
// of "保存结果"); "取消" only hides it.
#pragma once

#include <functional>

#include "toolkit/Toolkit.h"

namespace quelvane {

class Form7 : public ui::Window {
  public:
    Form7();

    // --- Controls, created in tab order -----------------------------------------------------
    ui::TextBox* Text1;          // customer's organisation
    ui::TextBox* Text2;          // project name
    ui::TextBox* Text3;          // remark
    ui::TextBox* Text4;          // equipment tag
    ui::CommandButton* Command1; // "取消"
    ui::CommandButton* Command2; // "返回"
    ui::Label *Label1, *Label2, *Label3, *Label4;

    // What "返回" goes on with, once (cleared when it runs and by "取消"); nothing when empty.
    std::function<void()> Returned;

    // --- Event handlers ---------------------------------------------------------------------
    void Command1_Click();
    void Command2_Click();
};

} // namespace quelvane
