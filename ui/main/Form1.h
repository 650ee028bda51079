// The main window: state panels before and after the coil, coil panel, air flow, chilled-water
// settings, working-condition results, result list, notice text, banner and the commands that
// open the other windows.
//
// The window moves texts between its controls and the calculation sequences of CheckSequence.h;
// the row rules of the state panels, the water-velocity list and the scroll bar are its own.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class QPainter;
class QRectF;
#include <functional>
#include <vector>

#include "documents/CaseFile.h"
#include "coil/CheckSequence.h"
#include "analysis/HeatingRun.h"
#include "analysis/Review.h"
#include "documents/RatingSheet.h"
#include "verdict/CheckVerdict.h"
#include "toolkit/Toolkit.h"

namespace quelvane {

class Form1 : public ui::Window {
  public:
    Form1();

    // --- Controls, named as in the layout --------------------------------------------------
    ui::Frame* Frame10; // background of the whole window
    ui::Frame *Frame1, *Frame2, *Frame3, *Frame4, *Frame5, *Frame6, *Frame7, *Frame8, *Frame9, *Frame11;

    ui::ControlArray<ui::OptionButton> Option1; // operating mode
    ui::Label* Label12;
    ui::TextBox* Text30; // atmospheric pressure, Pa

    ui::ControlArray<ui::CheckBox> Check1, Check2; // known properties of state 1 / state 2
    ui::ControlArray<ui::TextBox> Text1, Text2;    // state 1 / state 2
    ui::CommandButton *Command1, *Command2;        // compute state 1 / state 2

    ui::ControlArray<ui::Label> Label2;  // working-condition captions
    ui::ControlArray<ui::TextBox> Text4; // working-condition results

    ui::ListBox* List1; // result list

    ui::ControlArray<ui::Label> Label1;  // coil panel captions
    ui::ControlArray<ui::TextBox> Text3; // coil panel
    ui::CommandButton* Command3;         // coil settings window

    ui::Label *Label27, *Label28, *Label29, *Label30;
    ui::ComboBox *Combo1, *Combo2, *Combo3, *Combo4; // air flow, casing width, height, panel

    ui::ControlArray<ui::Label> Label10;
    ui::ComboBox* Combo5; // water velocity
    ui::HScrollBar* HScroll1;
    ui::ControlArray<ui::TextBox> Text5; // water inlet, leaving temperature, flow, pipe size
    // The fluid in the tubes (介质): water, ethylene glycol, propylene glycol, and the glycol's mass
    // %, greyed for water.
    ui::Label *Label41, *Label42;
    ui::ControlArray<ui::OptionButton> Option2;
    ui::TextBox* Text7;

    ui::MultiTextBox* Text6; // notice
    ui::Label* Label3;       // banner
    ui::Picture* Image1;
    ui::Timer *Timer1, *Timer2;
    ui::Label *Label16, *Label17, *Label18, *Label20, *Label31; // heating panel, outside the window

    ui::Label* Label40; // findings strip below the bottom row: the plausibility review of the last check

    ui::CommandButton *Command4, *Command5, *Command6, *Command7, *Command8, *Command9, *Command10,
        *Command11, *Command12, *Command13;

    // --- Banner state -----------------------------------------------------------------------
    QString BannerText;
    ui::OleColor BannerColor = 0;
    int16_t TypePos1 = 0;
    int16_t TypePos2 = 0;
    int16_t ColorStep = 0;

    // --- Public methods ---------------------------------------------------------------------
    // The six texts of a state panel into six values (NumVal, rounded to single precision); a
    // value beyond the single range leaves its target unchanged.
    void Inlet(float& t, float& ts, float& i, float& fi, float& d, float& rou) const;
    void Outlet(float& t, float& ts, float& i, float& fi, float& d, float& rou) const;
    // Adds the known-property mask of a state panel to X / Y; tells the user when no property
    // besides the dry bulb is checked.
    void xx(int16_t& X) const;
    void YY(int16_t& Y) const;
    // Reads the coil panel, refreshes the geometry and shows face area, face velocity,
    // heat-exchange area and water flow area.
    void BLQ_Recal();

    // --- Event handlers ---------------------------------------------------------------------
    void Check1_Click(int index);
    void Check2_Click(int index);
    void Command1_Click();
    void Command2_Click();
    void Command4_Click();
    void Command13_Click();
    void Combo5_GotFocus();
    void Combo5_Change();
    void HScroll1_Change();
    void HScroll1_Scroll();

