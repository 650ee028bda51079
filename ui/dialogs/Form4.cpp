#include "dialogs/Form4.h"

#include <optional>

#include "air/EnthalpyConvert.h"
#include "numbers/NumText.h"

namespace quelvane {

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The input as a number when the whole text is one ("2,5" is not: NumVal would read 2).
std::optional<double> InputValue(const ui::TextBox* box) {
    const std::string text = box->Text().toStdString();
    if (!IsNumberText(text)) return std::nullopt;
    return NumVal(text);
}

// What the input box is called in the window's messages.
const char* const kInputRefused = "焓值不是有效数值";

// The converted value as text, or nothing when it lies beyond the double range (an input such as
// "1e308" times 4.18); the user is told so and the result box is emptied.
std::optional<QString> ResultText(std::optional<double> value) {
    if (!value) return std::nullopt;
    return QString::fromStdString(DblStr(*value));
}

void ShowResult(ui::TextBox* box, const std::optional<QString>& text) {
    if (text) {
        box->SetText(*text);
        return;
    }
    box->SetText(QString());
    ui::MsgBox(U("数值超出范围，无法换算。"));
}

} // namespace

Form4::Form4() {
    SetCaption(U("焓值换算"));
    SetBorder(Border::FixedToolWindow, false);
    // The result box is 2400 twips wide, so that every result shows whole: up to 15 significant
    // digits with sign, point and exponent ("-2.39234449760766E+306", 22 characters); the command
    // column and the window are widened by the 1425 twips that the box has grown.
    SetClientSize(6090, 2175);

    // Created in tab order, so the focus goes first to Text1.
    Text1 = new ui::TextBox(this, {240, 600, 975, 375});
    Text2 = new ui::TextBox(this, {1920, 600, 2400, 375});
    Command1 = new ui::CommandButton(this, {4665, 720, 975, 375}, U("代入i2"));
    Command1->SetEnabled(false);
    Command2 = new ui::CommandButton(this, {4665, 240, 975, 375}, U("代入i1"));
    Command2->SetEnabled(false);
    Command3 = new ui::CommandButton(this, {1320, 600, 495, 375}, "=");
    Command3->setFont(ui::SongTi(15.75, true));
    Command4 = new ui::CommandButton(this, {4665, 1320, 975, 375}, U("直接返回"));
    Check1 = new ui::CheckBox(this, {360, 1200, 1335, 300}, U("焦耳到大卡"));
    Label1 = new ui::Label(this, {360, 240, 735, 255}, "Kcal");
    Label2 = new ui::Label(this, {2040, 240, 735, 255}, "KJ");
    Label3 = new ui::Label(this, {960, 1680, 1455, 255}, U("大卡转换成焦耳"));
    // An input that is not a number is told here while it is typed, in the free space right of
    // the direction.
    Label4 = new ui::Label(this, {2520, 1680, 3450, 255}, QString());
    Label4->SetForeColor(ui::Rgb(192, 0, 0));

    Text1->Change = [this](int) { Text1_Change(); };
    Command3->Click = [this](int) { Command3_Click(); };
    Check1->Click = [this](int) { Check1_Click(); };
    Command2->Click = [this](int) { Command2_Click(); };
    Command1->Click = [this](int) { Command1_Click(); };
    Command4->Click = [this](int) { Command4_Click(); };
}

// Converts the input in the direction of the check box. An input that is not wholly a number
// ("abc", "2,5") or is empty converts to nothing: the result box is emptied and the line below
// says why (nothing for an empty box); told is set, "=" tells it in a message box too and puts
// the focus on the input.
bool Form4::Convert(bool tell) {
    const auto x = InputValue(Text1);
    const bool empty = Text1->Text().trimmed().isEmpty();
    Label4->SetCaption(x || empty ? QString() : U(kInputRefused));
    if (!x) {
        Text2->SetText(QString());
        if (tell) {
            ui::MsgBox(U(kInputRefused));
            Text1->SetFocus();
            Text1->selectAll();
        }
        return false;
    }
    ShowResult(Text2, ResultText(Check1->Value() == 1 ? KjToKcal(*x) : KcalToKj(*x)));
    return true;
}

void Form4::Command3_Click() {
    Convert(true);
}

void Form4::Text1_Change() {
    Convert(false);
}

// The check box has already toggled: set the captions of the new direction, then convert again.
// The two 代入 commands serve the kcal-to-kJ direction only.
void Form4::Check1_Click() {
    if (Check1->Value() == 1) {
        Command1->SetEnabled(false);
        Command2->SetEnabled(false);
        Label1->SetCaption("KJ");
        Label2->SetCaption("KCal");
        Label3->SetCaption(U("焦耳 --> 大卡"));
    } else {
        Command1->SetEnabled(true);
        Command2->SetEnabled(true);
        Label2->SetCaption("KJ");
        Label1->SetCaption("KCal");
        Label3->SetCaption(U("大卡 --> 焦耳"));
    }
    Convert(false);
}

// Writes the kcal-to-kJ value whatever the check box says and hides the window. Nothing outside
// this window is written. A value beyond the range keeps the window open with the message.
void Form4::Command2_Click() {
    const auto x = InputValue(Text1);
    if (!x) {
        Convert(true);
        return;
    }
    const std::optional<QString> text = ResultText(KcalToKj(*x));
    ShowResult(Text2, text);
    if (text) Hide();
}

void Form4::Command1_Click() {
    Command2_Click();
}

void Form4::Command4_Click() {
    Hide();
}

} // namespace quelvane
