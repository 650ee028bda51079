#include "select/SelectWindow.h"

#include <QHeaderView>
#include <QFontMetrics>
#include <QLineEdit>
#include <QProgressBar>
#include <QResizeEvent>
#include <QTableWidget>
#include <QThread>
#include <QKeyEvent>
#include <QStyle>
#include <cmath>
#include <functional>
#include <limits>

#include "air/Altitude.h"
#include "documents/CaseFile.h"
#include "main/Form1.h"
#include "numbers/NumText.h"
#include "physics/Fluid.h"

namespace quelvane {

using namespace ui;

namespace {

// A table cell that sorts by a number (its sort key) rather than by its text.
class Cell : public QTableWidgetItem {
  public:
    Cell(const QString& text, double key) : QTableWidgetItem(text) {
        setData(Qt::UserRole, key);
        setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        setTextAlignment(Qt::AlignCenter);
    }
    bool operator<(const QTableWidgetItem& other) const override {
        return data(Qt::UserRole).toDouble() < other.data(Qt::UserRole).toDouble();
    }
};

// The physical rating's figures of each coil (设计值（物理模型）), then the method's safety factor
// and pipe (校核（经验公式）) and the pipe by velocity.
const char* const kColumns[] = {"排数",      "片距",           "水通路",     "管外径",       "宽×高",
                                "数量",      "迎面风速",       "水流速",     "水流量t/h",    "冷量kW",
                                "出风干球℃", "出风含湿量g/kg", "冷水终温℃",  "空气阻力Pa",   "水阻力kPa",
                                "Qty×Fs m²", "安全系数(校核)", "管径(校核)", "管径(按流速)", "提示"};
constexpr int kColumnCount = 20;
// The widest the findings column grows to, px.
constexpr int kFindingsColumnMax = 420;

// The table's top edge, twips; it fills the window below it.
constexpr int kTableTop = 5955;

// The duty as the line above the inputs names it: the main window's air flow, states, water inlet
// and fluid, and the pressure the selection works at.
// heat: empty for a cooling coil, else the heating coil's source ("热水" or "蒸汽0.2MPa").
std::string DutyCaption(const MainPanelTexts& d, const std::string& heat = std::string()) {
    std::string fluid = physics::FluidCaptionZh(d.fluid);
    if (d.fluid != physics::FluidKind::Water) fluid += " " + d.glycol + "%";
    const std::string water = heat.empty()     ? "；冷水初温 " + d.tw1 + " ℃"
                              : heat == "热水" ? "；加热（热水）；热水初温 " + d.tw1 + " ℃"
                                               : "；加热（" + heat + "）";
    return "风量 " + d.airflow + " m³/h；进风 t1 " + d.state1[0] + " ℃；出风 t2 " + d.state2[0] + " ℃" +
           water + "；介质 " + fluid + "；大气压力 " + d.patm + " Pa";
}

// The heat source of the main window's heating mode as the duty line names it; empty in cooling.
std::string HeatCaption(const Form1& main) {
    if (!main.Heating()) return std::string();
    if (main.HeatSourceChosen() == physics::HeatSource::HotWater) return "热水";
    return "蒸汽" + DblStr(main.SteamGauge()) + "MPa";
}

// The water boxes' captions and the columns that differ between a cooling and a heating coil.
const char* const kCoolingSides[4] = {"冷水终温 ℃", "水温升 K", "水流量 t/h", "水流速 m/s"};
const char* const kHeatingSides[4] = {"热水终温 ℃", "水温降 K", "水流量 t/h", "水流速 m/s"};

// A number box of the window: the name its messages give it, the values it takes (lo itself
// excluded when loOpen; no upper bound when hi is infinite) and whether it may be left empty (no
// limit). The bounds are those of the command line's select: a positive limit, a least safety
// factor above 0, velocities and temperatures within what the check itself takes.
struct NumberBox {
    const char* name;
    double lo, hi;
    bool loOpen;
    const char* unit;
    bool optional;
};
constexpr double kNone = std::numeric_limits<double>::infinity();
constexpr NumberBox kWaterBoxes[4] = {{"冷水终温", -50, 100, false, "℃", false},
                                      {"水温升", 0, 100, true, "K", false},
                                      {"水流量", 0, 1e6, true, "t/h", false},
                                      {"水流速", 0, 10, true, "m/s", false}};
constexpr NumberBox kHeatingWaterBoxes[2] = {{"热水终温", -50, 100, false, "℃", false},
                                             {"水温降", 0, 100, true, "K", false}};
constexpr NumberBox kLimitBoxes[10] = {
    {"迎面风速下限", 0, 10, false, "m/s", false}, {"迎面风速上限", 0, 10, true, "m/s", false},
    {"水流速下限", 0, 10, false, "m/s", false},   {"水流速上限", 0, 10, true, "m/s", false},
    {"空气阻力上限", 0, kNone, true, "Pa", true}, {"水阻力上限", 0, kNone, true, "kPa", true},
    {"安全系数", 0, 10, true, "", false},         {"最大宽度", 0, kNone, true, "mm", true},
    {"最大高度", 0, kNone, true, "mm", true},     {"最多台数", 1, 6, false, "", false}};

// The value of a box, or the message that refuses its text: not wholly a number ("2,5", "abc"), empty
// where a value is needed, or outside its values.
std::optional<double> BoxValue(const NumberBox& b, const std::string& text, std::string& message) {
    const std::string name = b.name;
    if (text.find_first_not_of(" \t") == std::string::npos) {
        if (!b.optional) message = name + "不能为空";
        return std::nullopt;
    }
    const auto v = StrictDbl(text);
    if (!v) {
        message = name + "不是有效数值";
        return std::nullopt;
    }
    const bool above = b.loOpen ? *v > b.lo : *v >= b.lo;
    if (above && *v <= b.hi) return v;
    if (b.hi == kNone)
        message = name + "超出范围：应大于" + DblStr(b.lo) + b.unit;
    else if (b.loOpen)
        message = name + "超出范围：应大于" + DblStr(b.lo) + "且不大于" + DblStr(b.hi) + b.unit;
    else
        message = name + "超出范围：应在" + DblStr(b.lo) + "至" + DblStr(b.hi) + b.unit + "之间";
    return std::nullopt;
}

// Enter on a row of the table loads it, as a double-click does.
class EnterLoadsRow : public QObject {
  public:
    EnterLoadsRow(QTableWidget* table, std::function<void(int)> load)
        : QObject(table), table_(table), load_(std::move(load)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        if (table_->currentRow() >= 0) load_(table_->currentRow());
        return true;
    }