    // Banner, about box and small commands (Form1Banner.cpp).
    void Timer1_Timer();
    void Timer2_Timer();
    void Command12_Click();
    void Image1_Click();
    void Label16_Click();
    // Commands that open the other windows: 焓值转换 (Form1Banner.cpp), the coil settings and the
    // mixing window (Form1Openers35.cpp).
    void Command3_Click();
    void Command7_Click();
    void Command8_Click();
    // The chart window (Form1Chart.cpp).
    void Command9_Click();
    // "选型" beside the coil settings command: the selection window (Form1Select.cpp).
    ui::CommandButton* Command14 = nullptr;
    void Command14_Click();

    // --- Results of the last coil check ----------------------------------------------------
    // None: no check yet. Current: the boxes show the last completed check. OutOfDate: an input
    // the check reads has changed since. Failed: the last check stopped or failed.
    enum class ResultsState { None, Current, OutOfDate, Failed };
    ResultsState Results() const { return resultsState_; }
    // The last check run by "计算" (its vars and result are those of a completed check only when
    // Results() is Current or OutOfDate).
    const CheckRun& LastCheck() const { return lastCheck_; }
    // The texts of every panel as they stood when the last completed check ran.
    const MainPanelTexts& LastCheckTexts() const { return lastCheckTexts_; }
    // The plausibility findings of the last completed check (empty otherwise).
    const std::vector<Finding>& Findings() const { return findings_; }
    // The verdict of the last completed check on the case's basis (SelectionInputs.basis) with the
    // case's requirements: shown first in the findings strip, on the sheet.
    const CheckAssessment& Assessment() const { return assessment_; }
    // Called after every change of Results() or of the last check (chart window, save buttons).
    void AddResultsListener(std::function<void()> listener) {
        resultsListeners_.push_back(std::move(listener));
    }

    // The panel texts as shown / shows panel texts (a box is written only where its text differs).
    MainPanelTexts ReadPanels() const;
    // The selection window's inputs while it is closed (it is destroyed by every close): taken from
    // it when it closes, handed to it when it opens, kept in design cases.
    SelectionTexts SelectionInputs;
    // The duty's requirements (limits as typed; the selection window fills them on each search),
    // judged by every check and kept in design cases.
    RequirementTexts Requirements;
    // The requirements' limits (none where a text is not a usable number) and the design basis.
    RequirementLimits RequirementLimitsNow() const;
    DesignBasis BasisNow() const;
    void SetRequirements(const RequirementTexts& r) { Requirements = r; }
    void ShowPanels(const MainPanelTexts& p);
    // The physical rating's fouling resistances (m²·K/W, texts as typed in the chart window's
    // physical section): read with the panels by every check, kept in design cases. Setting them
    // puts the results out of date, as any input the check reads.
    const std::string& FoulingWater() const { return foulingWater_; }
    const std::string& FoulingAir() const { return foulingAir_; }
    void SetFouling(const std::string& water, const std::string& air);

    // --- Rating sheet and design cases (Form1Cases.cpp) -------------------------------------
    // "保存结果": the customer form, then a save dialog for the sheet of the last check (enabled
    // while the results are current). "查看结果": the last sheet saved in this run, opened with the
    // desktop's program for it. "打开方案" / "保存方案" (Ctrl+O / Ctrl+S): design case files.
    void Command5_Click();
    void Command6_Click();
    void Command10_Click();
    void Command11_Click();
    // Results of a check no longer match the inputs (a case was opened).
    void MarkResultsOutOfDate();
    // Every input of the window and the coil settings' choices / puts a case into the window
    // (texts, ticks, scroll bar, coil settings window) and marks the results out of date.
    DesignCase CurrentCase() const;
    void ApplyCase(const DesignCase& c);
    // Read or write a case file; a problem is told in a message box naming it, and opening then
    // changes nothing. True on success.
    bool OpenCaseFile(const QString& path);
    bool SaveCaseFile(const QString& path);
    // Writes the rating sheet of the last completed check (PDF, or UTF-8 text for a .txt name;
    // a PDF with the 焓湿图 on a second page when chart is set); a failure is told in a message
    // box and leaves any old file as it was.
    bool SaveSheetFile(const QString& path, bool chart = false);
    // The last sheet saved in this run (empty before the first) and the customer form's texts as
    // they went onto it.
    QString LastSheet() const { return lastSheet_; }
    const SheetCustomer& Customer() const { return customer_; }

