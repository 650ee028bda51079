// The main window's heating mode ("加热"): the heating frame "加热工况" shown where "制冷工况" stands in
// cooling, the check of a hot-water or steam heating coil by "计算", and the way back to cooling with
// every cooling panel as it was.
#include "Form1.h"

#include "air/Steam.h"
#include "dialogs/Form6.h"
#include "numbers/NumText.h"

namespace quelvane {

using namespace ui;

namespace {

// Where the frames stand: the heating frame outside the window in cooling (as the window was laid
// down), on the working-condition frame's place in heating.
constexpr Twips kHeatingFrameAway{13200, 240, 2175, 2415};
constexpr Twips kHeatingFrameShown{4200, 720, 2415, 2415};

const char* const kWaterCaptions[6] = {"需要热量KW", "加热量KW",   "出风温度℃",
                                       "安全系数",   "水流量m3/h", "水阻力KPa"};
const char* const kSteamCaptions[6] = {"需要热量KW", "加热量KW",   "出风温度℃",
                                       "安全系数",   "凝水量kg/h", "蒸汽温度℃"};

} // namespace

void Form1::BuildHeatingControls() {
    // The result rows of the heating frame, laid out as the working-condition frame's; hidden while
    // the frame stands outside the window.
    for (int k = 0; k < 6; ++k) {
        auto* l = Label50.Add(k, new Label(Frame6, {120, 240 + 360 * k, 1095, 255}, Q(kWaterCaptions[k])));
        l->SetBackColor(vbMenuBar);
        l->SetVisible(false);
        Text8.Add(k, new TextBox(Frame6, {1320, 200 + 360 * k, 975, 270}))->SetVisible(false);
    }
}

// The frames, captions and rows of the mode chosen.
void Form1::ShowHeatingLayout() {
    const bool steam = heatSource_ == physics::HeatSource::Steam;
    Frame4->SetVisible(!heating_);
    Frame6->Move(heating_ ? kHeatingFrameShown : kHeatingFrameAway);
    for (Label* l : {Label16, Label17, Label18, Label20, Label31})
        l->SetVisible(!heating_);
    for (int k = 0; k < 6; ++k) {
        Label50(k)->SetCaption(Q(steam ? kSteamCaptions[k] : kWaterCaptions[k]));
        Label50(k)->SetVisible(heating_);
        Text8(k)->SetVisible(heating_);
    }
    if (!heating_) return;
    if (steam) {
        // The heat-source window's own figures for the pressure: saturation temperature and latent
        // heat, rounded as it shows them.
        const SteamTexts t = SteamPropertyTexts(steamGauge_);
        Frame8->SetCaption(Q("蒸汽设定 " + DblStr(steamGauge_) + "MPa（" + t.temperature + "℃，" +
                             t.latentHeat + "KCal/kg）"));
    } else {
        Frame8->SetCaption(Q("热水设定"));
    }
}

void Form1::SetHeatingMode(bool heating, physics::HeatSource source, double steamGauge) {
    const bool was = heating_;
    const bool sourceChanged = source != heatSource_ || steamGauge != steamGauge_;
    heatSource_ = source;
    steamGauge_ = steamGauge;
    Option1(heating ? 1 : 0)->SetValueQuietly(true);
    if (heating && !was) {
        // Keep the cooling panels as they stand, to give them back unchanged.
        cooling_.waterCaption = Frame8->Caption();
        for (int k = 0; k < 4; ++k)
            cooling_.water[k] = Text5(k)->Text();
        for (int k = 0; k < 6; ++k) {
            cooling_.state2[k] = Text2(k)->Text();
            cooling_.known2[k] = Check2(k)->Value();
            cooling_.checkEnabled[k] = Check2(k)->Enabled();
            cooling_.textEnabled[k] = Text2(k)->Enabled();
            cooling_.textColour[k] = Text2(k)->BackColor();
        }
        cooling_.list = List1->Lines();
        cooling_.results = resultsState_;
        cooling_.linesFresh = stateLinesFresh_;
        cooling_.messages = checkMessages_;
        heating_ = true;
        // Heating adds no moisture: the panel after the coil is its dry bulb and the entering air's
        // moisture content (ticked t2 and d2; the check writes d2).
        writingPanels_ = true;
        for (int k = 1; k <= 3; ++k)
            Check2(k)->SetValue(0);
        Check2(4)->SetValue(1);
        for (int k = 1; k <= 3; ++k)
            Text5(k)->SetText(QString());
        for (int k = 0; k < 6; ++k)
            Text8(k)->SetText(QString());
        List1->Clear();
        writingPanels_ = false;
        // No heating check yet: the strip and the save command wait for one.
        lastHeating_ = HeatingRun{};
        heatingAssessment_ = CheckAssessment{};
        checkMessages_.clear();
        SetResults(ResultsState::None);
    } else if (!heating && was) {
        heating_ = false;
        writingPanels_ = true;
        Frame8->SetCaption(cooling_.waterCaption);
        for (int k = 0; k < 4; ++k)
            Text5(k)->SetText(cooling_.water[k]);
        for (int k = 0; k < 6; ++k) {
            Text2(k)->SetText(cooling_.state2[k]);
            Check2(k)->SetValue(cooling_.known2[k]);
        }
        // The row rules ran with each restored tick; the enabled states and colours as they were.
        for (int k = 0; k < 6; ++k) {
            Check2(k)->SetEnabled(cooling_.checkEnabled[k]);
            Text2(k)->SetEnabled(cooling_.textEnabled[k]);
            Text2(k)->SetBackColor(cooling_.textColour[k]);
        }
        Text5(3)->SetToolTipText(QString());
        List1->Clear();
        for (const QString& line : cooling_.list)
            List1->AddItem(line);
        writingPanels_ = false;
        // The cooling check's strip and state as they were (the listeners hear of them: the chart
        // window and the save command follow the cooling check again).
        checkMessages_ = cooling_.messages;
        SetResults(cooling_.results);
        stateLinesFresh_ = cooling_.linesFresh;
        ShowReview();
    } else if (heating && sourceChanged) {
        for (int k = 0; k < 6; ++k)
            Text8(k)->SetText(QString());
        // The figures on show were another source's.
        if (resultsState_ != ResultsState::None) SetResults(ResultsState::None);
    }
    ShowHeatingLayout();
}

// "制冷" / "加热" chosen by the user. Heating opens the heat-source window, whose "返回" chooses hot
// water or steam; until then the coil heats with hot water at 水初温.
void Form1::Option1_Click(int index) {
    SetHeatingMode(index == 1, heatSource_, steamGauge_);
    if (index == 1) Use<Form6>().Show();
}

void Form1::RunHeating() {
    MainPanelTexts p = ReadPanels();
    HeatingSettings settings;
    settings.source = heatSource_;
    settings.steamGauge = steamGauge_;
    SequenceHooks hooks = HooksFor(p);
    checkMessages_.clear();
    hooks.message = [this, show = hooks.message](const std::string& prompt, const std::string& title) {
        checkMessages_.push_back(prompt);
        show(prompt, title);
    };
    lastHeating_ = RunHeatingCheck(AppDesignVars(), p, settings, hooks);
    ShowPanels(p);
    if (lastHeating_.ok) lastHeatingTexts_ = p;
    const HeatingResultTexts t = ShowHeatingResults(lastHeating_);
    const bool steam = heatSource_ == physics::HeatSource::Steam;
    const std::string rows[6] = {
        t.required, t.delivered, t.t2, t.safety, steam ? t.condensate : t.flowM3h, steam ? t.tw2 : t.dpWater};
    for (int k = 0; k < 6; ++k)
        Text8(k)->SetText(Q(rows[k]));
    Text5(1)->SetText(Q(t.tw2));
    Text5(2)->SetText(Q(t.flowTph));
    // The connection by velocity as the cooling check shows its pipe ("DN50"), its velocity beside
    // it in the tool tip.
    Text5(3)->SetText(Q(lastHeating_.result.pipe.dn));
    Text5(3)->SetToolTipText(Q(PipeBySpeedText(lastHeating_.result.pipe)));
    // The verdict on the physical basis, judged as the sheet judges it; the strip shows it with
    // the frost findings.
    heatingAssessment_ =
        lastHeating_.ok ? AssessHeating(lastHeating_, RequirementLimitsNow()) : CheckAssessment{};
    if (!lastHeating_.ok && checkMessages_.empty())
        checkMessages_.push_back(lastHeating_.errorZh.empty() ? lastHeating_.error : lastHeating_.errorZh);
    SetResults(lastHeating_.ok ? ResultsState::Current : ResultsState::Failed);
}

} // namespace quelvane
