#include "dialogs/Form6.h"

#include "numbers/NumText.h"
#include "air/Steam.h"

namespace quelvane {

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Unit captions: red, 宋体 12 pt.
ui::Label* UnitLabel(QWidget* parent, const ui::Twips& where, const QString& caption) {
    auto* label = new ui::Label(parent, where, caption);
    label->SetForeColor(ui::Rgb(255, 0, 0));
    label->setFont(ui::SongTi(12));
    return label;
}

double Pressure(const ui::ComboBox* box) {
    return NumVal(box->Text().toStdString());
}

} // namespace

Form6::Form6() {
    SetCaption(U("热源选择"));
    SetBorder(Border::FixedSingle);
    SetClientSize(3765, 3450);

    // Created in tab order, so the focus goes first to Option1 and neither list is refilled by
    // the opening itself.
    Option1 = new ui::OptionButton(this, {480, 240, 735, 375}, U("蒸汽"), true);
    Option2 = new ui::OptionButton(this, {480, 840, 735, 375}, U("热水"));
    Combo1 = new ui::ComboBox(this, {1440, 240, 855, 300}, "0.2");
    Combo2 = new ui::ComboBox(this, {1440, 840, 855, 300}, "60");
    Combo2->SetEnabled(false);
    // The design results are those of the design pressure 0.2 MPa.
    Text1 = new ui::TextBox(this, {1440, 1440, 855, 270}, "133");
    Text2 = new ui::TextBox(this, {1440, 1920, 855, 270}, "517");
    Command1 = new ui::CommandButton(this, {960, 2760, 1455, 375}, U("返回"));
    // The unit labels are 375 twips high: the CJK face's 12 pt line (about 23 px) does not fit the
    // 255 twips (17 px) that 宋体 needs, and nothing lies below them.
    Label3 = UnitLabel(this, {2400, 240, 615, 375}, "MPa");
    Label4 = UnitLabel(this, {2400, 840, 375, 375}, U("℃"));
    Label5 = UnitLabel(this, {2400, 1440, 375, 375}, U("℃"));
    Label1 = new ui::Label(this, {360, 1560, 855, 255}, U("蒸汽温度"));
    Label6 = UnitLabel(this, {2400, 1920, 975, 375}, "KCal/kg");
    Label2 = new ui::Label(this, {360, 1920, 855, 255}, U("汽化潜热"));

    Combo1->GotFocus = [this](int) { Combo1_GotFocus(); };
    Combo2->GotFocus = [this](int) { Combo2_GotFocus(); };
    Combo1->Click = [this](int) { Combo1_Click(); };
    Combo1->Change = [this](int) { Combo1_Change(); };
    Option2->Click = [this](int) { Option2_Click(); };
    Command1->Click = [this](int) { Command1_Click(); };
}

// Pressure list 0.00 to 1.40 MPa in steps of 0.1; clearing also empties the text without Change.
void Form6::Combo1_GotFocus() {
    Combo1->Clear();
    for (int i = 0; i <= 14; ++i)
        Combo1->AddItem(QString::fromStdString(PatternStr(i / 10.0, 2)));
}

void Form6::Combo2_GotFocus() {
    Combo2->Clear();
    for (const char* t : {"45", "50", "55", "60", "65"})
        Combo2->AddItem(t);
}

void Form6::ShowSteam(double p) {
    const SteamTexts texts = SteamPropertyTexts(p);
    Text1->SetText(QString::fromStdString(texts.temperature));
    Text2->SetText(QString::fromStdString(texts.latentHeat));
}

// A list entry: the list holds only pressures the polynomials serve.
void Form6::Combo1_Click() {
    ShowSteam(Pressure(Combo1));
}

// A typed pressure outside what the polynomials serve is refused before any arithmetic, at every
// keystroke that leaves it outside; the results keep their last values.
void Form6::Combo1_Change() {
    const double p = Pressure(Combo1);
    if (!SteamPressureInRange(p)) {
        ui::MsgBox(U("如果压力超过1.4MPa或者出现负数,结果不可预料."), "Important Notice");
        return;
    }
    ShowSteam(p);
}

// Hot water: the pressure list and the steam results are switched off for good; nothing is
// computed and no text changes.
void Form6::Option2_Click() {
    if (!Option2->Enabled()) return;
    Combo1->SetEnabled(false);
    Combo2->SetEnabled(true);
    Text1->SetEnabled(false);
    Text2->SetEnabled(false);
}

} // namespace quelvane