    // --- Heating (Form1Heating.cpp) ----------------------------------------------------------
    // "加热": the check of a heating coil, its results in the heating frame Frame6 moved to where the
    // working-condition frame Frame4 stands in cooling; "制冷" restores the cooling panels exactly as
    // they were. Hot water enters at 水初温 with the panel's velocity; steam at the gauge pressure
    // chosen in the heat-source window.
    ui::ControlArray<ui::Label> Label50; // heating result captions
    ui::ControlArray<ui::TextBox> Text8; // heating results
    bool Heating() const { return heating_; }
    physics::HeatSource HeatSourceChosen() const { return heatSource_; }
    double SteamGauge() const { return steamGauge_; }
    void SetHeatingMode(bool heating, physics::HeatSource source = physics::HeatSource::HotWater,
                        double steamGauge = 0.2);
    void Option1_Click(int index);
    // The last heating check run by "计算" in the heating mode, and its verdict on the physical
    // basis with the requirements' limits (judged when the check completed). In the heating mode
    // Results() is the heating check's state: none on entering, current after a completed check,
    // out of date after an input changed, failed.
    const HeatingRun& LastHeating() const { return lastHeating_; }
    const CheckAssessment& HeatingAssessment() const { return heatingAssessment_; }

  protected:
    void Form_Unload() override;

    // Findings strip (Form1Review.cpp): lists every finding of the last check.
    void Label40_Click();

  private:
    // An input the check reads has changed: the shown results become out of date.
    void InputChanged();
    // Strip text and colours, result boxes' colours, for the results state and the findings.
    void ShowReview();
    bool writingPanels_ = false; // the window itself is writing its panels
    std::string foulingWater_ = "0", foulingAir_ = "0";
    RequirementTexts requirements_;
    // The list holds a state's lines computed since the inputs last changed.
    bool stateLinesFresh_ = false;
    std::vector<Finding> findings_;
    CheckAssessment assessment_;
    std::vector<std::string> checkMessages_; // what the last check told, its reason when it failed
    void WireCases();
    void SaveResultsDialog();
    // The sheet of the last completed check with the customer form's texts, the requirements and
    // the design basis; the painter of its 焓湿图 (empty: none).
    RatingSheet CurrentSheet() const;
    std::function<void(QPainter&, const QRectF&)> SheetChart() const;
    SheetCustomer customer_;
    bool sheetChart_ = false; // the save dialog's "附焓湿图" as last answered
    QString lastSheet_;
    QString lastCase_;

    void SetResults(ResultsState state);
    ResultsState resultsState_ = ResultsState::None;
    CheckRun lastCheck_;
    MainPanelTexts lastCheckTexts_;
    std::vector<std::function<void()>> resultsListeners_;

    void BuildControls();
    void WireEvents();
    void BuildHeatingControls();
    void RunHeating(); // "计算" in the heating mode
    void ShowHeatingLayout();
    bool heating_ = false;
    physics::HeatSource heatSource_ = physics::HeatSource::HotWater;
    double steamGauge_ = 0.2;
    HeatingRun lastHeating_;
    MainPanelTexts lastHeatingTexts_; // the panels as the last completed heating check left them
    CheckAssessment heatingAssessment_;
    // The heating strip and its colour for the results state (Form1Review.cpp).
    void ShowHeatingReview();
    // The cooling panels as they stood when the heating mode was chosen.
    struct CoolingPanels {
        std::array<QString, 4> water;
        std::array<QString, 6> state2;
        std::array<int, 6> known2{};
        std::array<bool, 6> checkEnabled{}, textEnabled{};
        std::array<ui::OleColor, 6> textColour{};
        QStringList list;
        QString waterCaption;
        ResultsState results = ResultsState::None;
        std::vector<std::string> messages;
        bool linesFresh = false;
    } cooling_;
    void BuildSelectCommand();
    // Messages of a sequence go to the message box after the window shows the texts as far as the
    // sequence has got.
    SequenceHooks HooksFor(MainPanelTexts& p);
    void ComputeState(int which);
    // The last message a sequence told, and the box it names given the focus.
    std::string lastMessage_;
    bool quietVelocityFocus_ = false;
    void FocusBoxOf(const std::string& message);
    static void RowRules(ui::ControlArray<ui::CheckBox>& check, ui::ControlArray<ui::TextBox>& text, int k);
    void ReadState(const ui::ControlArray<ui::TextBox>& text, float& t, float& ts, float& i, float& fi,
                   float& d, float& rou) const;
};

} // namespace quelvane
