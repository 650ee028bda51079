// The window toolkit: every control, windows and their lifetimes, colours, fonts, twips, the
// message box and the desktop services. Windows include this header and talk to Qt through it.
//
//   class Form9 : public ui::Window {
//   public:
//       Form9() {
//           SetCaption("…"); SetOuterSize(4000, 3000);
//           Text1 = new ui::TextBox(this, {120, 120, 975, 270}, "1");
//           Text1->Change = [this](int) { … };
//           Check1.Add(0, new ui::CheckBox(this, {120, 480, 975, 255}, "a"));
//           Check1.On(&ui::CheckBox::Click, [this](int i) { Check1_Click(i); });
//       }
//       ui::TextBox* Text1;
//       ui::ControlArray<ui::CheckBox> Check1;
//   };
//   ui::Use<Form9>().Show();
//
// Tests replace the two things that would block or end them: SetMsgBoxHandler (record title and
// prompt, return at once) and SetEndProgramHandler (record the end instead of leaving the loop);
// FlushUnloaded deletes unloaded windows between tests.
#pragma once

#include "CheckBox.h"
#include "Colors.h"
#include "ComboBox.h"
#include "CommandButton.h"
#include "Control.h"
#include "Files.h"
#include "Fonts.h"
#include "Frame.h"
#include "HScrollBar.h"
#include "Label.h"
#include "ListBox.h"
#include "MsgBox.h"
#include "OptionButton.h"
#include "Picture.h"
#include "System.h"
#include "Text.h"
#include "TextBox.h"
#include "Timer.h"
#include "Twips.h"
#include "Window.h"
