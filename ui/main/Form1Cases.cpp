// The main window's rating sheet and design cases: "保存结果" (customer form, save dialog, sheet
// written whole or not at all), "查看结果" (the last sheet saved, opened with the desktop's program
// for it), and "打开方案" / "保存方案" with Ctrl+O / Ctrl+S.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QShortcut>

#include "analysis/PhysicalChart.h"
#include "physics/PhysicalRating.h"
#include "Form1.h"

#include "analysis/ChartGeometry.h"
#include "analysis/Process.h"
#include "chart/render/ChartPainter.h"
#include "dialogs/Form3.h"
#include "dialogs/Form7.h"
#include "report/RatingSheetPdf.h"
#include "select/SelectWindow.h"

namespace quelvane {

using namespace ui;

namespace {

const char* const kCaseFilter = "方案文件 (*.json);;所有文件 (*)";
const char* const kSheetFilter = "PDF 文件 (*.pdf);;文本文件 (*.txt)";

QString FileName(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// The index of the selected option of a group, or the fallback when none is selected.
int Selected(const ControlArray<OptionButton>& group, int count, int fallback) {
    for (int i = 0; i < count; ++i)
        if (group(i)->Value()) return i;
    return fallback;
}

bool IsTextName(const QString& path) {
    return path.endsWith(".txt", Qt::CaseInsensitive);
}

} // namespace

void Form1::WireCases() {
    Command5->Click = [this](int) { Command5_Click(); };
    Command10->Click = [this](int) { Command10_Click(); };
    Command11->Click = [this](int) { Command11_Click(); };
    Command10->SetToolTipText("Ctrl+O");
    Command11->SetToolTipText("Ctrl+S");
    auto* open = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    connect(open, &QShortcut::activated, this, [this] {
        if (EventsOn() && Command10->Enabled()) Command10_Click();
    });
    connect(save, &QShortcut::activated, this, [this] {
        if (EventsOn() && Command11->Enabled()) Command11_Click();
    });
    // A sheet is saved only from results that match the inputs on screen.
    AddResultsListener([this] { Command5->SetEnabled(Results() == ResultsState::Current); });
}

void Form1::MarkResultsOutOfDate() {
    if (resultsState_ == ResultsState::Current) SetResults(ResultsState::OutOfDate);
}

// ---- Design cases -------------------------------------------------------------------------

DesignCase Form1::CurrentCase() const {
    DesignCase c;
    c.panels = ReadPanels();
    c.panels.results = {};
    c.panels.tw2.clear();
    c.panels.waterFlow.clear();
    c.panels.pipeClass.clear();
    c.panels.list.clear();
    c.casing = {S(Combo2->Text()), S(Combo3->Text()), S(Combo4->Text())};
    c.velocityScroll = HScroll1->Value();
    c.selection = SelectionInputs;
    if (const SelectWindow* w = Loaded<SelectWindow>()) c.selection = w->Texts();
    c.requirements = Requirements;
    c.customer = customer_;
    c.heating = {heating_ ? CaseMode::Heating : CaseMode::Cooling, heatSource_, steamGauge_};
    // The customer form's texts as they stand while it is open.
    if (const Form7* form = Loaded<Form7>())
        c.customer = {S(form->Text1->Text()), S(form->Text2->Text()), S(form->Text3->Text()),
                      S(form->Text4->Text())};
    // The coil settings window keeps its choices while it is loaded; once closed it opens again
    // with its design selections.
    if (const Form3* f = Loaded<Form3>()) {
        CoilSettingsChoices& s = c.coilSettings;
        s.brand = Selected(f->Option1, 4, 0);
        s.finPitch = Selected(f->Option2, 8, 3);
        s.waterCircuits = Selected(f->Option3, 4, 1);
        s.rows = Selected(f->Option4, 6, 5);
        for (int k = 0; k < 3; ++k)
            s.lists[k] = S(f->Combo1(k)->Text());
        for (int k = 0; k < 2; ++k)
            s.velocity[k] = S(f->Text2(k)->Text());
    }
    return c;
}

void Form1::ApplyCase(const DesignCase& c) {
    // The case's panels are the cooling panels: in the heating mode the window first goes back to
    // cooling, and a heating case then enters the heating mode over them (keeping them to give
    // back on "制冷", as choosing "加热" keeps the panels on show).
    if (heating_) SetHeatingMode(false, heatSource_, steamGauge_);
    // The scroll bar first: its Change rewrites the water-velocity box, which the case then sets.
    HScroll1->SetValue(c.velocityScroll);
    MainPanelTexts p = ReadPanels(); // results and list stay as they are
    const MainPanelTexts& in = c.panels;
    p.patm = in.patm;
    p.state1 = in.state1;
    p.state2 = in.state2;
    p.airflow = in.airflow;
    p.coil = in.coil;
    p.tw1 = in.tw1;
    p.vw = in.vw;
    p.fluid = in.fluid;
    p.glycol = in.glycol;
    ShowPanels(p);
    foulingWater_ = in.foulingWater;
    foulingAir_ = in.foulingAir;
    Combo2->SetText(Q(c.casing.width));
    Combo3->SetText(Q(c.casing.height));
    Combo4->SetText(Q(c.casing.panel));

    // Ticks, then the rows they open or block: with exactly one of rows 1 to 4 ticked the other
    // three are blocked, as after ticking it; otherwise all four are open, as after a click on the
    // dry bulb.
    auto ticks = [](ControlArray<CheckBox>& check, ControlArray<TextBox>& text,
                    const std::array<bool, 6>& known) {
        for (int k = 0; k < 6; ++k)
            check(k)->SetValue(known[k] ? 1 : 0);
        RowRules(check, text, 0);
        int ticked = 0, row = 0;
        for (int j = 1; j <= 4; ++j)
            if (known[j]) ++ticked, row = j;
        if (ticked == 1) RowRules(check, text, row);
    };
    ticks(Check1, Text1, in.known1);
    ticks(Check2, Text2, in.known2);

    // The coil settings window, created hidden where the case differs from its design selections.
    const CoilSettingsChoices& s = c.coilSettings;
    const CoilSettingsChoices design;
    const bool differs = s.brand != design.brand || s.finPitch != design.finPitch ||
                         s.waterCircuits != design.waterCircuits || s.rows != design.rows ||
                         s.lists != design.lists || s.velocity != design.velocity;
    if (Loaded<Form3>() || differs) {
        Form3& f = Use<Form3>();
        // An option is set as its click sets it (the panel text it stands for), without a
        // recompute per option (a case with a list text that is not a number would otherwise tell
        // it once per option); an option already selected is left alone, as a click on it is.
        auto choose = [](ControlArray<OptionButton>& group, int i, TextBox* text, int chars) {
            if (group(i)->Value()) return;
            group(i)->SetValueQuietly(true);
            text->SetText(chars > 0 ? group(i)->Caption().left(chars) : group(i)->Caption());
        };
        choose(f.Option1, s.brand, f.Text1(14), 0);
        f.Frame4->SetEnabled(false);
        choose(f.Option2, s.finPitch, f.Text1(5), 0);
        choose(f.Option3, s.waterCircuits, f.Text1(8), 3);
        choose(f.Option4, s.rows, f.Text1(7), 1);
        for (int k = 0; k < 3; ++k)
            f.Combo1(k)->SetText(Q(s.lists[k]));
        for (int k = 0; k < 2; ++k)
            f.Text2(k)->SetText(Q(s.velocity[k]));
        f.BLQ_UPD(); // the window's results follow; a list text that is not a number leaves them
    }
    // The selection window's inputs, after the pressure they fall back on.
    SelectionInputs = c.selection;
    if (SelectWindow* w = Loaded<SelectWindow>()) w->SetTexts(c.selection);
    Requirements = c.requirements;
    // The customer block of the case, also in the customer form where it is loaded.
    customer_ = c.customer;
    if (Form7* form = Loaded<Form7>()) {
        form->Text1->SetText(Q(customer_.customer));
        form->Text2->SetText(Q(customer_.project));
        form->Text3->SetText(Q(customer_.remark));
        form->Text4->SetText(Q(customer_.tag));
    }
    // The results go out of date; the listeners hear of the new inputs in any state (the chart
    // window shows the case's fouling).
    SetResults(resultsState_ == ResultsState::Current ? ResultsState::OutOfDate : resultsState_);
    if (c.heating.Heating()) {
        SetHeatingMode(true, c.heating.source, c.heating.steamGauge);
    } else {
        // The source and pressure chosen last stay for the next "加热".
        heatSource_ = c.heating.source;
        steamGauge_ = c.heating.steamGauge;
    }
}

bool Form1::OpenCaseFile(const QString& path) {
    QByteArray bytes;
    QString error;
    if (!ReadFileWhole(path, static_cast<qsizetype>(kCaseMaxBytes), &bytes, &error)) {
        MsgBox(Q("无法打开方案文件 ") + FileName(path) + Q("：") + error);
        return false;
    }
    DesignCase c;
    CaseProblem problem;
    if (!ReadCase(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), &c, &problem)) {
        MsgBox(Q("无法打开方案文件 ") + FileName(path) + Q("：") + Q(problem.zh));
        return false;
    }
    ApplyCase(c);
    lastCase_ = path;
    return true;
}

bool Form1::SaveCaseFile(const QString& path) {
    QString error;
    if (!WriteFileWhole(path, QByteArray::fromStdString(WriteCase(CurrentCase())), &error)) {
        MsgBox(Q("无法保存方案文件 ") + FileName(path) + Q("：") + error);
        return false;
    }
    lastCase_ = path;
    return true;
}

void Form1::Command10_Click() {
    const QString path = ChooseFile({FileRequest::Kind::Open, Q("打开方案"),
                                     lastCase_.isEmpty() ? QDir::homePath() : lastCase_, Q(kCaseFilter)});
    if (!path.isEmpty()) OpenCaseFile(path);
}

void Form1::Command11_Click() {
    const QString suggested =
        !lastCase_.isEmpty()
            ? lastCase_
            : QDir(lastSheet_.isEmpty() ? QDir::homePath() : QFileInfo(lastSheet_).absolutePath())
                  .filePath(Q("方案.json"));
    QString path = ChooseFile({FileRequest::Kind::Save, Q("保存方案"), suggested, Q(kCaseFilter)});
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += ".json";
    SaveCaseFile(path);
}

// ---- Rating sheet -------------------------------------------------------------------------

// The sheet judges as the findings strip does: the requirements' limits on the case's basis.
RatingSheet Form1::CurrentSheet() const {
    RatingSheetInput in;
    in.customer = customer_;
    in.date = S(IsoDateText());
    in.texts = lastCheckTexts_;
    in.run = lastCheck_;
    in.limits = RequirementLimitsNow();
    in.basis = BasisNow();
    if (heating_) {
        // The heating coil's sheet: the panels as the heating check left them, hot water at the
        // panel's velocity or steam at the pressure chosen.
        in.texts = lastHeatingTexts_;
        HeatingSettings settings;
        settings.source = heatSource_;
        settings.steamGauge = steamGauge_;
        in.heating = HeatingSheetInput{lastHeating_, settings};
    }
    return BuildRatingSheet(in);
}

// The process of the last completed check on the 焓湿图, as the chart window draws it.
std::function<void(QPainter&, const QRectF&)> Form1::SheetChart() const {
    if (heating_) {
        if (!lastHeating_.ok) return {};
        ChartScene scene = BuildHeatingChart(lastHeating_.inputs.coil.patm, lastHeating_);
        return [scene](QPainter& painter, const QRectF& area) { render::PaintChart(painter, area, scene); };
    }
    if (lastCheck_.outcome != CheckOutcome::Completed) return {};
    const ProcessAnalysis analysis = AnalyseProcess(lastCheck_.vars, lastCheck_.result);
    ChartScene scene = BuildChart(lastCheck_.vars.Patm, &analysis);
    AddPhysicalRating(scene, lastCheck_.vars, physics::RateRun(lastCheck_));
    return [scene](QPainter& painter, const QRectF& area) { render::PaintChart(painter, area, scene); };
}

bool Form1::SaveSheetFile(const QString& path, bool withChart) {
    const bool completed = heating_ ? lastHeating_.ok : lastCheck_.outcome == CheckOutcome::Completed;
    if (!completed || resultsState_ == ResultsState::None) return false;
    const RatingSheet sheet = CurrentSheet();
    const report::ChartPainter chart = withChart ? SheetChart() : report::ChartPainter();

    QString error;
    bool ok;
    if (IsTextName(path)) {
        ok = WriteFileWhole(path, QByteArray::fromStdString(RatingSheetText(sheet)), &error);
    } else {
        ok = WriteFileWhole(
            path,
            [&](QIODevice& out, QString* why) { return report::WriteRatingSheetPdf(sheet, out, chart, why); },
            &error);
    }
    if (!ok) {
        MsgBox(Q("无法保存结果文件 ") + FileName(path) + Q("：") + error);
        return false;
    }
    lastSheet_ = path;
    Command6->SetEnabled(true);
    return true;
}

// The customer form first, shown over the window until "返回" or "取消"; "返回" goes on to the save
// dialog. What the form holds stays for the next sheet.
void Form1::Command5_Click() {
    if (Results() != ResultsState::Current) return;
    const bool fresh = !Loaded<Form7>();
    Form7& form = Use<Form7>();
    if (fresh) {
        form.Text1->SetText(Q(customer_.customer));
        form.Text2->SetText(Q(customer_.project));
        form.Text3->SetText(Q(customer_.remark));
        form.Text4->SetText(Q(customer_.tag));
    }
    if (form.isVisible()) form.Hide();
    form.setWindowModality(Qt::ApplicationModal);
    form.Returned = [this] { SaveResultsDialog(); };
    form.Show();
    form.Text1->setFocus();
}

void Form1::SaveResultsDialog() {
    if (Form7* form = Loaded<Form7>())
        customer_ = {S(form->Text1->Text()), S(form->Text2->Text()), S(form->Text3->Text()),
                     S(form->Text4->Text())};
    if (Results() != ResultsState::Current) {
        MsgBox(Q("输入已改变，请重新计算后再保存结果。"));
        return;
    }
    const QString folder = lastSheet_.isEmpty() ? QDir::homePath() : QFileInfo(lastSheet_).absolutePath();
    const QString name = customer_.project.empty() ? Q(heating_ ? "加热盘管校核计算书" : "表冷器校核计算书")
                                                   : Q(customer_.project);
    // The sheet is one page; the 焓湿图 follows on a second page of a PDF when ticked.
    FileRequest request{FileRequest::Kind::Save, Q("保存结果"), QDir(folder).filePath(name + ".pdf"),
                        Q(kSheetFilter)};
    request.option = Q("附焓湿图");
    request.optionChecked = sheetChart_;
    bool chart = false;
    QString path = ChooseFile(request, &chart);
    if (path.isEmpty()) return;
    sheetChart_ = chart;
    if (QFileInfo(path).suffix().isEmpty()) path += ".pdf";
    SaveSheetFile(path, chart);
}

// Opens the last sheet saved in this run with the desktop's program for PDF or text files.
void Form1::Command6_Click() {
    if (lastSheet_.isEmpty()) return;
    if (!QFileInfo::exists(lastSheet_)) {
        MsgBox(Q("结果文件已不存在：") + FileName(lastSheet_));
        return;
    }
    if (!OpenDocument(lastSheet_)) MsgBox(Q("没有可以打开结果文件的程序：") + FileName(lastSheet_));
}

} // namespace quelvane