  private:
    QTableWidget* table_;
    std::function<void(int)> load_;
};

// Time after which a running selection shows its progress bar and "取消", in poll ticks of 50 ms.
constexpr int kMomentTicks = 4;

} // namespace

SelectWindow::SelectWindow() {
    SetCaption(Q("选型"));
    SetBorder(Border::Sizable);
    SetClientSize(12060, 10710);

    // The duty, taken from the main window when a selection starts.
    auto* f1 = new Frame(this, {120, 60, 11820, 975}, Q("工况（取自主窗口）"));
    Label1 = new Label(f1, {120, 270, 11580, 255}, QString());
    Label1->SetToolTipText(Q("状态按主窗口勾选的已知参数计算"));
    new Label(f1, {120, 615, 855, 255}, Q("大气压力"));
    Text1 = new TextBox(f1, {960, 585, 975, 270}, "101325");
    new Label(f1, {2040, 615, 375, 255}, "Pa");
    new Label(f1, {2520, 615, 495, 255}, Q("海拔"));
    Text2 = new TextBox(f1, {3000, 585, 735, 270}, QString());
    new Label(f1, {3840, 615, 4000, 255}, Q("m（填写海拔时按标准大气计算大气压力）"));
    setting_ = true; // the boxes filled here follow the main window until typed
    if (Form1* main = Loaded<Form1>()) Text1->SetText(main->Text30->Text());
    Text2->Change = [this](int) { Altitude_Change(); };
    Text1->Change = [this](int) {
        ShowDuty();
        if (setting_) return;
        pressureTyped_ = true;
        if (Form1* main = Loaded<Form1>()) pressureDuty_ = DutyKey(main->ReadPanels());
    };

    // The water side.
    WaterFrame = new Frame(this, {120, 1140, 3375, 1905}, Q("冷水"));
    Frame* f2 = WaterFrame;
    const char* values[4] = {"12", "5", "", "1.5"};
    for (int k = 0; k < 4; ++k) {
        Option1.Add(k, new OptionButton(f2, {120, 270 + 300 * k, 1815, 255}, Q(kCoolingSides[k]), k == 0));
        Text3.Add(k, new TextBox(f2, {2040, 255 + 300 * k, 1095, 270}, Q(values[k])));
    }

    // The limits.
    auto* f3 = new Frame(this, {3600, 1140, 8340, 1905}, Q("限制"));
    struct Box {
        const char* caption;
        int left, top;
        const char* text;
        const char* unit;
    } boxes[] = {{"迎面风速", 120, 255, "1.5", "至"}, {"", 2160, 255, "2.5", "m/s"},
                 {"水流速", 3480, 255, "0.6", "至"},  {"", 5520, 255, "2.0", "m/s"},
                 {"空气阻力≤", 120, 585, "", "Pa"},   {"水阻力≤", 3480, 585, "", "kPa"},
                 {"安全系数≥", 6420, 585, "1.0", ""}, {"最大宽度", 120, 915, "", "mm"},
                 {"最大高度", 3480, 915, "", "mm"},   {"最多台数", 6420, 915, "6", ""}};
    for (int k = 0; k < 10; ++k) {
        const Box& b = boxes[k];
        int left = b.left;
        if (*b.caption) {
            new Label(f3, {left, b.top + 30, 1080, 255}, Q(b.caption));
            left += 1080;
        }
        Text4.Add(k, new TextBox(f3, {left, b.top, 600, 270}, Q(b.text)));
        if (*b.unit) new Label(f3, {left + 660, b.top + 30, 300, 255}, Q(b.unit));
    }
    new Label(f3, {120, 1275, 615, 255}, Q("排数"));
    for (int k = 0; k < 6; ++k)
        Check1.Add(k, new CheckBox(f3, {735 + 615 * k, 1245, 600, 255}, Q(SelectionRowCaptions()[k]), 1));
    // Shapes a shop builds, and 10 and 12 rows (the method's correlations stop at 8 rows).
    new Label(f3, {120, 1605, 1080, 255}, Q("宽高比≤"));
    Text6.Add(0, new TextBox(f3, {1200, 1575, 600, 270}, "4"));
    new Label(f3, {3480, 1605, 1080, 255}, Q("最小高度"));
    Text6.Add(1, new TextBox(f3, {4560, 1575, 600, 270}, "300"));
    new Label(f3, {5220, 1605, 300, 255}, "mm");
    for (int k = 6; k < 8; ++k) {
        Check1.Add(k,
                   new CheckBox(f3, {6420 + 780 * (k - 6), 1575, 765, 255}, Q(SelectionRowCaptions()[k]), 1));
        Check1(k)->setToolTip(Q("10排和12排仅按物理模型选型（经验公式只适用于1至8排）"));
    }
    new Label(f3, {4560, 1275, 495, 255}, Q("排序"));
    Combo1 = new ComboBox(f3, {5100, 1230, 3030, 300}, QString());
    for (const char* rank :
         {"铜铝重量最轻（估价）", "换热面积最小（Qty×Fs）", "空气阻力最小", "水阻力最小", "安全系数最大"})
        Combo1->AddItem(Q(rank));
    Combo1->lineEdit()->setReadOnly(true); // a choice from the list only
    Combo1->setCurrentIndex(0);

    // The family's filters, the casing and the basis.
    auto* f4 = new Frame(this, {120, 3120, 11820, 1020}, Q("系列、箱体与判定依据"));
    new Label(f4, {120, 285, 495, 255}, Q("片距"));
    for (int k = 0; k < 8; ++k)
        Check2.Add(k, new CheckBox(f4, {615 + 660 * k, 255, 645, 255}, Q(FinPitchCaptions()[k]), 1));
    new Label(f4, {5985, 285, 675, 255}, Q("水通路"));
    // "0.5倍" .. "2.0倍": the factor of "0.5倍水通路" .. "2.0倍水通路" (the label says 水通路).
    for (int k = 0; k < 4; ++k)
        Check3.Add(k, new CheckBox(f4, {6660 + 1020 * k, 255, 1005, 255},
                                   Q(std::string(WaterCircuitCaptions()[k]).substr(0, 6)), 1));
    new Label(f4, {120, 645, 495, 255}, Q("管径"));
    const auto& tubes = SelectionTubeCaptions();
    for (int k = 0; k < static_cast<int>(tubes.size()); ++k)
        Check4.Add(k, new CheckBox(f4, {615 + 1320 * k, 615, 1305, 255}, Q(tubes[k]), k == 0 ? 1 : 0));
    new Label(f4, {4620, 645, 900, 255}, Q("箱体内宽"));
    Text5.Add(0, new TextBox(f4, {5520, 615, 660, 270}, QString()));
    new Label(f4, {6240, 645, 480, 255}, Q("内高"));
    Text5.Add(1, new TextBox(f4, {6720, 615, 660, 270}, QString()));
    new Label(f4, {7440, 645, 480, 255}, "mm");
    new Label(f4, {7980, 645, 495, 255}, Q("依据"));
    Combo2 = new ComboBox(f4, {8520, 600, 3180, 300}, QString());
    for (const char* basis : {"设计值（物理模型）", "校核（经验公式）安全系数"})
        Combo2->AddItem(Q(basis));
    Combo2->lineEdit()->setReadOnly(true);
    Combo2->setCurrentIndex(0);
    if (const auto casing = CasingFromAirflow()) {
        Text5(0)->SetText(Q((*casing)[0]));
        Text5(1)->SetText(Q((*casing)[1]));
    }
    for (int k = 0; k < 2; ++k)
        Text5(k)->Change = [this](int) {
            if (setting_) return;
            casingTyped_ = true;
            casingMain_ = CasingFromAirflow();
        };

    Command1 = new CommandButton(this, {120, 4230, 1215, 375}, Q("开始选型"));
    Command2 = new CommandButton(this, {1440, 4230, 1215, 375}, Q("取消"));
    Command3 = new CommandButton(this, {10725, 4230, 1215, 375}, Q("关闭"));
    Command2->SetVisible(false);
    Progress = new QProgressBar(this);
    Progress->setGeometry(ToRect({2760, 4290, 4500, 255}));
    Progress->setVisible(false);
    Command1->Click = [this](int) { Command1_Click(); };
    Command2->Click = [this](int) { Command2_Click(); };
    Command3->Click = [this](int) { Command3_Click(); };

    // Five lines: the reasons why nothing fits take up to three sentences.
    Label2 = new Label(this, {120, 4695, 11820, 1200},
                       Q("双击表中一行，把该表冷器装入主窗口和表冷器参数窗口并校核。"));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Table = new QTableWidget(0, kColumnCount, this);
    Table->setGeometry(ToRect({120, kTableTop, 11820, 4620}));
    QStringList headers;
    for (const char* c : kColumns)
        headers << Q(c);
    Table->setHorizontalHeaderLabels(headers);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->verticalHeader()->setDefaultSectionSize(20);
    // Widths are fitted to the contents once a table is filled and then kept (sorting leaves them).
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    Table->horizontalHeader()->setStretchLastSection(true);
    // A click on a column's header sorts by it, again the other way; the table first shows the
    // ranking.
    Table->horizontalHeader()->setSectionsClickable(true);
    QObject::connect(Table->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The header flips its own indicator on a click once it is shown: the order is kept here.
        sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
        sortColumn_ = column;
        const Qt::SortOrder order = sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder;
        QHeaderView* h = Table->horizontalHeader();
        h->setSortIndicatorShown(true);
        h->setSortIndicator(column, order);
        Table->sortItems(column, order);
    });
    QObject::connect(Table, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { LoadRow(row); });
    // Tab leaves the table for the next control instead of walking its cells; Enter loads the row.
    Table->setTabKeyNavigation(false);
    Table->installEventFilter(new EnterLoadsRow(Table, [this](int row) { LoadRow(row); }));
    // Small enough for a 1024 × 768 screen, large enough for every input, "依据", "关闭" and a few
    // rows of the table.
    const QRect inputs = ToRect({0, 0, 12060, kTableTop + 1500});
    setMinimumSize(inputs.width(), inputs.height());

