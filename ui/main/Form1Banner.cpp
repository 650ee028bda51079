// The main window's banner, about box and small commands: the two banner timers, the formula box behind
// "关于", the maker's note behind the picture, the help text of the fin-pass coefficient and the opener of
// the enthalpy converter.
#include "Form1.h"

#include "dialogs/Form4.h"

namespace quelvane {

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The two banner lines; both are at most 70 characters, so a pass takes 141 typing ticks. Each fits the
// banner label on one line (46 half-width characters of 7 px in the label's 337 px), so the web address
// is read to its end; the label wraps at its width and a longer line would lose its tail.
const char* const kBannerLine1 = "Welcome to visit our web site: www.hvm.example";
const char* const kBannerLine2 = "欢迎访问Harvenmoor!";
// A line hands over only once its counter is past its length and past this count of ticks.
constexpr int kMinTicksPerLine = 70;

constexpr int kTypingIntervalMs = 100;
constexpr int kColourIntervalMs = 12000;

// Colour steps 1 to 7: red, green, blue, yellow, magenta, cyan, black.
constexpr ui::OleColor kColourSteps[7] = {ui::Rgb(255, 0, 0),   ui::Rgb(0, 255, 0),   ui::Rgb(0, 0, 255),
                                          ui::Rgb(255, 255, 0), ui::Rgb(255, 0, 255), ui::Rgb(0, 255, 255),
                                          ui::Rgb(0, 0, 0)};

} // namespace

// Colour tick: keeps the typing timer running, moves the colour on every 12 s. The step wraps to 1 only after
// the colour is chosen, and the next tick adds 1 before choosing, so red is shown once and step 8 keeps the
// black of step 7.
void Form1::Timer2_Timer() {
    Timer1->SetEnabled(true);
    Timer2->SetInterval(kColourIntervalMs);
    ColorStep = static_cast<int16_t>(ColorStep + 1);
    if (ColorStep >= 1 && ColorStep <= 7) BannerColor = kColourSteps[ColorStep - 1];
    if (ColorStep > 7) ColorStep = 1;
}

// Typing tick: the first line grows by one character a tick and stands complete until tick 70; from tick 71
// the second line replaces it and grows; the tick after the second line stood complete up to its 70th tick
// resets both counters and stops the typing timer, leaving the second line on the banner until a colour tick
// starts the next pass.
void Form1::Timer1_Timer() {
    const QString line1 = U(kBannerLine1);
    const QString line2 = U(kBannerLine2);
    TypePos1 = static_cast<int16_t>(TypePos1 + 1);
    Timer1->SetInterval(kTypingIntervalMs);
    BannerText = line1.left(TypePos1);
    Label3->SetForeColor(BannerColor);
    Label3->SetCaption(BannerText);
    if (TypePos1 > line1.size() && TypePos1 > kMinTicksPerLine) {
        TypePos2 = static_cast<int16_t>(TypePos2 + 1);
        BannerText = line2.left(TypePos2);
        Label3->SetCaption(BannerText);
        if (TypePos2 > line2.size() && TypePos2 > kMinTicksPerLine) {
            TypePos2 = 0;
            TypePos1 = 0;
            Timer1->SetEnabled(false);
        }
    }
}

// The about box: the coil-check formulas, ten lines joined by carriage returns.
void Form1::Command12_Click() {
    const QStringList lines = {
        U("1. 干球效率：") + U("Eg＝(t1-t2)/(t1-tw1) "),
        U("2. 接触系数") + U("E'=1-(t2-ts2)/(t1-ts1) "),
        U("3. 析湿系数") + U("ξ=(i1-i2)/[cp*(t1-t2)] "),
        U("4. 实际干球效率") + U("Eg=[1-exp[-β(1-γ)]]/[1-γ*exp[-β(1-γ)]]"),
        U("    β--传热单元数，γ--水当量比。"),
        U("5. β=K*F/ξ*G*Cp,  γ=ξ*G*Cp/W*C"),
        U("    W--冷水量kg/s，C--冷水比热kj/kg℃。"),
        QString(),
        QString(),
        QString(44, QChar(' ')) + "support@harvenmoor.example",
    };
    ui::MsgBox(lines.join(QChar(13)), "Formula");
}

void Form1::Image1_Click() {
    ui::MsgBox(U("本公司专业设计制造各类空调盘管和换热器，欢迎光临参观！"));
}

// Help text of the fin-pass coefficient.
void Form1::Label16_Click() {
    ui::MsgBox(U("每排散热面积/迎风面积，或总散热面积/（排数*迎风面积）"));
}

// Shows the enthalpy converter, created with its design texts on first use, as it was left when hidden,
// brought to the front when visible.
void Form1::Command7_Click() {
    ui::Use<Form4>().Show();
}

} // namespace quelvane
