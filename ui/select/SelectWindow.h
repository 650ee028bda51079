// The selection window "选型": the duty of the main window (air flow, both air states, water inlet
// temperature) with the pressure or the site altitude, the water side, the limits and the ranking;
// "开始选型" rates the coil settings window's family on a worker thread (progress bar and "取消"
// once it takes longer than a moment) and lists the offered coils in a sortable table with each
// coil's own physical figures (设计值（物理模型）) beside the method's safety factor (校核（经验公式）).
// A double-click on a coil loads it, with the duty the table was made for, into the main window and
// the coil settings window and checks it. The table grows with the window.
//
// Opened by the main window's "选型"; closing destroys it (a running selection is cancelled).
#pragma once

#include <QTimer>
#include <atomic>
#include <memory>

#include "documents/CaseFile.h"
#include "selection/Selection.h"
#include "toolkit/Toolkit.h"

class QProgressBar;
class QTableWidget;
class QThread;

namespace quelvane {

class Form1;

class SelectWindow : public ui::Window {
  public:
    SelectWindow();
    ~SelectWindow() override;

    ui::Label* Label1;  // the duty taken from the main window
    ui::TextBox* Text1; // atmospheric pressure, Pa
    ui::TextBox* Text2; // site altitude, m (gives the pressure)
    // Water side: leaving temperature, rise, flow, velocity, each with its value box (a heating
    // coil: its leaving temperature, drop, flow, velocity; steam: none).
    ui::Frame* WaterFrame;
    ui::ControlArray<ui::OptionButton> Option1;
    ui::ControlArray<ui::TextBox> Text3;
    // Limits: face velocity from / to, water velocity from / to, air drop, water drop, safety
    // factor, width, height, quantity.
    ui::ControlArray<ui::TextBox> Text4;
    ui::ControlArray<ui::CheckBox> Check1; // rows 1, 2, 3, 4, 6, 8, and 10, 12 (physical basis)
    // Shapes a shop builds: the largest width-to-height ratio of one coil, the least height, mm.
    ui::ControlArray<ui::TextBox> Text6;
    ui::ControlArray<ui::CheckBox> Check2; // fin pitches 2.1 .. 3.4 mm
    ui::ControlArray<ui::CheckBox> Check3; // water-circuit factors 0.5 .. 2.0
    ui::ControlArray<ui::CheckBox> Check4; // tube sizes of the family
    ui::ControlArray<ui::TextBox> Text5;   // casing inner width, height, mm (empty: no limit)
    ui::ComboBox* Combo2;                  // basis: physical rating or the method
    ui::ComboBox* Combo1;                  // ranking
    ui::CommandButton* Command1;           // "开始选型"
    ui::CommandButton* Command2;           // "取消"
    ui::CommandButton* Command3;           // "关闭"
    ui::Label* Label2;                     // what the last run found, or why nothing fits
    QProgressBar* Progress;
    QTableWidget* Table;

    // Starts a selection (returns at once; the result arrives on the event loop). False, after a
    // message, when an input is not usable.
    bool Command1_Click();
    void Command2_Click();
    void Command3_Click();
    // Loads the coil of a table row into the main window and the coil settings window and runs the
    // main window's check.
    void LoadRow(int row);

    // The window's inputs as a design case keeps them, and the same put back.
    SelectionTexts Texts() const;
    // The casing's inner width and height from the main window's air-flow panel, as texts.
    static std::optional<std::array<std::string, 2>> CasingFromAirflow();
    void SetTexts(const SelectionTexts& t);

    bool Running() const { return worker_ != nullptr; }
    const SelectionResult* LastResult() const { return result_.get(); }

  protected:
    void Form_Unload() override;
    void resizeEvent(QResizeEvent* e) override;

    // Where this search's pressure and casing came from when not from the main window (empty
    // when both follow it): for the status line.
    const std::string& Sources() const { return sources_; }

  private:
    void Altitude_Change();
    void ShowDuty();
    void ShowMode(const Form1& main);
    bool heatingShown_ = false; // the water boxes show a heating coil's
    // The water boxes' texts of the mode not shown (heating: 50 ℃, a 10 K drop, 1.0 m/s).
    std::array<std::string, 4> otherWater_{"50", "10", "", "1.0"};
    std::string inputHeat_, shownHeat_; // the heat source of the running and the shown selection
    // The pressure, altitude and casing boxes follow the main window until typed; a box typed
    // follows again once the main window's duty (or its casing) has changed since.
    void FollowMainWindow(const MainPanelTexts& duty);
    static std::string DutyKey(const MainPanelTexts& d);
    bool setting_ = false;                                 // a box set by the window itself, not typed
    bool pressureTyped_ = false;                           // the pressure or the altitude typed here ...
    std::string pressureDuty_;                             // ... while the main window held this duty
    bool casingTyped_ = false;                             // the casing typed here ...
    std::optional<std::array<std::string, 2>> casingMain_; // ... while the main window's casing gave this
    std::string sources_;
    void Poll();
    void Finished();
    void ShowResult();
    void ShowStatus(const std::string& text);
    void StopWorker();

    SelectionInput input_;      // of the run under way
    SelectionInput shownInput_; // of the table on show
    std::shared_ptr<SelectionResult> result_;
    std::shared_ptr<SelectionResult> pending_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    std::shared_ptr<std::atomic<size_t>> done_, total_;
    QThread* worker_ = nullptr;
    QTimer poll_;
    int pollTicks_ = 0;
    int sortColumn_ = -1; // the column the table is sorted by, -1 for the ranking
    bool sortAscending_ = true;
};

} // namespace quelvane