    poll_.setInterval(50);
    QObject::connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });

    // The inputs of the last time the window was open, or of the design case opened since.
    if (Form1* main = Loaded<Form1>()) SetTexts(main->SelectionInputs);
    setting_ = false;
}

std::string SelectWindow::DutyKey(const MainPanelTexts& d) {
    std::string key = d.patm + "|" + d.airflow + "|" + d.tw1;
    for (int k = 0; k < 6; ++k)
        key += "|" + d.state1[k] + (d.known1[k] ? "+" : "-") + d.state2[k] + (d.known2[k] ? "+" : "-");
    return key;
}

void SelectWindow::FollowMainWindow(const MainPanelTexts& duty) {
    const bool was = setting_;
    setting_ = true;
    // The pressure: the main window's, unless typed here (as a pressure or an altitude) since the
    // main window last changed its duty. An altitude kept from an earlier job stays only while it
    // gives the main window's pressure.
    if (pressureTyped_ && DutyKey(duty) != pressureDuty_) pressureTyped_ = false;
    if (!pressureTyped_) {
        const std::string altitude = S(Text2->Text());
        const auto z = StrictDbl(altitude);
        const bool gives = z && !AltitudeProblem(*z) && AltitudePressureText(*z) == duty.patm;
        if (!altitude.empty() && !gives) Text2->SetText(QString());
        Text1->SetEnabled(S(Text2->Text()).empty());
        Text1->SetText(Q(duty.patm));
    }
    // The casing: the air-flow panel's, unless typed here since that panel last changed.
    const auto casing = CasingFromAirflow();
    if (casingTyped_ && casing != casingMain_) casingTyped_ = false;
    if (!casingTyped_)
        for (int k = 0; k < 2; ++k)
            Text5(k)->SetText(casing ? Q((*casing)[k]) : QString());
    setting_ = was;
}

