// The heat-source window "热源选择": saturation temperature and latent heat of steam for a gauge
// pressure chosen from the list or typed, and a hot-water setting that offers water temperatures
// that its "返回" hands to the main window: hot water sets its water temperature, steam its steam
// pressure, both its heating mode.
#pragma once

#include "toolkit/Toolkit.h"

namespace quelvane {

class Form6 : public ui::Window {
  public:
    Form6();

    // --- Controls, created in tab order -----------------------------------------------------
    ui::OptionButton* Option1;   // "蒸汽"
    ui::OptionButton* Option2;   // "热水"
    ui::ComboBox* Combo1;        // steam gauge pressure, MPa
    ui::ComboBox* Combo2;        // hot-water temperature, °C
    ui::TextBox* Text1;          // saturation temperature, °C
    ui::TextBox* Text2;          // latent heat, kcal/kg
    ui::CommandButton* Command1; // "返回"
    ui::Label *Label1, *Label2, *Label3, *Label4, *Label5, *Label6;

    // --- Event handlers ---------------------------------------------------------------------
    void Combo1_GotFocus();
    void Combo2_GotFocus();
    void Combo1_Click();
    void Combo1_Change();
    void Option2_Click();
    // "返回" (Form6Return.cpp): hands the heat source to the main window's heating mode and closes.
    void Command1_Click();

  private:
    void ShowSteam(double p);
};

} // namespace quelvane
