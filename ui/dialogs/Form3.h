// The coil settings window "Coil Setting": sizes the cooling coil from standard tube and fin data
// (brand, fin pitch, water circuits, rows, width, height and quantity) and hands it to the main
// window's coil panel.
//
// The window moves texts between its controls and the sequences of CoilSettings.h; the geometry's
// face velocity follows the main window's air-flow box.
//
// Lifetime: created on first use, hidden by "确定" and "取消", destroyed by the title-bar close
// box. Each opening from the main window shows the coil of its coil panel (ShowMainCoil), so that
// "确定" hands back the coil the user sees.
#pragma once

#include <QString>
#include <array>

#include "coil/CoilSettings.h"
#include "toolkit/Toolkit.h"

namespace quelvane {

class Form3 : public ui::Window {
  public:
    Form3();

    // --- Controls (the tab order follows the layout, ChainTabOrder) ---------------------------
    ui::Frame* Frame1;                          // "品牌"
    ui::ControlArray<ui::OptionButton> Option1; // brand
    ui::Frame* Frame2;                          // "片距"
    ui::ControlArray<ui::OptionButton> Option2; // fin pitch
    ui::Frame* Frame3;                          // "水回路"
    ui::ControlArray<ui::OptionButton> Option3; // water circuits
    ui::Frame* Frame5;                          // "排数"
    ui::ControlArray<ui::OptionButton> Option4; // rows
    ui::Frame* Frame4;                          // "散热器参数", tube and fin data with the results
    ui::ControlArray<ui::Label> Label1;         // captions of the panel
    ui::ControlArray<ui::TextBox> Text1;        // the panel
    ui::Frame* Frame6;                          // "表冷器选择"
    ui::ControlArray<ui::Label> Label2;         // captions of the lists and the air-flow lines
    ui::ControlArray<ui::TextBox> Text2;        // face velocities, m/s
    ui::ControlArray<ui::TextBox> Text3;        // air flows at those velocities, m³/h
    ui::Label* Label3;                          // note
    ui::CommandButton* Command1;                // "确定"
    ui::ControlArray<ui::ComboBox> Combo1;      // width, height, quantity
    ui::CommandButton* Command2;                // "取消"
    ui::ComboBox* Combo2;                       // tube family (between "确定" and "取消"), a fixed list

    // --- Public methods ---------------------------------------------------------------------
    // Recomputes the window: converts the panel and the lists into the shared design record, runs
    // the geometry and writes the air flows and results. False when a text does not convert; then
    // *failure names the box, and no text of the window has changed.
    bool BLQ_UPD(CoilSettingsFailure* failure = nullptr);

    // Shows the coil of the main window's coil panel, read as its check reads it: each option
    // group on the option that matches the coil's value (none selected, the value in its panel
    // box, where no option does), the tube and fin data and the three lists from its values. Boxes
    // that already hold the value keep their text; where anything changed the window recomputes.
    // A panel whose quantity or row count is beyond 16 bits leaves the window as it is.
    void ShowMainCoil();

    // --- Event handlers ---------------------------------------------------------------------
    void Combo1_Change(int index);
    void Combo1_GotFocus(int index);
    void Combo1_LostFocus(int index);
    void Option1_Click(int index);
    void Option2_Click(int index);
    void Option3_Click(int index);
    void Option4_Click(int index);
    void Command1_Click();
    void Command2_Click();
    void Combo2_Click();

  private:
    // What the user can change in the window, as it stood when the window was last opened: "取消"
    // (or Esc) puts it back, so that a cancelled choice neither shows at the next opening nor goes
    // into a design case.
    struct Inputs {
        std::array<int, 4> options{}; // selected brand, fin pitch, circuits, rows (-1: none)
        std::array<QString, 15> panel;
        std::array<QString, 3> lists;
        std::array<QString, 2> velocity;
        int family = -1;
    };
    Inputs opened_;
    Inputs TakeInputs() const;
    void PutInputs(const Inputs& in);
    void ChainTabOrder();
    CoilSettingsTexts ReadTexts() const;
    void ShowTexts(const CoilSettingsTexts& t);
    // BLQ_UPD for a handler that tells the user what stopped it. False when it stopped.
    bool UpdateOrTell();
    void ShowTubeFamily(int k);
};

} // namespace quelvane