// The casing from the air-flow panel's casing boxes: inner = total less two panels.
std::optional<std::array<std::string, 2>> SelectWindow::CasingFromAirflow() {
    Form1* main = Loaded<Form1>();
    if (!main) return std::nullopt;
    const auto w = StrictDbl(S(main->Combo2->Text())), h = StrictDbl(S(main->Combo3->Text())),
               t = StrictDbl(S(main->Combo4->Text()));
    if (!(w && h && t && *w - 2 * *t > 0 && *h - 2 * *t > 0)) return std::nullopt;
    return std::array<std::string, 2>{DblStr(*w - 2 * *t), DblStr(*h - 2 * *t)};
}

SelectionTexts SelectWindow::Texts() const {
    SelectionTexts t;
    t.altitude = S(Text2->Text());
    for (int k = 0; k < 4; ++k) {
        if (Option1(k)->Value()) t.waterSide = k;
        t.water[k] = S(Text3(k)->Text());
    }
    for (int k = 0; k < 10; ++k)
        t.limits[k] = S(Text4(k)->Text());
    for (int k = 0; k < 6; ++k)
        t.rows[k] = Check1(k)->Value() != 0;
    for (int k = 0; k < 2; ++k) {
        t.moreRows[k] = Check1(6 + k)->Value() != 0;
        t.shape[k] = S(Text6(k)->Text());
    }
    t.rank = std::max(0, Combo1->ListIndex());
    for (int k = 0; k < 8; ++k)
        t.finPitches[k] = Check2(k)->Value() != 0;
    for (int k = 0; k < 4; ++k)
        t.circuits[k] = Check3(k)->Value() != 0;
    for (int k = 0; k < 3; ++k)
        t.tubes[k] = Check4(k)->Value() != 0;
    // A casing as the air-flow panel gives it is not kept: it follows that panel next time.
    const std::array<std::string, 2> casing{S(Text5(0)->Text()), S(Text5(1)->Text())};
    const auto fromAirflow = CasingFromAirflow();
    if (fromAirflow ? casing != *fromAirflow : !(casing[0].empty() && casing[1].empty())) t.casing = casing;
    t.basis = Combo2->ListIndex() == 1 ? 1 : 0;
    return t;
}

void SelectWindow::SetTexts(const SelectionTexts& t) {
    // Texts put in from a case or the last job: not typed; they follow the main window again.
    const bool was = setting_;
    setting_ = true;
    pressureTyped_ = casingTyped_ = false;
    // An altitude fills the pressure box; without one the box shows the main window's pressure.
    Text2->SetText(Q(t.altitude));
    if (t.altitude.empty())
        if (Form1* main = Loaded<Form1>()) Text1->SetText(main->Text30->Text());
    for (int k = 0; k < 4; ++k) {
        Option1(k)->SetValue(k == t.waterSide);
        Text3(k)->SetText(Q(t.water[k]));
    }
    for (int k = 0; k < 10; ++k)
        Text4(k)->SetText(Q(t.limits[k]));
    for (int k = 0; k < 6; ++k)
        Check1(k)->SetValue(t.rows[k] ? 1 : 0);
    for (int k = 0; k < 2; ++k) {
        Check1(6 + k)->SetValue(t.moreRows[k] ? 1 : 0);
        Text6(k)->SetText(Q(t.shape[k]));
    }
    Combo1->setCurrentIndex(std::clamp(t.rank, 0, Combo1->ListCount() - 1));
    for (int k = 0; k < 8; ++k)
        Check2(k)->SetValue(t.finPitches[k] ? 1 : 0);
    for (int k = 0; k < 4; ++k)
        Check3(k)->SetValue(t.circuits[k] ? 1 : 0);
    for (int k = 0; k < 3; ++k)
        Check4(k)->SetValue(t.tubes[k] ? 1 : 0);
    const auto casing = t.casing ? t.casing : CasingFromAirflow();
    Text5(0)->SetText(casing ? Q((*casing)[0]) : QString());
    Text5(1)->SetText(casing ? Q((*casing)[1]) : QString());
    Combo2->setCurrentIndex(std::clamp(t.basis, 0, 1));
    setting_ = was;
    ShowDuty();
}

