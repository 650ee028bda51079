// The heat-source window's "返回": the chosen heat source becomes the main window's heating.
#include "dialogs/Form6.h"

#include "air/Steam.h"
#include "main/Form1.h"
#include "numbers/NumText.h"

namespace quelvane {

// Hot water: the chosen temperature becomes the main window's 水初温 and the window heats with hot
// water. Steam: the window heats with steam at the chosen gauge pressure (with this window's
// saturation temperature and latent heat); a pressure outside 0 .. 1.4 MPa is refused with the
// window's own notice. Either way this window closes and the main window comes to the front.
void Form6::Command1_Click() {
    Form1& main = ui::Use<Form1>();
    if (Option2->Value()) {
        main.SetHeatingMode(true, physics::HeatSource::HotWater, main.SteamGauge());
        main.Text5(0)->SetText(Combo2->Text());
    } else {
        const double p = NumVal(Combo1->Text().toStdString());
        if (!SteamPressureInRange(p)) {
            ui::MsgBox(QString::fromUtf8("如果压力超过1.4MPa或者出现负数,结果不可预料."), "Important Notice");
            return;
        }
        main.SetHeatingMode(true, physics::HeatSource::Steam, p);
    }
    Unload();
    main.Show();
}

} // namespace quelvane
