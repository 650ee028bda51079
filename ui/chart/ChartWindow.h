// The chart window "焓湿图": the process of the main window's last completed check on the i–d
// chart, the process analysis beside it, the state under the mouse, and saving the chart as PNG,
// SVG or PDF. It follows the main window: after every check it shows the new process; while the
// results are out of date, or when the last check failed, it says so and draws no process.
//
// Opened by the main window's "焓湿图" (Command9); sizable; closing destroys it.
#pragma once

#include <optional>

#include "chart/ChartWidget.h"
#include "toolkit/Toolkit.h"

namespace quelvane {

class ChartWindow : public ui::Window {
  public:
    ChartWindow();

    ChartWidget* Chart;
    ui::Label* Label1;           // "过程分析"
    ui::ListBox* List1;          // the analysis figures
    ui::Label* Label2;           // which results the chart shows
    ui::Label* Label3;           // the state under the mouse
    ui::CommandButton* Command1; // "保存图片..."
    ui::CommandButton* Command2; // "关闭"

    // Rebuilds the chart from the main window's last check and the mixing window's mixed state.
    void Refresh();
    // Shows the state at a chart point (empty: the mouse is off the plot).
    void ShowReadout(const std::optional<ChartXY>& at);

    void Command1_Click();
    void Command2_Click();

  protected:
    void resizeEvent(QResizeEvent* e) override;

    // The folder the save dialog opens in.
    static QString PictureFolder();

  private:
    void Arrange();
    static QString lastPictureFolder_; // of the last picture saved in this run
};

} // namespace quelvane
