#include "chart/ChartWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "numbers/NumText.h"
#include "analysis/Process.h"
#include "analysis/PhysicalChart.h"
#include "physics/PhysicalRating.h"
#include "chart/render/ChartPainter.h"
#include "dialogs/Form5.h"
#include "main/Form1.h"

namespace quelvane {

using namespace ui;

namespace {

constexpr int kPanelPx = 300; // width of the panel beside the chart

// The pressure of a chart without a process: the main window's pressure box where it holds a
// usable pressure, else the standard atmosphere.
double PressureOf(const Form1* main) {
    if (main) {
        const double p = NumVal(S(main->Text30->Text()));
        if (std::isfinite(p) && p >= 1000 && p <= 1e7) return p;
    }
    return 101325;
}

} // namespace

ChartWindow::ChartWindow() {
    SetCaption(Q("焓湿图"));
    SetBorder(Border::Sizable);
    setMinimumSize(760, 480);
    resize(1120, 720);

    Chart = new ChartWidget(this);
    Label1 = new Label(this, {0, 0, 1, 1}, Q("过程分析"));
    List1 = new ListBox(this, {0, 0, 1, 1});
    Label2 = new Label(this, {0, 0, 1, 1}, QString());
    Label3 = new Label(this, {0, 0, 1, 1}, QString());
    Command1 = new CommandButton(this, {0, 0, 1, 1}, Q("保存图片..."));
    Command2 = new CommandButton(this, {0, 0, 1, 1}, Q("关闭"));
    Label4 = new Label(this, {0, 0, 1, 1}, Q("水侧污垢热阻 m²·K/W"));
    Text1 = new TextBox(this, {0, 0, 1, 1});
    Label5 = new Label(this, {0, 0, 1, 1}, Q("空气侧污垢热阻 m²·K/W"));
    Text2 = new TextBox(this, {0, 0, 1, 1});
    Label1->setFont(SongTi(10.5, true));
    List1->SetWrapping(true);
    if (const Form1* main = Loaded<Form1>()) {
        Text1->SetText(Q(main->FoulingWater()));
        Text2->SetText(Q(main->FoulingAir()));
    } else {
        Text1->SetText(Q("0"));
        Text2->SetText(Q("0"));
    }
    Text1->Change = [this](int) { Text1_Change(); };
    Text2->Change = [this](int) { Text1_Change(); };

    Chart->PointHovered = [this](std::optional<ChartXY> at) { ShowReadout(at); };
    Command1->Click = [this](int) { Command1_Click(); };
    Command2->Click = [this](int) { Command2_Click(); };

    // Follow the main window's checks and the mixing window's mixed state while this window lives.
    QPointer<ChartWindow> self(this);
    auto refresh = [self] {
        if (self && !self->IsUnloaded()) self->Refresh();
    };
    if (Form1* main = Loaded<Form1>()) main->AddResultsListener(refresh);
    Form5::SetMixListener(refresh);

    Arrange();
    Refresh();
    ShowReadout(std::nullopt);
}

void ChartWindow::Refresh() {
    const Form1* main = Loaded<Form1>();
    const Form1::ResultsState state = main ? main->Results() : Form1::ResultsState::None;
    std::optional<MixedState> mix;
    if (const Form5* mixing = Loaded<Form5>()) mix = mixing->LastMix();

    // The fouling boxes follow the main window (an opened case), but never rewrite what is typed.
    if (main) {
        showingFouling_ = true;
        if (S(Text1->Text()) != main->FoulingWater()) Text1->SetText(Q(main->FoulingWater()));
        if (S(Text2->Text()) != main->FoulingAir()) Text2->SetText(Q(main->FoulingAir()));
        showingFouling_ = false;
    }

    List1->Clear();
    ChartScene scene;
    const bool heating = main && main->Heating();
    if (heating && state == Form1::ResultsState::Current) {
        // The heating mode: the air warmed at constant moisture from state 1 to the heating
        // check's leaving air.
        const HeatingRun& run = main->LastHeating();
        scene = BuildHeatingChart(run.inputs.coil.patm, run, mix);
        for (const std::string& line : scene.legend)
            List1->AddItem(Q(line));
        Label2->SetCaption(Q("显示最近一次加热计算的过程（大气压力 " + DblStr(run.inputs.coil.patm) +
                             " Pa）：加热不改变含湿量，过程为等湿升温。"));
    } else if (state == Form1::ResultsState::Current) {
        const CheckRun& run = main->LastCheck();
        const ProcessAnalysis a = AnalyseProcess(run.vars, run.result);
        scene = BuildChart(run.vars.Patm, &a, mix);
        for (const std::string& line : AnalysisLinesZh(a))
            List1->AddItem(Q(line));
        // The physical rating of the same coil: its path and "2p" on the chart, its figures below.
        const physics::PhysicalRating rating = physics::RateRun(run);
        AddPhysicalRating(scene, run.vars, rating);
        List1->AddItem(Q(""));
        List1->AddItem(Q("设计值（物理模型）"));
        for (const auto& line : physics::PhysicalLinesZh(rating))
            List1->AddItem(Q(line.label + ": " + line.value + line.unit));
        Label2->SetCaption(Q("显示最近一次计算的过程（大气压力 " + DblStr(run.vars.Patm) +
                             " Pa）。凝结水量与冷量按处理风量 G·ρ1/3600 作干空气流量计。"));
    } else {
        scene = BuildChart(PressureOf(main), nullptr, mix);
        switch (state) {
        case Form1::ResultsState::OutOfDate:
            scene.notice = "结果已过期，请重新计算";
            Label2->SetCaption(Q("输入已改动，上次的结果已过期：请在主窗口按“计算”重新计算。"));
            break;
        case Form1::ResultsState::Failed:
            scene.notice = "上次计算未完成";
            Label2->SetCaption(Q("上次计算未完成，没有可显示的过程。"));
            // The physical rating needs the inputs alone: a check whose method failed (a row
            // count without a correlation) still has its figures.
            if (!heating && main->LastCheck().inputsRead) {
                List1->AddItem(Q("物理模型"));
                for (const auto& line : physics::PhysicalLinesZh(physics::RateRun(main->LastCheck())))
                    List1->AddItem(Q(line.label + ": " + line.value + line.unit));
            }
            break;
        default:
            scene.notice = "尚未计算";
            Label2->SetCaption(Q("尚未计算：请在主窗口按“计算”。"));
            break;
        }
    }
    Chart->SetScene(std::move(scene));
}

void ChartWindow::ShowReadout(const std::optional<ChartXY>& at) {
    if (!at) {
        Label3->SetCaption(Q("将鼠标移到图上读取状态点。"));
        return;
    }
    auto r = ReadChartPoint(at->d, at->t, Chart->Scene().patm);
    if (!r) {
        Label3->SetCaption(Q("t = " + RoundStr(float(at->t), 1) + " ℃, d = " + RoundStr(float(at->d), 2) +
                             " g/kg：饱和线以外"));
        return;
    }
    Label3->SetCaption(Q("t = " + RoundStr(r->t, 2) + " ℃\nts = " + RoundStr(r->ts, 2) +
                         " ℃\ni = " + RoundStr(r->i, 2) + " kJ/kg\nφ = " + RoundStr(r->fi, 1) +
                         " %\nd = " + RoundStr(r->d, 3) + " g/kg"));
}

// The folder the save dialog opens in: that of the last picture saved in this run, else the
// user's pictures folder, else the documents folder, else the home folder.
QString ChartWindow::PictureFolder() {
    if (!lastPictureFolder_.isEmpty() && QFileInfo(lastPictureFolder_).isDir()) return lastPictureFolder_;
    for (auto where : {QStandardPaths::PicturesLocation, QStandardPaths::DocumentsLocation}) {
        const QString folder = QStandardPaths::writableLocation(where);
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) return folder;
    }
    return QDir::homePath();
}

