// The formula sheet "Formula": for 4, 6 or 8 tube rows the heat-transfer coefficient, the air
// resistance dry and wet, and the water resistance, as display texts. The coil check computes with
// its own coefficients, not with these texts.
#pragma once

#include "toolkit/Toolkit.h"

namespace quelvane {

class Form2 : public ui::Window {
  public:
    Form2();

    // --- Controls, created in tab order -----------------------------------------------------
    ui::CommandButton *Command1, *Command2, *Command3; // "4排公式", "6排公式", "8排公式"
    ui::TextBox *Text1, *Text2, *Text3;                // K, air resistance, water resistance
    ui::CommandButton* Command4;                       // "关闭"
    ui::Label *Label1, *Label2, *Label3;

    // Hands out the nine formula texts: heat-transfer coefficient, air resistance and water
    // resistance for 4, 6 and 8 rows.
    void xx(QString& k4, QString& k6, QString& k8, QString& p4, QString& p6, QString& p8, QString& pw4,
            QString& pw6, QString& pw8) const;

    // --- Event handlers ---------------------------------------------------------------------
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();

  private:
    void ShowRow(const char* k, const char* p, const char* h, const QString& kText, const QString& pText,
                 const QString& hText);
};

} // namespace quelvane
