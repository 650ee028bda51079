// The mixing window "混合状态计算": mixes fresh air (state 1) and return air (state 2), as the
// main window's compute commands stored them last, by the fresh-air ratio, and splits a total air
// flow into fresh and return air.
//
// The mixing rule and the air-flow arithmetic are those of Mixing.h; the window only moves texts.
//
// Lifetime: every close destroys the window and brings the main window to the front; the next
// opening shows the design texts again.
#pragma once

#include <functional>
#include <optional>

#include "air/Mixing.h"
#include "toolkit/Toolkit.h"

namespace quelvane {

class Form5 : public ui::Window {
  public:
    Form5();

    // --- Controls, created in tab order ("计算" first) --------------------------------------
    ui::CommandButton* Command1; // "计算"
    ui::CommandButton* Command2; // "返回代入"
    ui::CommandButton* Command6; // "取主窗口参数"
    ui::CommandButton* Command3; // "关闭"

    ui::Frame* Frame1; // "状态点 1", fresh air
    ui::CheckBox *Check1, *Check2, *Check3, *Check4, *Check5;
    ui::ControlArray<ui::TextBox> Text1;
    ui::Label* Label12;
    ui::CommandButton* Command4; // "计算点1"

    ui::Frame* Frame2; // "状态点 2", return air
    ui::CheckBox *Check6, *Check7, *Check8, *Check9, *Check10;
    ui::ControlArray<ui::TextBox> Text2;
    ui::Label* Label13;
    ui::CommandButton* Command5; // "计算点2"

    ui::Frame* Frame3; // "混合状态 3"
    ui::ControlArray<ui::Label> Label4, Label5, Label6, Label7, Label8;
    ui::ControlArray<ui::TextBox> Text3; // t3, ts3, i3, rh3, d3
    ui::Label* Label1;

    ui::Frame* Frame4; // air-flow panel
    ui::CheckBox* Check11;
    ui::ComboBox* Combo4; // fresh-air ratio, %
    ui::Label *Label9, *Label10, *Label11;
    ui::ComboBox* Combo1; // total air flow, m³/h
    ui::ComboBox* Combo2; // fresh air, m³/h
    ui::ComboBox* Combo3; // return air, m³/h

    // --- Event handlers ---------------------------------------------------------------------
    void Command1_Click();
    void Combo1_Change();
    void Combo2_Change();
    void Combo3_Change();
    void Combo4_LostFocus();
    void Combo4_GotFocus();
    void Check11_Click();
    void Command6_Click();
    void Command2_Click();
    void Command3_Click();

    // The mixed state that "计算" showed last, empty until it has shown one; it goes with the
    // window when the window closes. The chart window marks it.
    const std::optional<MixedState>& LastMix() const { return lastMix_; }
    // Called after "计算" has shown a mixed state and when the window closes (one listener).
    static void SetMixListener(std::function<void()> listener);

  protected:
    void Form_Unload() override;

  private:
    // Tells the message, then gives the box the focus with its text selected.
    void Refuse(ui::ComboBox* box, const std::string& message);
    std::optional<MixedState> lastMix_;
    // The wet bulb and relative humidity of a mixed state into ts3 and rh3 (Form5Return.cpp).
    void ShowMixedWetBulb(const MixedState& m);
};

} // namespace quelvane