// The duty line follows the main window (a design case opened there, say); a table made for
// another duty says so in the status line.
void SelectWindow::ShowDuty() {
    Form1* main = Loaded<Form1>();
    if (!main) return;
    MainPanelTexts d = main->ReadPanels();
    const std::string altitude = S(Text2->Text());
    const auto z = StrictDbl(altitude);
    d.patm = altitude.empty()            ? S(Text1->Text())
             : z && !AltitudeProblem(*z) ? AltitudePressureText(*z)
                                         : altitude;
    ShowMode(*main);
    const std::string heat = HeatCaption(*main);
    Label1->SetCaption(Q(DutyCaption(d, heat)));
    const std::string shown = DutyCaption(shownInput_.duty, shownHeat_);
    if (result_ && Table->rowCount() > 0 && DutyCaption(d, heat) != shown)
        ShowStatus("工况已更改，表中仍为上次选型（" + shown + "）的结果，请重新选型。");
}

// The main window's mode: a heating coil takes hot water (its leaving temperature or drop) or steam
// (no water side), is judged on the physical basis only, and its table gives the heat. The water
// boxes of the other mode are kept to be given back.
void SelectWindow::ShowMode(const Form1& main) {
    const bool heating = main.Heating();
    const bool steam = heating && main.HeatSourceChosen() == physics::HeatSource::Steam;
    const bool was = setting_;
    setting_ = true;
    if (heating != heatingShown_) {
        for (int k = 0; k < 4; ++k) {
            const QString here = Text3(k)->Text();
            Text3(k)->SetText(Q(otherWater_[k]));
            otherWater_[k] = S(here);
        }
        heatingShown_ = heating;
    }
    WaterFrame->SetCaption(Q(!heating ? "冷水" : steam ? "蒸汽（无水侧参数）" : "热水"));
    for (int k = 0; k < 4; ++k) {
        Option1(k)->SetCaption(Q(heating ? kHeatingSides[k] : kCoolingSides[k]));
        Option1(k)->SetEnabled(!steam);
        Text3(k)->SetEnabled(!steam);
    }
    Combo2->SetEnabled(!heating);
    if (heating) Combo2->setCurrentIndex(0);
    const char* capacity = heating ? "加热量kW" : "冷量kW";
    const char* leaving = !heating ? "冷水终温℃" : steam ? "蒸汽温度℃" : "热水终温℃";
    const char* safety = heating ? "安全系数" : "安全系数(校核)";
    Table->horizontalHeaderItem(9)->setText(Q(capacity));
    Table->horizontalHeaderItem(12)->setText(Q(leaving));
    Table->horizontalHeaderItem(16)->setText(Q(safety));
    setting_ = was;
}

SelectWindow::~SelectWindow() {
    StopWorker();
}

void SelectWindow::Form_Unload() {
    StopWorker();
    if (Form1* main = Loaded<Form1>()) main->SelectionInputs = Texts();
}

void SelectWindow::StopWorker() {
    if (!worker_) return;
    cancel_->store(true);
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    poll_.stop();
}

// An altitude gives the pressure by the standard atmosphere; the pressure box then only shows it.
// Typed, it holds until the main window's duty changes; cleared, the pressure goes back to the main
// window's.
void SelectWindow::Altitude_Change() {
    const std::string text = S(Text2->Text());
    const auto z = StrictDbl(text);
    Text1->SetEnabled(text.empty());
    const bool was = setting_;
    setting_ = true;
    Form1* main = Loaded<Form1>();
    if (z && !AltitudeProblem(*z)) Text1->SetText(Q(AltitudePressureText(*z)));
    if (text.empty() && main) Text1->SetText(main->Text30->Text());
    setting_ = was;
    ShowDuty();
    if (was) return;
    pressureTyped_ = !text.empty();
    if (main && pressureTyped_) pressureDuty_ = DutyKey(main->ReadPanels());
}

