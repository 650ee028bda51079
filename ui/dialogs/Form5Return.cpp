// The mixing window's "返回代入" and the mixed state's wet bulb and relative humidity.
#include "dialogs/Form5.h"

#include "DesignVars.h"
#include "air/AirState.h"
#include "main/Form1.h"
#include "numbers/NumText.h"

namespace quelvane {

using namespace ui;

// ts3 and rh3 of the mixed dry bulb and moisture content, by the main window's state solver (dry
// bulb and moisture known) at the pressure of its last state computation (101325 Pa before any),
// rounded as the main window's state panels show them.
void Form5::ShowMixedWetBulb(const MixedState& m) {
    DesignVars dv = AppDesignVars();
    if (!(dv.Patm > 0)) dv.Patm = 101325;
    float t = m.t3, ts = 0, i = m.i3, fi = 0, d = m.d3, pq = 0, rou = 0, tl = 0;
    const AirStateReport rep = AirState(dv, 17, t, ts, i, fi, d, pq, rou, tl);
    if (!rep.solved) return;
    Text3(1)->SetText(Q(RoundStr(ts, 1)));
    Text3(3)->SetText(Q(RoundStr(fi, 1)));
}

// "返回代入": the mixed state becomes the main window's air before the coil (its dry bulb and
// moisture content, the panel ticked for t and d), the total air flow its 处理风量; the panel is
// computed and the main window comes to the front. Before a mix there is nothing to hand back.
void Form5::Command2_Click() {
    if (!lastMix_) {
        MsgBox(Q("尚未计算混合状态，请先按“计算”。"));
        return;
    }
    Form1& main = Use<Form1>();
    // Ticks first (their Click applies the panel's row rules): rows 1 to 3 off, then d1 on.
    main.Check1(0)->SetValue(1);
    for (int k = 1; k <= 3; ++k)
        main.Check1(k)->SetValue(0);
    main.Check1(4)->SetValue(1);
    main.Text1(0)->SetText(Text3(0)->Text());
    main.Text1(4)->SetText(Text3(4)->Text());
    if (!Combo1->Text().trimmed().isEmpty()) main.Combo1->SetText(Combo1->Text());
    main.Command1_Click();
    main.Show();
}

} // namespace quelvane
