#include "dialogs/Form3.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QStringList>

#include "DesignVars.h"
#include "coil/CheckSequence.h"
#include "numbers/NumText.h"
#include "main/Form1.h"

namespace quelvane {

using namespace ui;

namespace {

const char* const kNote =
    "   各家表冷器的结构不同，因此本计算结果需和具体的表冷器K值结合，本软件4,6,8排K值参考JW型结构表冷器。"
    "欢迎表冷器厂家提供实验K值，定制软件。 ";

// The tube and fin panel: caption, label top, box top and design text of each row.
struct PanelRow {
    const char* caption;
    int labelTop;
    int boxTop;
    const char* text;
};
const PanelRow kPanel[15] = {
    {"铜管外径", 360, 320, "15.88"}, {"铜管壁厚", 668, 631, "0.45"}, {"管距", 976, 942, "38"},
    {"排距", 1284, 1253, "32.91"},   {"铝箔厚", 1592, 1564, "0.15"}, {"片距", 1900, 1875, "2.6"},
    {"水通面积", 2208, 2186, ""},    {"排数", 2516, 2497, "8"},      {"水通路数", 2824, 2808, "1"},
    {"散热面积", 3132, 3119, ""},    {"迎风面积", 3440, 3430, ""},   {"肋化系数", 3748, 3741, ""},
    {"肋通系数", 4056, 4052, ""},    {"净面比", 4364, 4363, ""},     {"品牌", 4720, 4680, "RK"},
};

} // namespace

Form3::Form3() {
    SetCaption("Coil Setting");
    SetBorder(Border::FixedToolWindow, false);
    // Outer width 8970 twips. The layout's outer height, 5835, leaves a client area lower than the
    // frames and "取消", which reach down to 5655: the client area is made high enough to show
    // them whole, with the 120-twip margin of the left edge below them.
    SetClientSize(8970 - 90, 5655 + 120);

    // Created in tab order: the selected brand first, the lists after "确定" (quantity first).
    Frame1 = new Frame(this, {120, 240, 1215, 2655}, Q("品牌"));
    {
        const char* caption[5] = {"RK", "VN", "HL", "ZF", "QW"};
        const int top[5] = {360, 780, 1200, 1620, 2280};
        for (int i = 0; i < 5; ++i)
            Option1.Add(i, new OptionButton(Frame1, {120, top[i], 800, 300}, caption[i], i == 0));
        Option1(4)->SetEnabled(false);
    }

    Frame2 = new Frame(this, {1440, 240, 1455, 2655}, Q("片距"));
    {
        const char* caption[8] = {"2.1", "2.3", "2.4", "2.6", "2.8", "3.0", "3.2", "3.4"};
        const int top[8] = {360, 634, 908, 1182, 1456, 1730, 2004, 2280};
        for (int i = 0; i < 8; ++i)
            Option2.Add(i, new OptionButton(Frame2, {240, top[i], 735, 255}, caption[i], i == 3));
    }

    Frame3 = new Frame(this, {3000, 240, 1815, 2655}, Q("水回路"));
    {
        const char* caption[4] = {"0.5倍水通路", "1.0倍水通路", "1.5倍水通路", "2.0倍水通路"};
        const int top[4] = {360, 960, 1560, 2160};
        for (int i = 0; i < 4; ++i)
            Option3.Add(i, new OptionButton(Frame3, {240, top[i], 1455, 255}, Q(caption[i]), i == 1));
    }

    Frame5 = new Frame(this, {120, 3000, 1215, 2655}, Q("排数"));
    {
        const char* caption[6] = {"1排", "2排", "3排", "4排", "6排", "8排"};
        const int top[6] = {360, 720, 1080, 1440, 1800, 2160};
        for (int i = 0; i < 6; ++i)
            Option4.Add(i, new OptionButton(Frame5, {120, top[i], 800, 255}, Q(caption[i]), i == 5));
    }

    // Tube and fin data with the derived geometry; input blocked while the frame is disabled. The
    // panel shows values even then: caption, labels and boxes keep their black text rather than
    // the disabled grey, and the boxes' thin border leaves room for seven significant digits
    // ("0.5484887" of the net face ratio) in their 57 px.
    Frame4 = new Frame(this, {4920, 240, 1935, 5415}, Q("散热器参数"));
    Frame4->SetReadableWhenDisabled();
    Frame4->SetForeColor(Rgb(0, 0, 0));
    for (int i = 0; i < 15; ++i) {
        auto* l = Label1.Add(i, new Label(Frame4, {120, kPanel[i].labelTop, 855, 255}, Q(kPanel[i].caption)));
        l->SetReadableWhenDisabled();
        auto* t = Text1.Add(i, new TextBox(Frame4, {960, kPanel[i].boxTop, 855, 270}, Q(kPanel[i].text)));
        t->SetBackColor(vbButtonFace);
        t->SetAlignment(Qt::AlignHCenter);
        t->SetReadableWhenDisabled();
        t->SetThinBorder();
    }
    Frame4->SetEnabled(false);

    Frame6 = new Frame(this, {1440, 3000, 3375, 2655}, Q("表冷器选择"));
    Label2.Add(0, new Label(Frame6, {240, 360, 1335, 255}, Q("换热器宽")));
    Label2.Add(1, new Label(Frame6, {240, 720, 1335, 255}, Q("换热器高")));
    Label2.Add(2, new Label(Frame6, {600, 1080, 615, 255}, Q("数量")));
    Label2.Add(7, new Label(Frame6, {240, 1440, 2895, 255}, Q("不同风速可处理风量")));
    Label2.Add(3, new Label(Frame6, {240, 1800, 615, 255}, Q("风速")));
    Text2.Add(0, new TextBox(Frame6, {720, 1800, 615, 270}, "1.5"));
    Label2.Add(5, new Label(Frame6, {1440, 1800, 855, 255}, Q("可通风量")));
    Text3.Add(0, new TextBox(Frame6, {2280, 1800, 950, 270}, "4104"));
    Label2.Add(4, new Label(Frame6, {240, 2160, 615, 255}, Q("风速")));
    Text2.Add(1, new TextBox(Frame6, {720, 2160, 615, 270}, "3.0"));
    Label2.Add(6, new Label(Frame6, {1440, 2160, 855, 255}, Q("可通风量")));
    Text3.Add(1, new TextBox(Frame6, {2280, 2160, 950, 270}, "8208"));

    Label3 = new Label(this, {6960, 360, 1815, 3615}, Q(kNote));
    Command1 = new CommandButton(this, {7080, 4200, 1695, 495}, Q("确定"));
    Combo1.Add(2, new ComboBox(Frame6, {1560, 1080, 1695, 300}, "1"));
    Combo1.Add(1, new ComboBox(Frame6, {1560, 720, 1695, 300}, "760"));
    Combo1.Add(0, new ComboBox(Frame6, {1560, 360, 1695, 300}, "1000"));
    Command2 = new CommandButton(this, {7080, 5160, 1695, 495}, Q("取消"));
    // The tube families, in the free space between "确定" and "取消": a list to choose from, not to
    // type in; the window opens on its own 15.88 mm tubes.
    Combo2 = new ComboBox(this, {7080, 4770, 1695, 300}, Q(TubeFamilies()[0].caption));
    Combo2->lineEdit()->setReadOnly(true);
    Combo2->setToolTip(Q("铜管规格：管径、管距×排距、铝箔厚"));
    for (const TubeFamily& f : TubeFamilies())
        Combo2->AddItem(Q(f.caption));
    ShowTubeFamily(0);

    Combo1.On(&ComboBox::Change, [this](int k) { Combo1_Change(k); });
    Combo1.On(&ComboBox::GotFocus, [this](int k) { Combo1_GotFocus(k); });
    Combo1.On(&ComboBox::LostFocus, [this](int k) { Combo1_LostFocus(k); });
    Option1.On(&OptionButton::Click, [this](int i) { Option1_Click(i); });
    Option2.On(&OptionButton::Click, [this](int i) { Option2_Click(i); });
    Option3.On(&OptionButton::Click, [this](int i) { Option3_Click(i); });
    Option4.On(&OptionButton::Click, [this](int i) { Option4_Click(i); });
    Command1->Click = [this](int) { Command1_Click(); };
    Command2->Click = [this](int) { Command2_Click(); };
    Combo2->Click = [this](int) { Combo2_Click(); };
    // Esc is "取消", as in a dialog.
    Command2->SetCancel(true);
    ChainTabOrder();
    opened_ = TakeInputs();
}

// Tab walks the window as it is laid out: the option groups left to right (the disabled tube and
// fin panel is passed over), the rows below them, width, height, quantity and the face
// velocities, then the right-hand column from "确定" through the tube family to "取消".
void Form3::ChainTabOrder() {
    std::vector<QWidget*> chain;
    for (auto* group : {&Option1, &Option2, &Option3})
        for (OptionButton* b : group->Members())
            chain.push_back(b);
    for (TextBox* t : Text1.Members())
        chain.push_back(t);
    for (OptionButton* b : Option4.Members())
        chain.push_back(b);
    for (int k = 0; k < 3; ++k)
        chain.push_back(Combo1(k));
    chain.insert(chain.end(), {Text2(0), Text3(0), Text2(1), Text3(1), Command1, Combo2, Command2});
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

Form3::Inputs Form3::TakeInputs() const {
    Inputs in;
    const ControlArray<OptionButton>* groups[4] = {&Option1, &Option2, &Option3, &Option4};
    for (int g = 0; g < 4; ++g) {
        in.options[g] = -1;
        for (OptionButton* b : groups[g]->Members())
            if (b->Value()) in.options[g] = b->Index();
    }
    for (int i = 0; i < 15; ++i)
        in.panel[i] = Text1(i)->Text();
    for (int k = 0; k < 3; ++k)
        in.lists[k] = Combo1(k)->Text();
    for (int k = 0; k < 2; ++k)
        in.velocity[k] = Text2(k)->Text();
    in.family = Combo2->ListIndex();
    return in;
}

// Puts the inputs back quietly (no option raises its click, no list its change), then recomputes
// once.
void Form3::PutInputs(const Inputs& in) {
    ControlArray<OptionButton>* groups[4] = {&Option1, &Option2, &Option3, &Option4};
    for (int g = 0; g < 4; ++g)
        for (OptionButton* b : groups[g]->Members())
            b->SetValueQuietly(b->Index() == in.options[g]);
    Frame4->SetEnabled(in.options[0] == 4);
    for (int i = 0; i < 15; ++i)
        Text1(i)->SetText(in.panel[i]);
    for (int k = 0; k < 3; ++k) {
        QSignalBlocker quiet(Combo1(k));
        Combo1(k)->SetText(in.lists[k]);
    }
    for (int k = 0; k < 2; ++k)
        Text2(k)->SetText(in.velocity[k]);
    ShowTubeFamily(in.family);
    BLQ_UPD();
}

CoilSettingsTexts Form3::ReadTexts() const {
    CoilSettingsTexts t;
    for (int i = 0; i < 15; ++i)
        t.panel[i] = S(Text1(i)->Text());
    for (int k = 0; k < 3; ++k)
        t.lists[k] = S(Combo1(k)->Text());
    for (int k = 0; k < 2; ++k) {
        t.velocity[k] = S(Text2(k)->Text());
        t.airflow[k] = S(Text3(k)->Text());
    }
    return t;
}

// Writes the boxes a recompute fills; the lists and the velocities are its inputs.
void Form3::ShowTexts(const CoilSettingsTexts& t) {
    for (int k = 0; k < 2; ++k)
        Text3(k)->SetText(Q(t.airflow[k]));
    for (int i : {6, 9, 10, 11, 12, 13})
        Text1(i)->SetText(Q(t.panel[i]));
}

bool Form3::BLQ_UPD(CoilSettingsFailure* failure) {
    CoilSettingsTexts t = ReadTexts();
    // The face velocity follows the air flow of the main window.
    const std::string airflow = S(Use<Form1>().Combo1->Text());
    if (!CoilSettingsUpdate(AppDesignVars(), t, airflow, failure)) return false;
    ShowTexts(t);
    return true;
}

void Form3::ShowMainCoil() {
    Form1& main = Use<Form1>();
    MainPanelTexts p;
    for (int n = 0; n < 16; ++n)
        p.coil[n] = S(main.Text3(n)->Text());
    p.airflow = S(main.Combo1->Text());
    // The values the main window's check would read, worked out on a copy of the record.
    DesignVars coil = AppDesignVars();
    SequenceHooks quiet;
    quiet.message = [](const std::string&, const std::string&) {};
    if (!RecalCoilPanel(coil, p, quiet)) return;
    const CoilSettingsView v = CoilSettingsForCoil(coil);

    bool changed = false;
    // A box keeps its text where it already converts to the same value ("1" for a factor of 1.0).
    auto put = [&](auto* box, const std::string& text, bool integer) {
        const std::string now = S(box->Text());
        const bool same = integer ? StrictInt(now) && StrictInt(now) == StrictInt(text)
                                  : StrictSng(now) && StrictSng(now) == StrictSng(text);
        if (same) return;
        box->SetText(Q(text));
        changed = true;
    };
    auto choose = [&](ControlArray<OptionButton>& group, int count, int selected) {
        for (int i = 0; i < count; ++i)
            if ((i == selected) != group(i)->Value()) {
                group(i)->SetValueQuietly(i == selected);
                changed = true;
            }
    };
    choose(Option2, 8, v.finPitch);
    choose(Option3, 4, v.waterCircuits);
    choose(Option4, 6, v.rows);
    const std::string panel[6] = {v.od, v.pt, v.pd, v.rd, v.ft, v.fp};
    for (int i = 0; i < 6; ++i)
        put(Text1(i), panel[i], false);
    put(Text1(7), v.row, true);
    put(Text1(8), v.fl, false);
    put(Combo1(0), v.lists[0], false);
    put(Combo1(1), v.lists[1], false);
    put(Combo1(2), v.lists[2], true);
    if (changed) UpdateOrTell();
    ShowTubeFamily(TubeFamilyOf(ReadTexts()));
    opened_ = TakeInputs();
}

bool Form3::UpdateOrTell() {
    CoilSettingsFailure f;
    if (BLQ_UPD(&f)) return true;
    MsgBox(Q(f.message));
    return false;
}

// Typing passes through texts that are not numbers yet ("", "-", "."): the last good results
// stay on screen until the text converts again.
void Form3::Combo1_Change(int) {
    BLQ_UPD();
}

// Each list's text comes back normalised (raising its Change, and with it a recompute) and its
// entries are filled afresh. A list whose text is not a number keeps its text and entries; the
// message names it.
void Form3::Combo1_GotFocus(int) {
    QStringList bad;
    for (int k = 0; k < 3; ++k) {
        std::string text = S(Combo1(k)->Text());
        CoilSettingsFailure f;
        if (!NormaliseListText(k, text, &f)) {
            bad << Q(f.message);
            continue;
        }
        Combo1(k)->Clear();
        Combo1(k)->SetText(Q(text));
        for (const std::string& entry : ListEntries(k, S(Text1(2)->Text())))
            Combo1(k)->AddItem(Q(entry));
    }
    if (!bad.isEmpty()) MsgBox(bad.join(QChar(13)));
}

// Leaving the height list snaps the height to an even number of tubes per row. A height that is
// not a number is told here only when nothing else tells it: "确定" and a list gaining the focus
// both read the height text again and say the same, so the user is told once, not twice.
void Form3::Combo1_LostFocus(int k) {
    if (k != 1) return;
    std::string h = S(Combo1(1)->Text());
    CoilSettingsFailure f;
    if (!SnapHeight(AppDesignVars(), h, &f)) {
        QWidget* next = QApplication::focusWidget();
        const bool toldNext = next == Command1 || next == Combo1(0) || next == Combo1(2);
        if (!(toldNext && !StrictDbl(h))) MsgBox(Q(f.message));
        return;
    }
    Combo1(1)->SetText(Q(h));
}

void Form3::Option1_Click(int i) {
    Text1(14)->SetText(Option1(i)->Caption());
    Frame4->SetEnabled(i == 4);
}

void Form3::Option2_Click(int i) {
    Text1(5)->SetText(Option2(i)->Caption());
    UpdateOrTell();
}

void Form3::Option3_Click(int i) {
    Text1(8)->SetText(Option3(i)->Caption().left(3));
    UpdateOrTell();
}

void Form3::Option4_Click(int i) {
    Text1(7)->SetText(Option4(i)->Caption().left(1));
    UpdateOrTell();
}

// Hands the coil to the main window's coil panel. Nothing is written when the recompute stops;
// the window then stays open for the text to be put right.
void Form3::Command1_Click() {
    if (!UpdateOrTell()) return;
    const std::array<std::string, 16> texts = MainCoilPanelTexts(AppDesignVars());
    Form1& main = Use<Form1>();
    // The spare box "备用" (n = 15) holds nothing of the coil and is left as it is.
    for (int n = 0; n < 15; ++n)
        main.Text3(n)->SetText(Q(texts[n]));
    opened_ = TakeInputs();
    Hide();
    main.Show();
}

// Hides the window with its inputs as they were when it opened: nothing chosen since counts.
void Form3::Command2_Click() {
    PutInputs(opened_);
    Hide();
}

// The list on family k (none for -1, an empty text): the entry the arrow keys move from.
void Form3::ShowTubeFamily(int k) {
    QSignalBlocker quiet(Combo2);
    Combo2->setCurrentIndex(k);
}

// A tube family chosen: its tube data into the panel, the height snapped to its pitch and the
// height list refilled with its multiples, the window recomputed.
void Form3::Combo2_Click() {
    const int k = Combo2->ListIndex();
    if (k < 0) return;
    CoilSettingsTexts t = ReadTexts();
    CoilSettingsFailure f;
    const bool ok =
        ChooseTubeFamily(AppDesignVars(), t, static_cast<size_t>(k), S(Use<Form1>().Combo1->Text()), &f);
    for (int i = 0; i < 5; ++i)
        Text1(i)->SetText(Q(t.panel[i]));
    Combo1(1)->Clear();
    Combo1(1)->SetText(Q(t.lists[1]));
    for (const std::string& entry : ListEntries(1, t.panel[2]))
        Combo1(1)->AddItem(Q(entry));
    if (ok)
        ShowTexts(t);
    else
        MsgBox(Q(f.message));
}

} // namespace quelvane
