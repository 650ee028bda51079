#include "dialogs/Form5.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

#include "DesignVars.h"
#include "air/Mixing.h"
#include "numbers/NumText.h"
#include "main/Form1.h"

namespace quelvane {

using namespace ui;

namespace {

// An air flow or ratio as the panel reads it: NumVal, never failing.
double Flow(const ComboBox* box) {
    return NumVal(S(box->Text()));
}

// A flow box the chain can read: empty (counts as 0, as before anything is typed) or wholly a number.
// A text such as "6,000" (NumVal would read 6) or one still being typed ("1e") is left alone: the
// boxes that follow from it keep their texts, and "计算" names the box.
bool Readable(const ComboBox* box) {
    const std::string text = S(box->Text());
    return text.find_first_not_of(' ') == std::string::npos || IsNumberText(text);
}

// Writes a worked-out air flow. A flow beyond the number range (a total or flow typed as "1e999",
// or the difference of two flows near the limit) is not a figure: the user is told, the box keeps
// its text and the handler goes no further. False then.
bool ShowFlow(ComboBox* box, double flow) {
    if (!std::isfinite(flow)) {
        MsgBox(Q("风量超出数值范围"));
        return false;
    }
    box->SetText(Q(DblStr(flow)));
    return true;
}

// The window's icon: a blue (fresh) and a red (return) stream joining into one purple stream.
QIcon MixingIcon() {
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const double s = size / 32.0;
        p.setBrush(Qt::NoBrush);
        auto stream = [&](QColor c, double y0) {
            QPainterPath path;
            path.moveTo(2 * s, y0 * s);
            path.cubicTo(10 * s, y0 * s, 12 * s, 16 * s, 18 * s, 16 * s);
            p.setPen(QPen(c, 4 * s, Qt::SolidLine, Qt::RoundCap));
            p.drawPath(path);
        };
        stream(QColor(40, 110, 210), 6);
        stream(QColor(210, 60, 40), 26);
        p.setPen(QPen(QColor(130, 60, 160), 5 * s, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(18 * s, 16 * s), QPointF(25 * s, 16 * s));
        QPainterPath head;
        head.moveTo(31 * s, 16 * s);
        head.lineTo(24 * s, 10 * s);
        head.lineTo(24 * s, 22 * s);
        head.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(130, 60, 160));
        p.drawPath(head);
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

std::function<void()>& MixListener() {
    static std::function<void()> listener;
    return listener;
}

void TellMixListener() {
    if (MixListener()) MixListener()();
}

} // namespace

void Form5::SetMixListener(std::function<void()> listener) {
    MixListener() = std::move(listener);
}

Form5::Form5() {
    SetCaption(Q("混合状态计算"));
    // A sizable window with minimise and maximise buttons. Outer width 6900 twips. The layout's outer
    // height, 6750, would cut off the bottom of the air-flow frame (down to 6495) until the user
    // enlarged the window: it opens with a client area high enough for it, with a 120-twip margin.
    SetBorder(Border::Sizable);
    SetClientSize(6900 - 90, 6495 + 120);
    setWindowIcon(MixingIcon());

    // Created in tab order, so "计算" holds the focus when the window opens.
    Command1 = new CommandButton(this, {3480, 4200, 1215, 375}, Q("计算"));
    Command2 = new CommandButton(this, {5160, 4200, 1215, 375}, Q("返回代入"));
    Command6 = new CommandButton(this, {3480, 5640, 1335, 375}, Q("取主窗口参数"));
    Command3 = new CommandButton(this, {5160, 5640, 1215, 375}, Q("关闭"));

    const int boxTop[5] = {480, 840, 1200, 1560, 1920};

    // Fresh air, state 1.
    Frame1 = new Frame(this, {360, 240, 1935, 3495}, Q("状态点 1"));
    Check1 = new CheckBox(Frame1, {240, 480, 615, 255}, "t1", 1);
    Check2 = new CheckBox(Frame1, {240, 840, 615, 255}, "ts1");
    Check3 = new CheckBox(Frame1, {240, 1200, 735, 255}, "i1");
    Check4 = new CheckBox(Frame1, {240, 1560, 615, 255}, "rh1", 1);
    Check5 = new CheckBox(Frame1, {240, 1920, 615, 300}, "d1");
    for (int i = 0; i < 5; ++i)
        Text1.Add(i, new TextBox(Frame1, {960, boxTop[i], 795, 300}))->SetBackColor(vbMenuBar);
    Label12 = new Label(Frame1, {240, 2520, 615, 255}, Q("新风"));
    Command4 = new CommandButton(Frame1, {360, 3000, 1215, 375}, Q("计算点1"));
    Command4->SetEnabled(false);

    // Return air, state 2.
    Frame2 = new Frame(this, {2400, 240, 2055, 3495}, Q("状态点 2"));
    Check6 = new CheckBox(Frame2, {120, 480, 615, 255}, "t2", 1);
    Check7 = new CheckBox(Frame2, {120, 840, 615, 255}, "ts2");
    Check8 = new CheckBox(Frame2, {120, 1200, 615, 255}, "i2");
    Check9 = new CheckBox(Frame2, {120, 1560, 615, 255}, "rh2", 1);
    Check10 = new CheckBox(Frame2, {120, 1920, 495, 255}, "d2");
    for (int i = 0; i < 5; ++i)
        Text2.Add(i, new TextBox(Frame2, {960, boxTop[i], 855, 300}))->SetBackColor(vbButtonFace);
    Label13 = new Label(Frame2, {120, 2520, 615, 255}, Q("回风"));
    Command5 = new CommandButton(Frame2, {480, 3000, 1215, 375}, Q("计算点2"));
    Command5->SetEnabled(false);

    // Mixed state 3.
    Frame3 = new Frame(this, {4560, 240, 2055, 3495}, Q("混合状态 3"));
    Label4.Add(2, new Label(Frame3, {120, 480, 375, 255}, "t3"));
    Label5.Add(2, new Label(Frame3, {120, 870, 375, 255}, "ts3"));
    Label6.Add(2, new Label(Frame3, {120, 1260, 375, 255}, "i3"));
    Label7.Add(2, new Label(Frame3, {120, 1650, 375, 255}, "rh3"));
    Label8.Add(2, new Label(Frame3, {120, 2040, 375, 255}, "d3"));
    for (int i = 0; i < 5; ++i)
        Text3.Add(i, new TextBox(Frame3, {840, boxTop[i], 975, 300}))->SetBackColor(vbButtonFace);
    Label1 = new Label(Frame3, {240, 2520, 615, 255}, Q("混合点"));

    // Air flows and the fresh-air ratio.
    Frame4 = new Frame(this, {360, 3840, 2535, 2655});
    Check11 = new CheckBox(Frame4, {120, 480, 975, 255}, Q("新风比"));
    Combo4 = new ComboBox(Frame4, {1200, 480, 1095, 300}, "15");
    Combo4->SetEnabled(false);
    Label9 = new Label(Frame4, {120, 960, 975, 255}, Q("总风量m3/h"));
    Combo1 = new ComboBox(Frame4, {1200, 960, 1095, 300});
    Label10 = new Label(Frame4, {120, 1440, 975, 255}, Q("新风量m3/h"));
    Combo2 = new ComboBox(Frame4, {1200, 1440, 1095, 300});
    Label11 = new Label(Frame4, {120, 1920, 975, 255}, Q("回风量m3/h"));
    Combo3 = new ComboBox(Frame4, {1200, 1920, 1095, 300});

    Command1->Click = [this](int) { Command1_Click(); };
    Combo1->Change = [this](int) { Combo1_Change(); };
    Combo2->Change = [this](int) { Combo2_Change(); };
    Combo3->Change = [this](int) { Combo3_Change(); };
    Combo4->LostFocus = [this](int) { Combo4_LostFocus(); };
    Combo4->GotFocus = [this](int) { Combo4_GotFocus(); };
    Check11->Click = [this](int) { Check11_Click(); };
    Command6->Click = [this](int) { Command6_Click(); };
    Command2->Click = [this](int) { Command2_Click(); };
    Command3->Click = [this](int) { Command3_Click(); };
}

// Mixes the states the main window's compute commands stored last (zeros before any compute) by
// the fresh-air ratio. The window's own state boxes are not read.
void Form5::Command1_Click() {
    // The air-flow panel first: the ratio follows its flows, so a flow that is not a number (or a
    // flow without a total) would leave the mix at a ratio the panel does not show.
    const struct {
        ComboBox* box;
        const char* name;
    } flows[3] = {{Combo1, "总风量"}, {Combo2, "新风量"}, {Combo3, "回风量"}};
    for (const auto& f : flows)
        if (!Readable(f.box)) return Refuse(f.box, std::string(f.name) + "不是有效数值");
    if (!IsNumberText(S(Combo4->Text()))) return Refuse(Combo4, "新风比不是有效数值");
    if (S(Combo1->Text()).find_first_not_of(' ') == std::string::npos &&
        (!S(Combo2->Text()).empty() || !S(Combo3->Text()).empty()))
        return Refuse(Combo1, "总风量不能为空：新风比由新风量和总风量得出");
    auto a = FreshAirFraction(S(Combo4->Text()));
    if (!a) {
        MsgBox(Q("新风比超出数值范围"));
        return;
    }
    const DesignVars& dv = AppDesignVars();
    auto m = MixStates(dv.t1, dv.i1, dv.d1, dv.t2, dv.i2, dv.d2, *a);
    if (!m) {
        MsgBox(Q("混合状态超出数值范围"));
        return;
    }
    const MixedTexts t = MixedStateTexts(*m);
    Text3(0)->SetText(Q(t.t3));
    Text3(2)->SetText(Q(t.i3));
    Text3(4)->SetText(Q(t.d3));
    ShowMixedWetBulb(*m);
    lastMix_ = *m;
    TellMixListener();
}

// Fresh air changed: return air is the rest of the total (its Change may rewrite the fresh air in
// turn), then the ratio follows the fresh air as it now stands. With no total the ratio has no
// value and keeps its text.
void Form5::Refuse(ComboBox* box, const std::string& message) {
    MsgBox(Q(message));
    if (box->isEnabled()) {
        box->SetFocus();
        box->lineEdit()->selectAll();
    }
}

// A new total: return air and ratio follow it with the fresh air as it stands (nothing while the
// fresh air is empty).
void Form5::Combo1_Change() {
    if (S(Combo2->Text()).empty()) return;
    Combo2_Change();
}

void Form5::Combo2_Change() {
    if (!Readable(Combo1) || !Readable(Combo2)) return;
    if (!ShowFlow(Combo3, ReturnAirFlow(Flow(Combo1), Flow(Combo2)))) return;
    if (auto r = FreshAirRatioPercent(Flow(Combo2), Flow(Combo1))) Combo4->SetText(Q(DblStr(*r)));
}

void Form5::Combo3_Change() {
    if (!Readable(Combo1) || !Readable(Combo3)) return;
    ShowFlow(Combo2, FreshAirFromReturn(Flow(Combo1), Flow(Combo3)));
}

void Form5::Combo4_LostFocus() {
    if (!Readable(Combo1) || !Readable(Combo4)) return;
    if (!ShowFlow(Combo2, FreshAirFromRatio(Flow(Combo1), S(Combo4->Text())))) return;
    ShowFlow(Combo3, ReturnAirFlow(Flow(Combo1), Flow(Combo2)));
}

// The ratio list is filled afresh with 10 .. 100 in steps of 5; the text stays as it was.
void Form5::Combo4_GotFocus() {
    const QString keep = Combo4->Text();
    Combo4->Clear();
    for (int p = 10; p <= 100; p += 5)
        Combo4->AddItem(QString::number(p));
    Combo4->SetText(keep);
}

void Form5::Check11_Click() {
    Combo4->SetEnabled(Check11->Value() == 1);
}

// Copies the main window's state panels (without the density boxes) and air flow; the fresh air
// then follows from the total and the ratio. Nothing enters the design record.
void Form5::Command6_Click() {
    Form1& main = Use<Form1>();
    for (int i = 0; i < 5; ++i) {
        Text1(i)->SetText(main.Text1(i)->Text());
        Text2(i)->SetText(main.Text2(i)->Text());
    }
    Combo1->SetText(main.Combo1->Text());
    if (!Readable(Combo1)) return Refuse(Combo1, "总风量不是有效数值");
    ShowFlow(Combo2, Flow(Combo1) * (Flow(Combo4) / 100));
}

void Form5::Command3_Click() {
    Unload();
}

void Form5::Form_Unload() {
    lastMix_.reset();
    TellMixListener();
    Use<Form1>().Show();
}

} // namespace quelvane