bool SelectWindow::Command1_Click() {
    if (worker_) return false;
    Form1& main = Use<Form1>();
    SelectionInput in;
    in.duty = main.ReadPanels();
    const MainPanelTexts& d = in.duty;
    const std::string mainPatm = d.patm;
    ShowMode(main);
    const std::string heat = HeatCaption(main);
    in.heating = main.Heating();
    in.heatSource = main.HeatSourceChosen();
    in.steamGauge = main.SteamGauge();
    Label1->SetCaption(Q(DutyCaption(d, heat)));
    FollowMainWindow(d);

    auto fail = [&](const std::string& message) {
        MsgBox(Q(message));
        return false;
    };
    // A refused box is named in the message and then holds the focus, its text selected.
    auto refuse = [&](QWidget* box, const std::string& message) {
        MsgBox(Q(message));
        box->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
        return false;
    };
    const std::string altitude = S(Text2->Text());
    if (!altitude.empty()) {
        const auto z = StrictDbl(altitude);
        if (!z) return refuse(Text2, "海拔不是有效数值");
        if (AltitudeProblem(*z)) return refuse(Text2, "海拔应在-500至11000m之间");
        in.duty.patm = AltitudePressureText(*z);
    } else {
        in.duty.patm = S(Text1->Text());
    }
    Label1->SetCaption(Q(DutyCaption(in.duty, heat)));

    // The pressure the selection works at: the box, or the altitude's pressure.
    const auto patm = StrictSng(in.duty.patm);
    if (!patm) return refuse(Text1, "大气压力不是有效数值");
    if (auto problem = PressureProblem(*patm)) return refuse(altitude.empty() ? Text1 : Text2, problem->zh);

    int side = 0;
    for (int k = 0; k < 4; ++k)
        if (Option1(k)->Value()) side = k;
    std::string message;
    const bool steam = in.heating && in.heatSource == physics::HeatSource::Steam;
    const NumberBox& box = in.heating && side < 2 ? kHeatingWaterBoxes[side] : kWaterBoxes[side];
    const auto value = steam ? std::optional<double>(1.0) : BoxValue(box, S(Text3(side)->Text()), message);
    if (!value) return refuse(Text3(side), message);
    const WaterSide kinds[4] = {WaterSide::LeavingTemperature, WaterSide::TemperatureRise, WaterSide::Flow,
                                WaterSide::Velocity};
    in.water = {kinds[side], *value};

    // Limits: an empty box sets no limit where the limit is optional.
    std::optional<double> v[10];
    for (int k = 0; k < 10; ++k) {
        v[k] = BoxValue(kLimitBoxes[k], S(Text4(k)->Text()), message);
        if (!message.empty()) return refuse(Text4(k), message);
    }
    if (*v[0] > *v[1]) return refuse(Text4(0), "迎面风速下限高于上限");
    if (*v[2] > *v[3]) return refuse(Text4(2), "水流速下限高于上限");
    SelectionLimits& L = in.limits;
    L.faceVelocityMin = *v[0], L.faceVelocityMax = *v[1];
    L.waterVelocityMin = *v[2], L.waterVelocityMax = *v[3];
    L.airDropMax = v[4], L.waterDropMax = v[5];
    L.margin = *v[6];
    L.widthMax = v[7], L.heightMax = v[8];
    if (*v[9] != std::floor(*v[9])) return refuse(Text4(9), "最多台数应为1至6的整数");
    L.qtyMax = static_cast<int>(*v[9]);
    L.rows.clear();
    for (int k = 0; k < 8; ++k)
        if (Check1(k)->Value()) L.rows.push_back(k);
    const char* shapeNames[2] = {"宽高比", "最小高度"};
    for (int k = 0; k < 2; ++k) {
        const auto x = StrictDbl(S(Text6(k)->Text()));
        if (!x || !(*x > 0 || (k == 1 && *x == 0)))
            return fail(std::string(shapeNames[k]) +
                        (k == 0 ? "应为大于零的数值" : "应为不小于零的数值（mm）"));
        (k == 0 ? L.aspectMax : L.heightMin) = *x;
    }
    if (L.rows.empty()) return fail("请至少选择一种排数");
    auto ticked = [](ControlArray<CheckBox>& boxes, int n) {
        std::vector<int> out;
        for (int k = 0; k < n; ++k)
            if (boxes(k)->Value()) out.push_back(k);
        return out;
    };
    L.finPitches = ticked(Check2, 8);
    if (L.finPitches.empty()) return fail("请至少选择一种片距");
    L.circuits = ticked(Check3, 4);
    if (L.circuits.empty()) return fail("请至少选择一种水通路");
    L.tubes = ticked(Check4, static_cast<int>(SelectionTubeCaptions().size()));
    if (L.tubes.empty()) return fail("请至少选择一种管径");
    const char* casingNames[2] = {"箱体内宽", "箱体内高"};
    std::optional<double> casing[2];
    for (int k = 0; k < 2; ++k) {
        const std::string t = S(Text5(k)->Text());
        if (t.empty()) continue;
        casing[k] = StrictDbl(t);
        if (!casing[k] || !(*casing[k] > 0))
            return refuse(Text5(k), std::string(casingNames[k]) + "应为大于零的数值（mm）");
    }
    L.casingWidth = casing[0], L.casingHeight = casing[1];
    // Where the pressure and the casing came from, when not from the main window.
    sources_.clear();
    if (in.duty.patm != mainPatm)
        sources_ += "大气压力" + in.duty.patm + "Pa取自本窗口" +
                    (altitude.empty() ? "" : "海拔" + altitude + "m") + "（主窗口为" + mainPatm + "Pa）；";
    const auto casingMain = CasingFromAirflow();
    const std::array<std::string, 2> casingHere{S(Text5(0)->Text()), S(Text5(1)->Text())};
    if (casingMain ? casingHere != *casingMain : !(casingHere[0].empty() && casingHere[1].empty()))
        sources_ += "箱体内宽×内高" + casingHere[0] + "×" + casingHere[1] + "mm取自本窗口（处理风量箱体为" +
                    (casingMain ? (*casingMain)[0] + "×" + (*casingMain)[1] + "mm" : std::string("空")) +
                    "）；";
    in.basis = Combo2->ListIndex() == 1 && !in.heating ? SelectionBasis::Method : SelectionBasis::Physical;
    const RankBy ranks[5] = {RankBy::Weight, RankBy::Surface, RankBy::AirDrop, RankBy::WaterDrop,
                             RankBy::Safety};
    in.rank = ranks[std::max(0, Combo1->ListIndex())];

    // The duty checked as the selection checks it (with the design coil and the velocity asked),
    // so that a duty the check refuses or cannot work is told in the main window's own words
    // before any coil is rated.
    {
        MainPanelTexts p = in.duty;
        p.coil = MainPanelTexts{}.coil;
        p.vw = in.water.kind == WaterSide::Velocity ? DblStr(in.water.value) : MainPanelTexts{}.vw;
        std::vector<std::string> told;
        SequenceHooks hooks;
        hooks.message = [&](const std::string& prompt, const std::string&) { told.push_back(prompt); };
        DesignVars base;
        if (in.heating) {
            // The heating check's own refusals (water not warmer than the air, a wanted leaving
            // temperature below the entering one); a design coil that cannot heat does not matter.
            HeatingSettings settings;
            settings.source = in.heatSource;
            settings.steamGauge = in.steamGauge;
            const HeatingRun run = RunHeatingCheck(base, p, settings, hooks);
            if (!run.ok && run.input != "coil")
                return fail("工况（取自主窗口）：" +
                            (told.empty() ? (run.errorZh.empty() ? std::string("无法校核") : run.errorZh)
                                          : told.back()));
        } else {
            const CheckRun run = RunCoilCheck(base, p, hooks);
            if (run.outcome != CheckOutcome::Completed)
                return fail("工况（取自主窗口）：" + (told.empty() ? std::string("无法校核") : told.back()));
        }
    }
    // The duty's requirements for the main window's verdict: the drop limits, the largest face
    // velocity, the casing and the capacity margin (the safety-factor box as a factor).
    main.SetRequirements(RequirementTextsOf(RequirementLimitsOf(in.limits)));

    // The sweep runs on a worker thread; the event loop polls its progress.
    input_ = in;
    inputHeat_ = heat;
    pending_ = std::make_shared<SelectionResult>();
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    done_ = std::make_shared<std::atomic<size_t>>(0);
    total_ = std::make_shared<std::atomic<size_t>>(0);
    auto result = pending_;
    auto cancel = cancel_;
    auto done = done_, total = total_;
    worker_ = QThread::create([in, result, cancel, done, total] {
        *result = RunSelection(in, [&](size_t d, size_t t) {
            done->store(d);
            total->store(t);
            return !cancel->load();
        });
    });
    QObject::connect(worker_, &QThread::finished, this, [this] { Finished(); });
    Command1->SetEnabled(false);
    ShowStatus("正在选型…");
    pollTicks_ = 0;
    Progress->setValue(0);
    poll_.start();
    worker_->start();
    return true;
}

