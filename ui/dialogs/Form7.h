// The customer-information form "Customer Info.": customer's organisation, project name and a
// remark. Borderless, white on blue; it keeps what is typed while it exists and nothing reads it.
#pragma once

#include "toolkit/Toolkit.h"

namespace quelvane {

class Form7 : public ui::Window {
  public:
    Form7();

    // --- Controls, created in tab order -----------------------------------------------------
    ui::TextBox* Text1;          // customer's organisation
    ui::TextBox* Text2;          // project name
    ui::TextBox* Text3;          // remark
    ui::CommandButton* Command1; // "取消"
    ui::CommandButton* Command2; // "返回", no action
    ui::Label *Label1, *Label2, *Label3;

    // --- Event handlers ---------------------------------------------------------------------
    void Command1_Click();
};

} // namespace quelvane
