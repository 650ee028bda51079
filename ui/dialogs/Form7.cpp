#include "dialogs/Form7.h"

#include <QPainter>
#include <QPalette>
#include <QPen>

namespace quelvane {

namespace {

const ui::OleColor kBlue = ui::Rgb(0, 0, 192);

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

ui::Label* WhiteLabel(QWidget* parent, const ui::Twips& where, const QString& caption) {
    auto* label = new ui::Label(parent, where, caption);
    label->SetBackColor(kBlue);
    label->SetForeColor(ui::Rgb(255, 255, 255));
    return label;
}

// The style's focus outline does not show on the buttons against the window's blue: a focused
// button is marked by a dotted rectangle inside it, as Windows marks the focused button.
class FocusMarkedButton : public ui::CommandButton {
  public:
    using CommandButton::CommandButton;

  protected:
    void paintEvent(QPaintEvent* e) override {
        CommandButton::paintEvent(e);
        if (!hasFocus()) return;
        QPainter p(this);
        p.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
        p.drawRect(rect().adjusted(5, 5, -6, -6));
    }
};

} // namespace

Form7::Form7() {
    SetCaption("Customer Info.");
    SetBorder(Border::None, false);
    // A fourth row, the equipment tag, below the remark: the buttons and the window's foot move
    // down by one row pitch (600 twips).
    SetClientSize(6135, 3885);
    // The window's blue and its font (宋体 14.25 pt bold), which every control inherits.
    QPalette blue = palette();
    blue.setColor(QPalette::Window, ui::ToQColor(kBlue));
    setPalette(blue);
    setFont(ui::SongTi(14.25, true));

    // Created in tab order, so the focus goes first to Text1.
    Text1 = new ui::TextBox(this, {1800, 360, 3855, 405});
    Text2 = new ui::TextBox(this, {1800, 960, 3855, 405});
    Text3 = new ui::TextBox(this, {1800, 1560, 3855, 405});
    Text4 = new ui::TextBox(this, {1800, 2160, 3855, 405});
    Command1 = new FocusMarkedButton(this, {1680, 2880, 1335, 495}, U("取消"));
    Command2 = new FocusMarkedButton(this, {3120, 2880, 1455, 495}, U("返回"));
    Label1 = WhiteLabel(this, {360, 360, 1335, 315}, U("客户单位"));
    Label2 = WhiteLabel(this, {360, 960, 1215, 375}, U("项目名称"));
    Label3 = WhiteLabel(this, {360, 1560, 1335, 375}, U("备    注"));
    Label4 = WhiteLabel(this, {360, 2160, 1335, 375}, U("设备编号"));

    Command1->Click = [this](int) { Command1_Click(); };
    Command2->Click = [this](int) { Command2_Click(); };
    // The form has no title bar and so no close box: Esc is "取消", Enter "返回".
    Command1->SetCancel(true);
    Command2->SetDefaultButton(true);
}

// Hides the form; the typed texts stay for a later showing.
void Form7::Command1_Click() {
    Returned = nullptr;
    Hide();
    setWindowModality(Qt::NonModal);
}

// Hides the form, keeping its texts, and goes on with what was asked for.
void Form7::Command2_Click() {
    std::function<void()> next = std::move(Returned);
    Returned = nullptr;
    Hide();
    setWindowModality(Qt::NonModal); // modal only while shown by the window that asked
    if (next) next();
}

} // namespace quelvane