void SelectWindow::Poll() {
    if (!worker_) return;
    if (++pollTicks_ == kMomentTicks) {
        Progress->setVisible(true);
        Command2->SetVisible(true);
        Command2->SetEnabled(true);
    }
    const size_t t = total_->load();
    Progress->setMaximum(1000);
    Progress->setValue(t ? static_cast<int>(1000.0 * double(done_->load()) / double(t)) : 0);
}

void SelectWindow::Command2_Click() {
    if (cancel_) cancel_->store(true);
}

void SelectWindow::Command3_Click() {
    Unload();
}

void SelectWindow::Finished() {
    if (!worker_) return;
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    poll_.stop();
    Progress->setVisible(false);
    Command2->SetVisible(false);
    Command1->SetEnabled(true);
    // A duty that cannot be rated leaves the table of the last selection in place, with the reason.
    if (pending_->dutyFailed && result_ && !result_->dutyFailed && !result_->cancelled) {
        Label1->SetCaption(Q(DutyCaption(shownInput_.duty, shownHeat_)));
        const std::string why = "该工况无法选型：" + pending_->dutyProblemZh + "。表中仍为上次选型（" +
                                DutyCaption(shownInput_.duty, shownHeat_) + "）的结果。";
        ShowStatus(why);
        return;
    }
    result_ = pending_;
    shownInput_ = input_;
    shownHeat_ = inputHeat_;
    ShowResult();
}

void SelectWindow::resizeEvent(QResizeEvent* e) {
    Window::resizeEvent(e);
    // The table takes the window's width and the height below the inputs.
    const QRect top = ToRect({120, kTableTop, 11820, 4620});
    Table->setGeometry(top.x(), top.y(), std::max(200, width() - 2 * top.x()),
                       std::max(100, height() - top.y() - top.x()));
}

// The status line under the buttons: as much of the text as its five lines hold, ended by a note
// where it is cut, and the whole text in its tooltip (the reasons why nothing fits can run long).
void SelectWindow::ShowStatus(const std::string& text) {
    const QString whole = Q(text);
    const QRect box = Label2->contentsRect();
    const QFontMetrics metrics(Label2->font());
    auto fits = [&](const QString& t) {
        return metrics.boundingRect(QRect(0, 0, box.width(), 1 << 20), Qt::TextWordWrap, t).height() <=
               box.height();
    };
    QString shown = whole;
    if (!fits(whole)) {
        const QString more = Q("…（全文见鼠标提示）");
        int lo = 0, hi = whole.size(); // whole.left(lo) + more fits, whole.left(hi) + more does not
        while (hi - lo > 1) {
            const int mid = (lo + hi) / 2;
            (fits(whole.left(mid) + more) ? lo : hi) = mid;
        }
        shown = whole.left(lo) + more;
    }
    Label2->SetCaption(shown);
    Label2->setToolTip(whole);
}