QString ChartWindow::lastPictureFolder_;

// Saves the chart as shown, at least 800 × 600 pixels; the format follows the file name.
void ChartWindow::Command1_Click() {
    const QString path =
        ChooseFile({FileRequest::Kind::Save, Q("保存焓湿图"), QDir(PictureFolder()).filePath(Q("焓湿图.png")),
                    render::ChartSvgBuiltIn() ? Q("PNG 图片 (*.png);;SVG 矢量图 (*.svg);;PDF 文件 (*.pdf)")
                                              : Q("PNG 图片 (*.png);;PDF 文件 (*.pdf)")});
    if (path.isEmpty()) return;
    if (!render::ChartFormatOf(path)) {
        MsgBox(Q("文件名须以 ") + render::ChartEndingsZh() + Q(" 结尾"));
        return;
    }
    const QString problem =
        render::ExportChart(path, Chart->Scene(), Chart->size().expandedTo(QSize(800, 600)));
    if (!problem.isEmpty()) {
        MsgBox(Q("保存失败：") + problem);
        return;
    }
    lastPictureFolder_ = QFileInfo(path).absolutePath();
}

void ChartWindow::Command2_Click() {
    Unload();
}

void ChartWindow::Text1_Change() {
    if (showingFouling_) return;
    if (Form1* main = Loaded<Form1>()) main->SetFouling(S(Text1->Text()), S(Text2->Text()));
}

void ChartWindow::resizeEvent(QResizeEvent* e) {
    Window::resizeEvent(e);
    Arrange();
}

// The chart fills the window but for the panel on the right; in the panel the two notes and the
// buttons keep to the bottom and the analysis list takes all the height above them.
void ChartWindow::Arrange() {
    const int w = width(), h = height();
    const int x = w - kPanelPx + 8, pw = kPanelPx - 16;
    Chart->setGeometry(0, 0, w - kPanelPx, h);
    Label1->setGeometry(x, 10, pw, 20);
    // The list takes what the notes, the readout and the fouling boxes above them leave.
    const int readout = h - 76 - 8 - 90, note = readout - 6 - 64, fouling = note - 8 - 50;
    List1->setGeometry(x, 34, pw, std::max(60, fouling - 8 - 34));
    Label4->setGeometry(x, fouling, 170, 22);
    Text1->setGeometry(x + 172, fouling, pw - 172, 22);
    Label5->setGeometry(x, fouling + 28, 170, 22);
    Text2->setGeometry(x + 172, fouling + 28, pw - 172, 22);
    Label2->setGeometry(x, note, pw, 64);
    Label3->setGeometry(x, readout, pw, 90);
    Command1->setGeometry(x, h - 76, pw, 28);
    Command2->setGeometry(x, h - 40, pw, 28);
}

} // namespace quelvane
