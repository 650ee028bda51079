/*
 * The main window lays out its panels, wires their events, and carries their texts to and from a
 * MainPanelTexts record around each computation. Each command reads the panels with ReadPanels,
 * hands the record and the hooks from HooksFor to a solver (ComputeStatePanel, RecalCoilPanel,
 * RunCoilCheck), then writes the record back with ShowPanels. The flag writingPanels_ is raised
 * while the window writes its own texts, so that only typing counts as input. Results go through
 * SetResults, which refreshes the review and calls every results listener.
 */
#include "Form1.h"

#include <algorithm>
#include <cmath>
#include <QComboBox>
#include <QLineEdit>

#include "Form1Pictures.h"
#include "numbers/NumText.h"

namespace quelvane {

using namespace ui;

namespace {

const char* const kNotice =
    "表冷计算与加热计算（热水、蒸汽，按物理模型逐排计算）。表冷器K值按照手册JW4,6,8排公式，欢迎表冷器厂家提供"
    "实际K值公式，现实定制计算。      ";

} // namespace

// The steps run in this order because WireEvents reads the control pointers that BuildControls
// sets. The notice is written last, after the events are wired.
Form1::Form1() {
    SetCaption(Q("Quelvane（免费版1.0）"));
    SetBorder(Border::FixedSingle);
    SetOuterSize(11025, 8070);
    setWindowIcon(Form1Icon());
    BuildControls();
    WireEvents();
    BuildSelectCommand();
    // Creation: the notice replaces the design text of Text6.
    Text6->SetText(Q(kNotice));
}

// Positions are in twips. Frame10 covers the client area and holds most panels. The bottom-row
// command buttons and the findings strip sit on the window itself.
void Form1::BuildControls() {
    Frame10 = new Frame(this, {0, 0, 10935, 7935});
    Frame10->SetBackColor(vbMenuBar);
    QWidget* f10 = Frame10;

    // Operating mode.
    Frame9 = new Frame(f10, {120, 120, 1815, 495});
    // Index 0, cooling, starts selected; Option1_Click receives the index of the clicked button.
    Option1.Add(0, new OptionButton(Frame9, {120, 180, 735, 255}, Q("制冷"), true));
    Option1.Add(1, new OptionButton(Frame9, {960, 180, 735, 255}, Q("加热")));

    // Atmospheric pressure.
    Frame3 = new Frame(f10, {2040, 120, 1935, 495});
    Label12 = new Label(Frame3, {120, 195, 855, 255}, Q("大气压力"));
    Text30 = new TextBox(Frame3, {960, 160, 855, 270}, "101325");

    // State 1, the air before the coil.
    Frame1 = new Frame(f10, {120, 720, 1935, 2415}, Q("换热器前空气参数"));
    Frame1->SetBackColor(vbMenuBar);
    {
        // The six state-1 rows share one index order (t, ts, i, Φ, d, ρ); ReadPanels and ReadState
        // rely on it.
        const char* caption[6] = {"t1", "ts1", "i1", "Φ1", "d1", "ρ1"};
        const int checkTop[6] = {240, 540, 840, 1140, 1440, 1680};
        const int checkWidth[6] = {615, 615, 735, 615, 615, 615};
        const char* text[6] = {"34", "28.2", "90.7", "65", "21.994", "1.15"};
        const int textTop[6] = {240, 528, 816, 1104, 1392, 1680};
        // Only rows 0 (t1) and 3 (Φ1) start ticked, enabled and white. RowRules only touches rows
        // 1 to 4, so t1 stays enabled and ρ1 stays disabled whatever is clicked.
        for (int k = 0; k < 6; ++k) {
            auto* c = Check1.Add(k, new CheckBox(Frame1, {120, checkTop[k], checkWidth[k], 255},
                                                 Q(caption[k]), k == 0 || k == 3 ? 1 : 0));
            c->SetBackColor(vbMenuBar);
            c->SetEnabled(k == 0 || k == 3);
            auto* t = Text1.Add(k, new TextBox(Frame1, {960, textTop[k], 795, 270}, Q(text[k])));
            t->SetBackColor(k == 0 || k == 3 ? vbTitleBarText : vbButtonFace);
            t->SetEnabled(k == 0 || k == 3);
        }
        Command1 = new CommandButton(Frame1, {480, 2040, 855, 300}, Q("计算"));
    }

    // State 2, the air after the coil.
    Frame2 = new Frame(f10, {2160, 720, 1935, 2415}, Q("换热器后空气参数"));
    Frame2->SetBackColor(vbMenuBar);
    {
        const char* caption[6] = {"t2", "ts2", "i2", "Φ2", "d2", "ρ2"};
        const int checkTop[6] = {240, 528, 816, 1104, 1392, 1680};
        const char* text[6] = {"13", "12.5", "35.5", "95", "8.859", "1.23"};
        const int textTop[6] = {240, 528, 816, 1080, 1392, 1680};
        for (int k = 0; k < 6; ++k) {
            auto* c = Check2.Add(k, new CheckBox(Frame2, {120, checkTop[k], 735, 255}, Q(caption[k]),
                                                 k == 0 || k == 3 ? 1 : 0));
            c->SetEnabled(k == 0 || k == 3);
            auto* t = Text2.Add(k, new TextBox(Frame2, {960, textTop[k], 855, 270}, Q(text[k])));
            t->SetBackColor(k == 0 || k == 3 ? vbHighlightText : vbButtonFace);
            t->SetEnabled(k == 0 || k == 3);
        }
        Command2 = new CommandButton(Frame2, {480, 2040, 975, 300}, Q("计算"));
    }

    // Working-condition results.
    Frame4 = new Frame(f10, {4200, 720, 2415, 2415}, Q("制冷工况"));
    Frame4->SetBackColor(vbMenuBar);
    {
        // The labels sit 40 twips below their boxes on a 360-twip pitch; k = 5 puts the label at
        // 2040 and the box at 2000.
        const char* caption[6] = {"吸湿系数ζ", "需要效率Eg", "能够达到Eg",
                                  "可达温度℃", "制冷量KW",   "安全系数"};
        for (int k = 0; k < 6; ++k) {
            Label2.Add(k, new Label(Frame4, {120, 240 + 360 * k, 1095, 255}, Q(caption[k])));
            Text4.Add(k, new TextBox(Frame4, {1320, 200 + 360 * k, 975, 270}));
        }
    }

    // Result list.
    Frame11 = new Frame(f10, {6720, 720, 3975, 2415}, Q("显示窗口"));
    List1 = new ListBox(Frame11, {120, 240, 3735, 2040});

    // Coil data.
    Frame7 = new Frame(f10, {120, 3240, 3975, 3615}, Q("表冷器参数"));
    {
        struct Row {
            const char* caption;
            Twips label;
            const char* text;
            int left, top;
        };
        // The index of each row is its place in MainPanelTexts::coil, so rows must keep this
        // order. Fy, Vy, Fs, Fw and 备用 start empty.
        const Row rows[16] = {
            {"宽度B1", {120, 360, 975, 255}, "1000", 1080, 360},
            {"高度H1", {120, 705, 975, 255}, "760", 1080, 690},
            {"数量Qty", {120, 1035, 855, 255}, "1", 1080, 1035},
            {"排数Row", {120, 1380, 975, 255}, "8", 1080, 1365},
            {"片距FP", {120, 1725, 615, 255}, "2.6", 1080, 1680},
            {"片厚FT", {120, 2055, 615, 255}, "0.15", 1080, 2040},
            {"迎风面积Fy", {120, 2400, 1095, 255}, "", 1080, 2400},
            {"迎面风速Vy", {120, 2760, 975, 255}, "", 1080, 2760},
            {"换热面积Fs", {2040, 360, 975, 255}, "", 3000, 360},
            {"水通路数Fl", {2040, 705, 975, 255}, "1.0", 3000, 705},
            {"水流面积Fw", {2040, 1050, 975, 255}, "", 3000, 1050},
            {"铜管外径OD", {2040, 1380, 975, 255}, "15.88", 3000, 1380},
            {"铜管壁厚PT", {2040, 1725, 975, 255}, "0.45", 3000, 1725},
            {"管距PD", {2040, 2070, 975, 255}, "38", 3000, 2070},
            {"排距RD", {2040, 2415, 975, 255}, "32.91", 3000, 2415},
            {"备用", {2040, 2760, 975, 255}, "", 3000, 2760},
        };
        // Only rows 0 to 4 (B1, H1, Qty, Row, FP) are enabled for typing.
        for (int n = 0; n < 16; ++n) {
            Label1.Add(n, new Label(Frame7, rows[n].label, Q(rows[n].caption)))->SetBackColor(vbMenuBar);
            auto* t =
                Text3.Add(n, new TextBox(Frame7, {rows[n].left, rows[n].top, 800, 270}, Q(rows[n].text)));
            t->SetAlignment(Qt::AlignHCenter);
            t->SetEnabled(n <= 4);
        }
        Text3(3)->SetToolTipText("1,2,3,4,6,8");
        Text3(9)->SetToolTipText(Q("平方毫米"));
        Command3 = new CommandButton(Frame7, {120, 3120, 2175, 375}, Q("表冷器详细参数修改..."));
    }

    // Air flow and casing.
    Frame5 = new Frame(f10, {4200, 3240, 2415, 1935}, Q("处理风量"));
    Frame5->SetBackColor(vbMenuBar);
    {
        Label27 = new Label(Frame5, {120, 360, 855, 255}, Q("处理风量"));
        Combo1 = new ComboBox(Frame5, {960, 360, 1095, 300}, "6000");
        Label28 = new Label(Frame5, {120, 720, 735, 255}, Q("箱体总宽"));
        Combo2 = new ComboBox(Frame5, {960, 720, 1095, 300}, "1150");
        Label29 = new Label(Frame5, {120, 1080, 855, 255}, Q("箱体总高"));
        Combo3 = new ComboBox(Frame5, {960, 1080, 1095, 300}, "1150");
        Label30 = new Label(Frame5, {120, 1440, 735, 255}, Q("箱体板厚"));
        Combo4 = new ComboBox(Frame5, {960, 1440, 1095, 300}, "40");
        for (ComboBox* c : {Combo1, Combo2, Combo3, Combo4})
            c->SetBackColor(vbMenuBar);
    }

    // Chilled-water settings.
    Frame8 = new Frame(f10, {6720, 3240, 3975, 1935}, Q("冷水设定"));
    {
        // The Text5 indices do not follow creation order: 0 is Tw1, 1 is Tw2, 2 is the water flow
        // and 3 the pipe class. ReadPanels and ShowPanels address them by index.
        Label10.Add(0, new Label(Frame8, {120, 360, 735, 255}, Q("水流速Vw")));
        Combo5 = new ComboBox(Frame8, {1080, 360, 855, 300}, "1.5");
        // The bar counts tenths of m/s, so its starting 15 stands for the box's 1.5
        // (HScroll1_Change divides by 10).
        HScroll1 = new HScrollBar(Frame8, {2040, 360, 1815, 255}, 1, 30, 15);
        Label10.Add(1, new Label(Frame8, {120, 720, 1215, 255}, Q("水初温Tw1")));
        Text5.Add(0, new TextBox(Frame8, {1080, 720, 855, 270}, "7"));
        Label10.Add(3, new Label(Frame8, {2040, 720, 975, 255}, Q("水流量T/H")));
        Text5.Add(2, new TextBox(Frame8, {3000, 720, 855, 270}));
        Label10.Add(2, new Label(Frame8, {120, 1080, 975, 255}, Q("水终温Tw2")));
        Text5.Add(1, new TextBox(Frame8, {1080, 1080, 855, 270}));
        Label10.Add(4, new Label(Frame8, {2040, 1080, 735, 255}, Q("推荐管径")));
        Text5.Add(3, new TextBox(Frame8, {3000, 1080, 855, 270}));
        for (Label* l : Label10.Members())
            l->SetBackColor(vbMenuBar);
        // The fluid, in the free row below the water results.
        Label41 = new Label(Frame8, {120, 1470, 420, 255}, Q("介质"));
        // Button k stands for FluidKind(k); ReadPanels and ShowPanels map them the same way, and
        // button 0 starts selected.
        for (int k = 0; k < 3; ++k) {
            static const Twips at[3] = {
                {540, 1440, 540, 255}, {1080, 1440, 855, 255}, {2040, 1440, 855, 255}};
            Option2.Add(k, new OptionButton(Frame8, at[k], Q(physics::FluidCaptionZh(physics::FluidKind(k))),
                                            k == 0));
        }
        // The glycol box starts with the record's default text and disabled. Option2's Click and
        // ShowPanels enable it when the fluid changes.
        Text7 = new TextBox(Frame8, {3000, 1440, 555, 270}, Q(MainPanelTexts{}.glycol));
        Text7->SetEnabled(false);
        Label42 = new Label(Frame8, {3600, 1470, 255, 255}, "%");
        for (Label* l : {Label41, Label42})
            l->SetBackColor(vbMenuBar);
    }

    // Check command, notice, banner, picture and timers.
    Command4 = new CommandButton(f10, {4200, 6000, 1215, 375}, Q("计算"));
    Text6 = new MultiTextBox(f10, {4200, 5280, 6495, 615}, "Text6");
    Label3 = new Label(f10, {5160, 240, 5055, 315}, QString());
    Label3->setFont(SongTi(10.5));
    Label3->SetForeColor(vbButtonFace);
    Image1 = new Picture(f10, {10320, 240, 405, 315}, Form1Picture());
    Timer1 = new Timer(this, 3000);
    Timer2 = new Timer(this, 1000);

    // Heating conditions: placed beyond the right edge of the window, never seen.
    Frame6 = new Frame(f10, {13200, 240, 2175, 2415}, Q("加热工况"));
    Frame6->SetBackColor(vbMenuBar);
    Label16 = new Label(Frame6, {120, 360, 975, 255}, Q("肋通系数"));
    Label17 = new Label(Frame6, {120, 750, 975, 255}, Q("传热系数"));
    Label18 = new Label(Frame6, {120, 1080, 855, 255}, Q("平均温差"));
    Label20 = new Label(Frame6, {120, 1530, 855, 255}, Q("理论散热"));
    Label31 = new Label(Frame6, {120, 1920, 855, 255}, Q("安全系数"));
    for (Label* l : {Label16, Label17, Label18, Label20, Label31})
        l->SetBackColor(vbMenuBar);

    // Command buttons of the bottom rows, placed on the window over the background frame.
    Command5 = new CommandButton(this, {5520, 6000, 1215, 375}, Q("保存结果"));
    Command6 = new CommandButton(this, {6840, 6000, 1215, 375}, Q("查看结果"));
    Command7 = new CommandButton(this, {8160, 6000, 1215, 375}, Q("焓值转换"));
    Command8 = new CommandButton(this, {9480, 6000, 1215, 375}, Q("混合点"));
    Command9 = new CommandButton(this, {4200, 6480, 1215, 375}, Q("焓湿图"));
    Command10 = new CommandButton(this, {5520, 6480, 1215, 375}, Q("打开方案"));
    Command11 = new CommandButton(this, {6840, 6480, 1215, 375}, Q("保存方案"));
    Command12 = new CommandButton(this, {8160, 6480, 1215, 375}, Q("关于"));
    Command13 = new CommandButton(this, {9480, 6480, 1215, 375}, Q("关闭"));
    for (CommandButton* b : {Command5, Command6})
        b->SetEnabled(false);

    // Findings strip in the free band below the bottom row: two lines high, a longer text cut short
    // with its closing "（另有N条，单击查看）" kept whole.
    Label40 = new Label(this, {120, 6945, 10575, 570}, QString());
    Label40->SetFitToLines(true);
    Label40->SetToolTipText(Q("单击查看全部校核审查结果"));
    // The heating controls are built last, after every panel they may be placed on exists.
    BuildHeatingControls();
}

void Form1::WireEvents() {
    Check1.On(&CheckBox::Click, [this](int k) { Check1_Click(k); });
    Check2.On(&CheckBox::Click, [this](int k) { Check2_Click(k); });
    Command1->Click = [this](int) { Command1_Click(); };
    Command2->Click = [this](int) { Command2_Click(); };
    Command4->Click = [this](int) { Command4_Click(); };
    Command13->Click = [this](int) { Command13_Click(); };
    Combo5->GotFocus = [this](int) { Combo5_GotFocus(); };
    HScroll1->Change = [this](int) { HScroll1_Change(); };
    HScroll1->Scroll = [this](int) { HScroll1_Scroll(); };
    Timer1->Tick = [this](int) { Timer1_Timer(); };
    Timer2->Tick = [this](int) { Timer2_Timer(); };
    Command6->Click = [this](int) { Command6_Click(); };
    Command12->Click = [this](int) { Command12_Click(); };
    Image1->Click = [this](int) { Image1_Click(); };
    Label16->Click = [this](int) { Label16_Click(); };
    Command3->Click = [this](int) { Command3_Click(); };
    Command7->Click = [this](int) { Command7_Click(); };
    Command8->Click = [this](int) { Command8_Click(); };
    Label40->Click = [this](int) { Label40_Click(); };

    // Every input the coil check reads: a change makes the shown results out of date.
    const Event changed = [this](int) { InputChanged(); };
    Text30->Change = changed;
    Text1.On(&TextBox::Change, changed);
    Text2.On(&TextBox::Change, changed);
    Text3.On(&TextBox::Change, changed);
    Text5(0)->Change = changed;
    Text7->Change = changed;
    // The glycol box is enabled exactly when button 0 is not the chosen fluid.
    Option2.On(&OptionButton::Click, [this](int) {
        Text7->SetEnabled(!Option2(0)->Value());
        InputChanged();
    });
    // Combo5 gets the plain handler here, but the assignment just below replaces both of its
    // events. Combo1 keeps the plain one.
    for (ComboBox* c : {Combo1, Combo5}) {
        c->Change = changed;
        c->Click = changed;
    }
    // The later assignment wins, so a velocity edit both marks the results old and moves the
    // scroll bar's thumb.
    Combo5->Change = Combo5->Click = [this](int) {
        InputChanged();
        Combo5_Change();
    };
    Command9->Click = [this](int) { Command9_Click(); };
    Option1.On(&OptionButton::Click, [this](int k) { Option1_Click(k); });
    WireCases();
}

// ---- Panel texts --------------------------------------------------------------------------

MainPanelTexts Form1::ReadPanels() const {
    // A fresh record is filled from every panel. If no fluid button is set, p.fluid keeps the
    // record's default; if several were set, the last one would win.
    MainPanelTexts p;
    p.patm = S(Text30->Text());
    for (int k = 0; k < 6; ++k) {
        p.state1[k] = S(Text1(k)->Text());
        p.state2[k] = S(Text2(k)->Text());
        p.known1[k] = Check1(k)->Value() == 1;
        p.known2[k] = Check2(k)->Value() == 1;
        p.results[k] = S(Text4(k)->Text());
    }
    p.airflow = S(Combo1->Text());
    for (int n = 0; n < 16; ++n)
        p.coil[n] = S(Text3(n)->Text());
    p.tw1 = S(Text5(0)->Text());
    p.vw = S(Combo5->Text());
    for (int k = 0; k < 3; ++k)
        if (Option2(k)->Value()) p.fluid = physics::FluidKind(k);
    p.glycol = S(Text7->Text());
    p.foulingWater = foulingWater_;
    p.foulingAir = foulingAir_;
    p.tw2 = S(Text5(1)->Text());
    p.waterFlow = S(Text5(2)->Text());
    p.pipeClass = S(Text5(3)->Text());
    p.list.clear();
    for (int i = 0; i < List1->ListCount(); ++i)
        p.list.push_back(S(List1->List(i)));
    return p;
}

// Writes every panel from the record, result boxes included.
void Form1::ShowPanels(const MainPanelTexts& p) {
    // The window's own writes are results, not input changes.
    struct Writing {
        bool& flag;
        bool was;
        // The earlier value is restored on exit rather than cleared. A ShowPanels nested inside
        // another write, as the message hook does during a run, then keeps the outer flag raised.
        explicit Writing(bool& f) : flag(f), was(f) { flag = true; }
        ~Writing() { flag = was; }
    } writing(writingPanels_);
    Text30->SetText(Q(p.patm));
    for (int k = 0; k < 6; ++k)
        Text1(k)->SetText(Q(p.state1[k]));
    for (int k = 0; k < 6; ++k)
        Text2(k)->SetText(Q(p.state2[k]));
    Combo1->SetText(Q(p.airflow));
    for (int n = 0; n < 16; ++n)
        Text3(n)->SetText(Q(p.coil[n]));
    Text5(0)->SetText(Q(p.tw1));
    Combo5->SetText(Q(p.vw));
    // The buttons are set quietly, so their Click, which would call InputChanged, does not run.
    for (int k = 0; k < 3; ++k)
        Option2(k)->SetValueQuietly(physics::FluidKind(k) == p.fluid);
    Text7->SetText(Q(p.glycol));
    Text7->SetEnabled(p.fluid != physics::FluidKind::Water);
    for (int k = 0; k < 6; ++k)
        Text4(k)->SetText(Q(p.results[k]));
    Text5(1)->SetText(Q(p.tw2));
    Text5(2)->SetText(Q(p.waterFlow));
    Text5(3)->SetText(Q(p.pipeClass));
    QStringList lines;
    for (const std::string& line : p.list)
        lines << Q(line);
    // The list is cleared and refilled only when its lines differ from the record's, so an
    // unchanged list is left as it is.
    if (lines != List1->Lines()) {
        List1->Clear();
        for (const QString& line : lines)
            List1->AddItem(line);
    }
}

// The message hook holds p by reference. Every caller keeps p alive until its run ends and shows
// the same p afterwards.
SequenceHooks Form1::HooksFor(MainPanelTexts& p) {
    SequenceHooks h;
    // Cleared for each run, so after a run lastMessage_ holds only a message from that run.
    lastMessage_.clear();
    // Before each message the record is written to the panels, so the window shows the values the
    // message is about. An empty title becomes "提示".
    h.message = [this, &p](const std::string& prompt, const std::string& title) {
        lastMessage_ = prompt;
        ShowPanels(p);
        MsgBox(Q(prompt), title.empty() ? Q("提示") : Q(title));
    };
    h.date = [] { return S(ShortDateText()); };
    return h;
}

// ---- Public methods -----------------------------------------------------------------------

void Form1::ReadState(const ControlArray<TextBox>& text, float& t, float& ts, float& i, float& fi, float& d,
                      float& rou) const {
    // The pointer table follows the panel's row order, so text(k) lands in the k-th argument.
    float* target[6] = {&t, &ts, &i, &fi, &d, &rou};
    for (int k = 0; k < 6; ++k)
        StoreSng(*target[k], NumVal(S(text(k)->Text())));
}

void Form1::Inlet(float& t, float& ts, float& i, float& fi, float& d, float& rou) const {
    ReadState(Text1, t, ts, i, fi, d, rou);
}

void Form1::Outlet(float& t, float& ts, float& i, float& fi, float& d, float& rou) const {
    ReadState(Text2, t, ts, i, fi, d, rou);
}

// This adds the mask of ticked state-1 rows to X. Being const, it shows messages directly and does
// not write the panels first, unlike HooksFor.
void Form1::xx(int16_t& X) const {
    SequenceHooks h;
    h.message = [](const std::string& prompt, const std::string& title) { MsgBox(Q(prompt), Q(title)); };
    X = static_cast<int16_t>(X + KnownMaskOf(ReadPanels().known1, h));
}

void Form1::YY(int16_t& Y) const {
    SequenceHooks h;
    h.message = [](const std::string& prompt, const std::string& title) { MsgBox(Q(prompt), Q(title)); };
    Y = static_cast<int16_t>(Y + KnownMaskOf(ReadPanels().known2, h));
}

// Recomputes the coil panel from the current texts, then shows the record, derived fields
// included.
void Form1::BLQ_Recal() {
    MainPanelTexts p = ReadPanels();
    RecalCoilPanel(AppDesignVars(), p, HooksFor(p));
    ShowPanels(p);
}

// ---- State panels -------------------------------------------------------------------------

// Checking one of rows 1 to 4 blocks the other three; any other click opens rows 1 to 4. The
// checked state of a blocked row stays as it was.
void Form1::RowRules(ControlArray<CheckBox>& check, ControlArray<TextBox>& text, int k) {
    // Every click first reopens rows 1 to 4. For example, ticking Φ1 (row 3) then blocks rows 1, 2
    // and 4, and unticking it returns at the next check with all four open.
    for (int j = 1; j <= 4; ++j) {
        check(j)->SetEnabled(true);
        text(j)->SetBackColor(vbWindowBackground);
        text(j)->SetEnabled(true);
    }
    if (check(k)->Value() == 0) return;
    // Rows 0 and 5 block nothing: they only reopen rows 1 to 4.
    if (k < 1 || k > 4) return;
    for (int j = 1; j <= 4; ++j) {
        if (j == k) continue;
        check(j)->SetEnabled(false);
        text(j)->SetBackColor(vbMenuBar);
        text(j)->SetEnabled(false);
    }
}

void Form1::Check1_Click(int index) {
    RowRules(Check1, Text1, index);
    InputChanged();
}

void Form1::Check2_Click(int index) {
    RowRules(Check2, Text2, index);
    InputChanged();
}

// The box whose caption begins a refusal ("t1不是有效数值", "片距FP超出范围…", "ts1高于t1…") takes
// the focus, so that the user can put its text right at once; a message naming no box of this
// window leaves the focus where it is.
void Form1::FocusBoxOf(const std::string& message) {
    // Each caption is paired with the box it labels. Both fluid captions beyond the first lead to
    // the glycol box.
    std::vector<std::pair<std::string, QWidget*>> boxes = {
        {"大气压力", Text30}, {"处理风量", Combo1}, {"水初温Tw1", Text5(0)}, {"水流速Vw", Combo5}};
    for (int k = 0; k < 6; ++k) {
        boxes.push_back({S(Check1(k)->Caption()), Text1(k)});
        boxes.push_back({S(Check2(k)->Caption()), Text2(k)});
    }
    for (int n = 0; n < 16; ++n)
        boxes.push_back({S(Label1(n)->Caption()), Text3(n)});
    for (int k = 1; k < 3; ++k)
        boxes.push_back({physics::FluidCaptionZh(physics::FluidKind(k)), Text7});
    QWidget* target = nullptr;
    size_t longest = 0;
    // The longest caption that begins the message wins, so a caption that is a prefix of another
    // cannot take the focus from it.
    for (const auto& [caption, box] : boxes)
        if (caption.size() > longest && message.compare(0, caption.size(), caption) == 0)
            target = box, longest = caption.size();
    // With no match, or with a disabled box, the focus stays where it is.
    if (!target || !target->isEnabled()) return;
    // The water-velocity box checks its text when it gets the focus: the refusal just told is
    // not told a second time.
    const bool quiet = quietVelocityFocus_;
    // The flag is saved and restored around setFocus, so Combo5_GotFocus stays silent only for
    // this move.
    quietVelocityFocus_ = true;
    target->setFocus(Qt::OtherFocusReason);
    quietVelocityFocus_ = quiet;
    // The whole text is selected, in a plain box or in an editable combo's edit line, so the next
    // keystroke replaces it.
    if (auto* edit = qobject_cast<QLineEdit*>(target)) edit->selectAll();
    if (auto* combo = qobject_cast<QComboBox*>(target))
        if (combo->lineEdit()) combo->lineEdit()->selectAll();
}

// which is 1 for the air before the coil and 2 for the air after it. On a refusal the box named by
// the last message takes the focus, and the record is still shown either way.
void Form1::ComputeState(int which) {
    MainPanelTexts p = ReadPanels();
    if (!ComputeStatePanel(AppDesignVars(), which, p, HooksFor(p))) FocusBoxOf(lastMessage_);
    ShowPanels(p);
    // The freshly computed state lines count for the review until SetResults marks them stale.
    stateLinesFresh_ = true;
    ShowReview();
}

void Form1::Command1_Click() {
    ComputeState(1);
}

void Form1::Command2_Click() {
    ComputeState(2);
}

// ---- Check command, water velocity --------------------------------------------------------

void Form1::Command4_Click() {
    // In heating mode the cooling check is skipped entirely.
    if (heating_) return RunHeating();
    MainPanelTexts p = ReadPanels();
    SequenceHooks hooks = HooksFor(p);
    checkMessages_.clear();
    // The shown message is wrapped so each prompt is also collected, in order, for FocusBoxOf.
    hooks.message = [this, show = hooks.message](const std::string& prompt, const std::string& title) {
        checkMessages_.push_back(prompt);
        show(prompt, title);
    };
    CheckRun run = RunCoilCheck(AppDesignVars(), p, hooks);
    ShowPanels(p);
    lastCheck_ = std::move(run);
    // The texts of the last completed check are kept. A failed run leaves the earlier ones in
    // place.
    if (lastCheck_.outcome == CheckOutcome::Completed) lastCheckTexts_ = p;
    findings_ = ReviewRun(lastCheck_);
    assessment_ =
        AssessCheck(lastCheck_, p, physics::RateRun(lastCheck_), RequirementLimitsNow(), BasisNow());
    // Any outcome other than Completed is shown as Failed, but the focus moves only for an outcome
    // of Failed.
    SetResults(lastCheck_.outcome == CheckOutcome::Completed ? ResultsState::Current : ResultsState::Failed);
    if (lastCheck_.outcome == CheckOutcome::Failed && !checkMessages_.empty())
        FocusBoxOf(checkMessages_.back());
}

RequirementLimits Form1::RequirementLimitsNow() const {
    // Limits that are not usable numbers are not judged (the selection window refuses them as typed).
    const auto limits = RequirementLimitsFromTexts(Requirements, nullptr, nullptr);
    // Unusable limit texts give a default RequirementLimits instead of stopping the check.
    return limits ? *limits : RequirementLimits{};
}

DesignBasis Form1::BasisNow() const {
    // A basis of 1 selects Method; any other value selects Physical.
    return SelectionInputs.basis == 1 ? DesignBasis::Method : DesignBasis::Physical;
}

void Form1::SetResults(ResultsState state) {
    // A new results state makes the state lines stale before the review is redrawn, and the
    // listeners run after it.
    resultsState_ = state;
    stateLinesFresh_ = false;
    ShowReview();
    for (const auto& listener : resultsListeners_)
        listener();
}

void Form1::HScroll1_Change() {
    // The thumb's tenths become the box text; for example 15 gives 1.5 and 30 gives 3.
    Combo5->SetText(Q(DblStr(NumVal(DblStr(HScroll1->Value() / 10.0)))));
}

void Form1::HScroll1_Scroll() {
    HScroll1_Change();
}

// A velocity typed (or chosen) into the box moves the scroll bar's thumb to it, to the nearest
// 0.1 m/s within 0.1 .. 3.0, so that the next arrow click steps from the velocity on show. The
// thumb moves quietly: the box keeps the text as typed ("1.55" stays, the thumb stands at 1.6).
// A text that is not a number leaves the thumb where it is.
void Form1::Combo5_Change() {
    // Texts the window writes itself, as in ShowPanels or the focus refill below, do not move the
    // thumb.
    if (writingPanels_) return;
    const auto x = StrictDbl(S(Combo5->Text()));
    if (!x) return;
    const double steps = std::nearbyint(*x * 10); // ties to even, as the window rounds
    // Out-of-range numbers are clamped to the bar's limits. With the 1 to 30 range set at
    // construction, "5" gives 50 and stands at 30, and "0" stands at 1.
    HScroll1->SetValueQuietly(int(std::clamp<double>(steps, HScroll1->Min(), HScroll1->Max())));
}

// Every time the box gets the focus its list is refilled with 0.1 .. 3.0 m/s and its text comes
// back in its shortest form. A text that is not a number is kept with the list as it was.
void Form1::Combo5_GotFocus() {
    const auto x = StrictSng(S(Combo5->Text()));
    if (!x) {
        // FocusBoxOf sets quietVelocityFocus_, so a refusal it has just shown is not repeated
        // here.
        if (!quietVelocityFocus_) MsgBox(Q("水流速不是有效数值"));
        return;
    }
    // The text comes back in its shortest form. Where it still reads as the same velocity ("1.50"
    // as "1.5", or unchanged) the check's input has not changed, and the results on show stay
    // current: receiving the focus alone changes nothing.
    const std::string shown = SngStr(*x);
    const bool sameVelocity = NumVal(S(Combo5->Text())) == NumVal(shown);
    const bool writing = writingPanels_;
    // The flag is raised for the refill when the velocity is unchanged, so the Change events
    // raised by Clear and SetText count as the window's own writes. A changed velocity still
    // counts as input.
    writingPanels_ = writing || sameVelocity;
    Combo5->Clear();
    for (int i = 1; i <= 30; ++i)
        Combo5->AddItem(Q(PatternStr(i / 10.0, 1)));
    Combo5->SetText(Q(shown));
    // The caller's flag is restored, not cleared, so a refill during ShowPanels stays inside its
    // write.
    writingPanels_ = writing;
}

// ---- Closing ------------------------------------------------------------------------------

void Form1::Command13_Click() {
    // The close box and this button both end in Form_Unload.
    Unload();
}

// Unloading the main window, by "关闭" or by the close box, ends the program with every window.
void Form1::Form_Unload() {
    EndProgram();
}

} // namespace quelvane