void SelectWindow::ShowResult() {
    const SelectionResult& r = *result_;
    Table->horizontalHeader()->setSortIndicatorShown(false);
    sortColumn_ = -1;
    Table->setRowCount(0);
    if (r.cancelled) {
        ShowStatus("选型已取消。");
        return;
    }
    if (r.dutyFailed) {
        ShowStatus("该工况无法选型：" + r.dutyProblemZh);
        return;
    }
    const bool physical = shownInput_.basis == SelectionBasis::Physical;
    std::string status =
        sources_ + "系列共" + std::to_string(r.enumerated) + "台，" + (physical ? "物理模型计算" : "校核") +
        std::to_string(r.rated) + "台，符合" + std::to_string(r.offered.size()) + "台（依据：" +
        (physical ? "设计值（物理模型）" : "校核（经验公式）") + "）。" +
        (shownInput_.heating
             ? "加热盘管：加热量、出风温度、热水终温和阻力为物理模型结果，安全系数为加热量与所需热量之比。"
             : "冷量、出风状态、冷水终温和阻力为设计值（物理模型），安全系数为校核（经验公式）。");
    if (r.offered.empty()) {
        status += "没有符合要求的表冷器：";
        for (const auto& line : r.whyNoneZh)
            status += line + "；";
    } else {
        status += "双击一行，把该表冷器装入主窗口和表冷器参数窗口并校核。";
    }
    ShowStatus(status);

    Table->setUpdatesEnabled(false);
    Table->setRowCount(static_cast<int>(r.offered.size()));
    for (int row = 0; row < static_cast<int>(r.offered.size()); ++row) {
        const RatedCoil& c = r.offered[row];
        const auto panel = CoilPanelOf(c.coil);
        auto num = [](const std::string& text) { return NumVal(text); };
        auto fixed = [&](double x, int decimals) { return Q(c.physicalOk ? RoundStr(x, decimals) : "—"); };
        // The findings as the main window words them; in the tooltip one a line, then their codes.
        std::string findings, lines, codes;
        for (const auto& text : c.findingsZh) {
            findings += (findings.empty() ? "" : "；") + text;
            lines += text + "\n";
        }
        for (const auto& code : c.findings)
            codes += (codes.empty() ? "" : ", ") + code;
        Cell* cells[kColumnCount] = {
            new Cell(Q(panel[3]), num(panel[3])),
            new Cell(Q(panel[4]), num(panel[4])),
            new Cell(Q(panel[9]), num(panel[9])),
            new Cell(Q(panel[11]), num(panel[11])),
            new Cell(Q(panel[0] + "×" + panel[1]), c.coil.width * 10000.0 + c.coil.height),
            new Cell(Q(panel[2]), c.coil.qty),
            new Cell(Q(c.vy), num(c.vy)),
            new Cell(Q(c.vw), num(c.vw)),
            new Cell(Q(c.flow), num(c.flow)),
            new Cell(fixed(c.pCapacity, 1), c.pCapacity),
            new Cell(fixed(c.pT2, 2), c.pT2),
            new Cell(fixed(c.pD2, 2), c.pD2),
            new Cell(fixed(c.pTw2, 2), c.pTw2),
            new Cell(fixed(c.pAirDrop, 0), c.pAirDrop),
            new Cell(fixed(c.pWaterDrop, 1), c.pWaterDrop),
            new Cell(Q(RoundStr(c.surface, 1)), c.surface),
            new Cell(Q(c.safety), c.safetyFactor),
            new Cell(Q(c.pipe), row),
            new Cell(Q(PipeBySpeedText(c.pipeBySpeed)), c.pipeBySpeed.innerMm),
            new Cell(Q(findings), static_cast<double>(c.findings.size())),
        };
        // The offered coil's place in the ranking travels with the row whichever way it is sorted.
        cells[0]->setData(Qt::UserRole + 1, row);
        if (!codes.empty()) cells[kColumnCount - 1]->setToolTip(Q(lines + "（" + codes + "）"));
        for (int col = 0; col < kColumnCount; ++col)
            Table->setItem(row, col, cells[col]);
    }
    Table->resizeColumnsToContents();
    // Room in each header for its caption and the sort arrow that a click on it shows.
    {
        QHeaderView* h = Table->horizontalHeader();
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        const int mark = h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h);
        const QFontMetrics fm(h->font());
        for (int col = 0; col + 1 < kColumnCount; ++col) {
            const int need = fm.horizontalAdvance(Q(kColumns[col])) + 4 * margin + mark;
            if (Table->columnWidth(col) < need) Table->setColumnWidth(col, need);
        }
    }
    // The findings' texts run long: their column stops at a width that leaves the table readable,
    // the cells ending in "…" and the whole text in their tooltips.
    Table->setColumnWidth(kColumnCount - 1,
                          std::min(Table->columnWidth(kColumnCount - 1), kFindingsColumnMax));
    Table->setUpdatesEnabled(true);
}

void SelectWindow::LoadRow(int row) {
    if (!result_ || row < 0 || row >= Table->rowCount()) return;
    const QTableWidgetItem* first = Table->item(row, 0);
    if (!first) return;
    const int index = first->data(Qt::UserRole + 1).toInt();
    if (index < 0 || index >= static_cast<int>(result_->offered.size())) return;
    const RatedCoil& c = result_->offered[index];

    // The coil as the coil settings window would hand it over, the velocity, and the pressure the
    // selection used; then the main window's own check.
    Form1& main = Use<Form1>();
    DesignCase k = main.CurrentCase();
    // The duty the table was made for: both state panels with their ticks, the air flow, the water
    // inlet and the pressure, whatever the main window holds now.
    const MainPanelTexts& duty = shownInput_.duty;
    k.panels.state1 = duty.state1;
    k.panels.state2 = duty.state2;
    k.panels.known1 = duty.known1;
    k.panels.known2 = duty.known2;
    k.panels.airflow = duty.airflow;
    k.panels.tw1 = duty.tw1;
    k.panels.patm = duty.patm;
    // The family's panel texts; the spare box "备用" keeps what it holds.
    const std::string spare = k.panels.coil[15];
    k.panels.fluid = duty.fluid;
    k.panels.glycol = duty.glycol;
    k.panels.foulingWater = duty.foulingWater;
    k.panels.foulingAir = duty.foulingAir;
    k.panels.coil = CoilPanelOf(c.coil);
    k.panels.coil[15] = spare;
    k.panels.vw = c.vw;
    k.velocityScroll = std::clamp(static_cast<int>(std::lround(NumVal(c.vw) * 10)), 1, 30);
    k.coilSettings.finPitch = c.coil.finPitch;
    k.coilSettings.waterCircuits = c.coil.circuits;
    // The coil settings window offers 1 .. 8 rows: for 10 and 12 rows its 8排 stays chosen and the
    // coil panel holds the count.
    k.coilSettings.rows = std::min(c.coil.rows, 5);
    k.coilSettings.lists = {std::to_string(c.coil.width), DblStr(c.coil.height), std::to_string(c.coil.qty)};
    main.ApplyCase(k);
    main.Command4_Click();
    main.Show();
}

} // namespace quelvane
