// The enthalpy converter "焓值换算": kilocalories to kilojoules and back with the fixed factor
// 4.18 kJ per kcal. The left box is converted into the right box on every edit; the check box turns
// the direction round. The window reads and writes only its own controls.
//
// Lifetime: created on first use, hidden by its own buttons (texts, check box and button states
// kept), destroyed by the title-bar close box.
#pragma once

#include "toolkit/Toolkit.h"

namespace quelvane {

class Form4 : public ui::Window {
  public:
    Form4();

    // --- Controls, created in tab order -----------------------------------------------------
    ui::TextBox* Text1;          // input
    ui::TextBox* Text2;          // result
    ui::CommandButton* Command1; // "代入i2"
    ui::CommandButton* Command2; // "代入i1"
    ui::CommandButton* Command3; // "="
    ui::CommandButton* Command4; // "直接返回"
    ui::CheckBox* Check1;        // checked: kJ to kcal
    ui::Label* Label1;           // unit of the input
    ui::Label* Label2;           // unit of the result
    ui::Label* Label3;           // direction
    ui::Label* Label4;           // why an input converts to nothing

    // --- Event handlers ---------------------------------------------------------------------
    void Command3_Click();
    void Text1_Change();
    void Check1_Click();
    void Command2_Click();
    void Command1_Click();
    void Command4_Click();

  private:
    bool Convert(bool tell);
};

} // namespace quelvane
