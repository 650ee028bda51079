/*
 * Builds the formula window: three row buttons, three labelled text boxes and a close button. Each
 * row button asks xx for all nine formula texts, then passes the three for its row count to
 * ShowRow, which sets the labels and the boxes together. Closing only hides the window.
 */
#include "dialogs/Form2.h"

namespace quelvane {

namespace {
// Reads the literal as UTF-8, so the Chinese captions and the ξ, ω and Δ signs in the formulas
// appear as written.
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}
} // namespace

Form2::Form2() {
    SetCaption("Formula");
    SetBorder(Border::FixedToolWindow, false);
    SetClientSize(7440, 2355);

    // Created in tab order, so the focus goes first to Command1.
    Command1 = new ui::CommandButton(this, {840, 1680, 1095, 375}, U("4排公式"));
    Command2 = new ui::CommandButton(this, {2040, 1680, 975, 375}, U("6排公式"));
    Command3 = new ui::CommandButton(this, {3120, 1680, 1095, 375}, U("8排公式"));
    Text1 = new ui::TextBox(this, {840, 120, 6495, 375});
    Text2 = new ui::TextBox(this, {840, 600, 6495, 375});
    Text3 = new ui::TextBox(this, {840, 1080, 6495, 375});
    Command4 = new ui::CommandButton(this, {5400, 1680, 1095, 375}, U("关闭"));
    // The labels start empty and get their captions only when a row button is clicked, for example
    // "K4", "P4" and "H4" for 4 rows.
    Label1 = new ui::Label(this, {120, 240, 615, 255}, QString());
    Label2 = new ui::Label(this, {120, 600, 615, 255}, QString());
    Label3 = new ui::Label(this, {120, 1080, 615, 255}, QString());

    Command1->Click = [this](int) { Command1_Click(); };
    Command2->Click = [this](int) { Command2_Click(); };
    Command3->Click = [this](int) { Command3_Click(); };
    Command4->Click = [this](int) { Command4_Click(); };
}

// Fills all nine outputs on every call. Each click handler keeps only the three texts for its own
// row count.
void Form2::xx(QString& k4, QString& k6, QString& k8, QString& p4, QString& p6, QString& p8, QString& pw4,
               QString& pw6, QString& pw8) const {
    k4 = U("K=1.163*[1/(37.64*V^0.491*ξ^0.629)+1/(153.622*ω^0.8)]^-1");
    k6 = U("K=1.163*[1/(37.634*V^0.497*ξ^0.635)+1/(160.487*ω^0.8)]^-1");
    k8 = U("K=1.163*[1/(28.153*V^0.604*ξ^0.776)+1/(152.284*ω^0.8)]^-1");
    p4 = U("干工况ΔHg=12.674*V^1.8，湿工况ΔHs=29.742*V^1.44473*ξ^0.00876 单位Pa");
    p6 = U("干工况ΔHg=19.228*V^1.777，湿工况ΔHs=30.874*V^1.773*ξ^0.00782 单位Pa");
    p8 = U("干工况ΔHg=23.814*V^1.754，湿工况ΔHs=46.391*V^1.442*ξ^0.133 单位Pa");
    pw4 = U("ΔH=15.725*ω^0.697，水阻力KPa");
    pw6 = U("ΔH=18.610*ω^0.691，水阻力KPa");
    pw8 = U("ΔH=21.295*ω^1.982，水阻力KPa");
}

// The captions k, p and h go to Label1 to Label3, and the texts go to Text1 to Text3 in the same
// order, so each label stays beside its box.
void Form2::ShowRow(const char* k, const char* p, const char* h, const QString& kText, const QString& pText,
                    const QString& hText) {
    Label1->SetCaption(k);
    Label2->SetCaption(p);
    Label3->SetCaption(h);
    Text1->SetText(kText);
    Text2->SetText(pText);
    Text3->SetText(hText);
}

void Form2::Command1_Click() {
    QString k4, k6, k8, p4, p6, p8, pw4, pw6, pw8;
    xx(k4, k6, k8, p4, p6, p8, pw4, pw6, pw8);
    ShowRow("K4", "P4", "H4", k4, p4, pw4);
}

void Form2::Command2_Click() {
    QString k4, k6, k8, p4, p6, p8, pw4, pw6, pw8;
    xx(k4, k6, k8, p4, p6, p8, pw4, pw6, pw8);
    ShowRow("K6", "P6", "H6", k6, p6, pw6);
}

void Form2::Command3_Click() {
    QString k4, k6, k8, p4, p6, p8, pw4, pw6, pw8;
    xx(k4, k6, k8, p4, p6, p8, pw4, pw6, pw8);
    ShowRow("K8", "P8", "H8", k8, p8, pw8);
}

// Hides the sheet; its texts stay for a later showing.
void Form2::Command4_Click() {
    Hide();
}

} // namespace quelvane
