// The main window's heating mode: the 加热 option, the heating frame where the working-condition
// frame stands, the hot-water and steam checks, the refusals, and cooling given back unchanged.
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

#include "DesignVars.h"
#include "dialogs/Form6.h"
#include "documents/CaseFile.h"
#include "main/Form1.h"
#include "numbers/NumText.h"
#include "physics/Correlations.h"

using namespace quelvane;
using namespace quelvane::ui;

namespace {

QStringList Texts(const ControlArray<TextBox>& boxes, int n) {
    QStringList l;
    for (int k = 0; k < n; ++k)
        l << boxes(k)->Text();
    return l;
}

} // namespace

class TestForm1Heating : public QObject {
    Q_OBJECT

  private:
    Form1* f = nullptr;
    QStringList messages, titles;
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
    // What the heating check shows: the heating frame, the water boxes and the list.
    QStringList HeatingFigures() const {
        return Texts(f->Text8, 6) + Texts(f->Text5, 4) + Texts(f->Text2, 6) + f->List1->Lines();
    }
    static QString PdfText(const QString& path) {
        QProcess p;
        p.start("pdftotext", {"-enc", "UTF-8", path, "-"});
        if (!p.waitForFinished(30000)) return {};
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    static void Type(QWidget* box, const QString& text) {
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
    // Chooses 加热 as a user does; the heat-source window it opens is closed unchanged.
    void ChooseHeating() {
        QTest::mouseClick(f->Option1(1), Qt::LeftButton);
        QVERIFY(Loaded<Form6>() && Loaded<Form6>()->isVisible());
        Loaded<Form6>()->Unload();
        FlushUnloaded();
        f->Show();
        QVERIFY(QTest::qWaitForWindowActive(f));
    }
    // Everything the cooling mode shows.
    QStringList CoolingPanels() const {
        QStringList all = Texts(f->Text4, 6) + Texts(f->Text5, 4) + Texts(f->Text2, 6) + f->List1->Lines();
        for (int k = 0; k < 6; ++k)
            all << QString("%1/%2/%3/%4")
                       .arg(f->Check2(k)->Value())
                       .arg(f->Check2(k)->Enabled())
                       .arg(f->Text2(k)->Enabled())
                       .arg(f->Text2(k)->BackColor());
        all << f->Frame8->Caption() << QString::number(f->Frame4->isVisible());
        return all;
    }

  private slots:
    void initTestCase() {
        SetMsgBoxHandler([this](const QString& prompt, const QString& title) {
            messages << prompt;
            titles << title;
        });
        SetEndProgramHandler([] {});
    }

    void init() {
        AppDesignVars() = DesignVars{};
        messages.clear();
        titles.clear();
        f = &Use<Form1>();
        f->Show();
        QVERIFY(QTest::qWaitForWindowActive(f));
    }

    void cleanup() {
        if (Form6* h = Loaded<Form6>()) h->Unload();
        EndProgram();
        FlushUnloaded();
    }

    // 加热 shows the heating frame on the working-condition frame's place, with its own rows.
    void heatingFrameTakesTheCoolingFramesPlace() {
        const QRect cooling = f->Frame4->geometry();
        ChooseHeating();
        QVERIFY(f->Heating());
        QVERIFY(f->Option1(1)->Value());
        QVERIFY(!f->Frame4->isVisible());
        QCOMPARE(f->Frame6->geometry(), cooling);
        QVERIFY(!f->Frame6->visibleRegion().isEmpty());
        QCOMPARE(f->Frame6->Caption(), Q("加热工况"));
        const char* captions[6] = {"需要热量KW", "加热量KW",   "出风温度℃",
                                   "安全系数",   "水流量m3/h", "水阻力KPa"};
        for (int k = 0; k < 6; ++k) {
            QCOMPARE(f->Label50(k)->Caption(), Q(captions[k]));
            QVERIFY(f->Text8(k)->isVisible());
        }
        QCOMPARE(f->Frame8->Caption(), Q("热水设定"));
        // The panel after the coil: its dry bulb and the entering moisture.
        QCOMPARE(f->Check2(0)->Value() + f->Check2(4)->Value(), 2);
        QCOMPARE(f->Check2(1)->Value() + f->Check2(2)->Value() + f->Check2(3)->Value(), 0);
    }

    // A preheat coil: 6000 m³/h from −5 °C (60 %) to 20 °C with 60 °C water at the panel's 1.5 m/s.
    void hotWaterCheck() {
        ChooseHeating();
        Type(f->Text1(0), "-5");
        Type(f->Text1(3), "60");
        Type(f->Text2(0), "20");
        Type(f->Text5(0), "60");
        QTest::mouseClick(f->Command4, Qt::LeftButton);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("; ")));
        // Required: dry air 6000/3600·ρ/(1 + d) warmed 25 K at (1010 + 1840·d) J/(kg·K), with d the
        // panel's moisture content and ρ the state solver's density relation.
        const double d = f->Text1(4)->Text().toDouble() / 1000;
        const double pv = 101325 * d / (0.62198 + d);
        const double rho = 0.003484 * 101325 / (273.15 - 5) - 0.00134 * pv / (273.15 - 5);
        const double required = 6000.0 / 3600 * rho / (1 + d) * (1010 + 1840 * d) * 25 / 1000;
        QVERIFY(std::fabs(f->Text8(0)->Text().toDouble() - required) <= 0.051);
        const double delivered = f->Text8(1)->Text().toDouble();
        QVERIFY(delivered > required); // 8 rows at 1.5 m/s: far more than the duty
        QVERIFY(std::fabs(f->Text8(3)->Text().toDouble() - delivered / required) <= 0.01);
        QVERIFY(f->Text8(2)->Text().toDouble() > 20 && f->Text8(2)->Text().toDouble() < 60);
        QVERIFY(f->Text8(4)->Text().toDouble() > 0);
        QVERIFY(f->Text8(5)->Text().toDouble() > 0);
        // The water boxes: leaving temperature below 60, the flow, the connection by velocity.
        QVERIFY(f->Text5(1)->Text().toDouble() < 60 && f->Text5(1)->Text().toDouble() > 20);
        QVERIFY(f->Text5(2)->Text().toDouble() > 0);
        QVERIFY(f->Text5(3)->Text().startsWith("DN"));
        // Moisture unchanged: the panel after the coil has the entering moisture content.
        QCOMPARE(f->Text2(0)->Text(), QString("20"));
        QCOMPARE(f->Text2(4)->Text(), f->Text1(4)->Text());
        QCOMPARE(f->List1->ListCount(), 5);
        QVERIFY(f->List1->List(3).startsWith(Q("空气阻力: ")));
        QVERIFY(f->List1->List(4).startsWith(Q("水 阻 力: ")));
        // −5 °C air and plain water: the frost note in the findings strip.
        QVERIFY(f->Label40->Caption().contains(Q("冻结")));
    }

    void steamCheck() {
        f->SetHeatingMode(true, physics::HeatSource::Steam, 0.2);
        QCOMPARE(f->Label50(4)->Caption(), Q("凝水量kg/h"));
        QCOMPARE(f->Frame8->Caption(), Q("蒸汽设定 0.2MPa（133℃，517KCal/kg）"));
        Type(f->Text1(0), "5");
        Type(f->Text2(0), "30");
        QTest::mouseClick(f->Command4, Qt::LeftButton);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("; ")));
        // 0.2 MPa: 133.232 °C by the heat-source window's polynomial.
        QCOMPARE(f->Text8(5)->Text(), QString("133.2"));
        QCOMPARE(f->Text5(1)->Text(), QString("133.2"));
        // Condensate = heat / latent heat (517.101 kcal/kg × 4.1868 kJ/kcal = 2165.0 kJ/kg).
        const double q = f->Text8(1)->Text().toDouble();
        QVERIFY(std::fabs(f->Text8(4)->Text().toDouble() - q / 2165.0 * 3600) <= 0.1 + q * 1e-3);
        QVERIFY(f->List1->List(4).startsWith(Q("凝 结 水: ")));
    }

    // Input that cannot heat is refused with a message naming it; nothing is shown.
    void refusals_data() {
        QTest::addColumn<QString>("t1");
        QTest::addColumn<QString>("t2");
        QTest::addColumn<QString>("tw1");
        QTest::addColumn<QString>("names");
        QTest::newRow("water colder than the air") << "34"
                                                   << "40"
                                                   << "7" << Q("热水初温");
        QTest::newRow("leaving below entering") << "10"
                                                << "5"
                                                << "60" << Q("换热器后干球温度");
    }
    void refusals() {
        QFETCH(QString, t1);
        QFETCH(QString, t2);
        QFETCH(QString, tw1);
        QFETCH(QString, names);
        ChooseHeating();
        Type(f->Text1(0), t1);
        Type(f->Text2(0), t2);
        Type(f->Text5(0), tw1);
        QTest::mouseClick(f->Command4, Qt::LeftButton);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(names), qPrintable(messages[0]));
        QCOMPARE(f->Text8(0)->Text(), QString());
        QCOMPARE(f->Text5(1)->Text(), QString());
    }

    // A steam heating case saved and opened again, from cooling and from hot-water heating: the
    // window comes back in the heating mode with steam at the case's pressure, and 计算 gives the same
    // 加热工况 figures. A cooling case opened in the heating mode returns the window to cooling.
    void heatingCaseSavedAndOpened() {
        QVERIFY(dir.isValid());
        QTest::mouseClick(f->Command4, Qt::LeftButton);
        const QStringList coolingFigures = Texts(f->Text4, 6) + Texts(f->Text5, 4);
        f->SetHeatingMode(true, physics::HeatSource::Steam, 0.4);
        Type(f->Text1(0), "-5");
        Type(f->Text2(0), "25");
        QTest::mouseClick(f->Command4, Qt::LeftButton);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("; ")));
        const QStringList figures = HeatingFigures();
        QVERIFY(!f->Text8(0)->Text().isEmpty());
        QVERIFY(f->SaveCaseFile(Path("steam.json")));

        // From cooling with other panels, and from hot-water heating.
        for (bool fromHeating : {false, true}) {
            f->SetHeatingMode(fromHeating, physics::HeatSource::HotWater, 0.2);
            Type(f->Text1(0), "30");
            Type(f->Text2(0), "40");
            QVERIFY(f->OpenCaseFile(Path("steam.json")));
            QVERIFY(f->Heating());
            QVERIFY(f->Option1(1)->Value());
            QCOMPARE(f->HeatSourceChosen(), physics::HeatSource::Steam);
            QCOMPARE(f->SteamGauge(), 0.4);
            // 0.4 MPa: 150.902 °C and 504.076 kcal/kg by the heat-source window's polynomials.
            QCOMPARE(f->Frame8->Caption(), Q("蒸汽设定 0.4MPa（151℃，504KCal/kg）"));
            QCOMPARE(f->Label50(4)->Caption(), Q("凝水量kg/h"));
            QCOMPARE(f->Text8(0)->Text(), QString()); // nothing computed yet
            QTest::mouseClick(f->Command4, Qt::LeftButton);
            QVERIFY2(messages.isEmpty(), qPrintable(messages.join("; ")));
            QCOMPARE(HeatingFigures(), figures);
        }

        // A cooling case (the design case) from the heating mode: cooling, and its design figures.
        QFile cooling(Path("cooling.json"));
        QVERIFY(cooling.open(QIODevice::WriteOnly));
        cooling.write(QByteArray::fromStdString(WriteCase(DesignCase{})));
        cooling.close();
        QVERIFY(f->OpenCaseFile(Path("cooling.json")));
        QVERIFY(!f->Heating());
        QVERIFY(f->Option1(0)->Value());
        QVERIFY(f->Frame4->isVisible());
        QVERIFY(f->Frame6->visibleRegion().isEmpty());
        QCOMPARE(f->Frame8->Caption(), Q("冷水设定"));
        QTest::mouseClick(f->Command4, Qt::LeftButton);
        QCOMPARE(f->Text4(0)->Text(), QString("2.602546"));
        QCOMPARE(Texts(f->Text4, 6) + Texts(f->Text5, 4), coolingFigures);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("; ")));
    }

    // The findings strip in the heating mode: the heating verdict on the physical basis, then the
    // frost finding; its click lists each requirement and the finding. A duty beyond the coil is
    // missed on the leaving dry bulb. Back in 制冷 the cooling strip is as it was.
    void stripShowsTheHeatingVerdict() {
        QTest::mouseClick(f->Command4, Qt::LeftButton);
        const QString coolingStrip = f->Label40->Caption();
        const OleColor coolingColour = f->Label40->ForeColor();
        QVERIFY(coolingStrip.contains(Q("工况（物理模型）")));

        ChooseHeating();
        QCOMPARE(f->Label40->Caption(), QString()); // no heating check yet
        Type(f->Text1(0), "-5");
        Type(f->Text2(0), "20");
        Type(f->Text5(0), "60");
        QTest::mouseClick(f->Command4, Qt::LeftButton);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("; ")));
        QVERIFY(f->Results() == Form1::ResultsState::Current);
        const QString strip = f->Label40->Caption();
        QVERIFY2(strip.startsWith(Q("满足工况（物理模型）；提示：进风-5℃")), qPrintable(strip));
        QVERIFY2(strip.contains(Q("冻")), qPrintable(strip));
        QCOMPARE(f->Label40->ForeColor(), Rgb(0, 128, 0));

        QTest::mouseClick(f->Label40, Qt::LeftButton);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(titles.value(0), Q("校核审查"));
        const QStringList lines = messages[0].split('\n');
        QCOMPARE(lines.value(0), Q("满足工况（物理模型）"));
        // The rows of the heating verdict: the leaving dry bulb and the heat, each at least the
        // required (the heat the window shows as 需要热量), with the window's figures.
        const QString t2 = Q(RoundStr(f->LastHeating().result.rating.t2, 2));
        QCOMPARE(lines.value(1), Q("出风干球温度：要求≥20 °C，") + t2 + Q(" °C，合格"));
        QCOMPARE(lines.value(2), Q("加热量：要求≥" + RoundStr(f->LastHeating().result.required, 2) + " kW，" +
                                   RoundStr(f->LastHeating().result.delivered, 2) + " kW，合格"));
        QVERIFY2(lines.value(3).startsWith(Q("【提示】进风-5℃")), qPrintable(lines.value(3)));
        QCOMPARE(lines.size(), 4);
        messages.clear();
        titles.clear();

        // Air wanted at 58 °C from 60 °C water: the coil cannot give it.
        Type(f->Text2(0), "58");
        QCOMPARE(f->Label40->Caption(), Q("输入已更改，以上结果已过期，请重新计算。"));
        QTest::mouseClick(f->Command4, Qt::LeftButton);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("; ")));
        const QString missed = f->Label40->Caption();
        QVERIFY2(missed.startsWith(Q("不满足工况（物理模型）：出风干球温度")), qPrintable(missed));
        QVERIFY2(missed.contains(Q("，要求≥58℃")), qPrintable(missed));
        QCOMPARE(f->Label40->ForeColor(), Rgb(192, 0, 0));

        // A heating check that fails tells why on the strip.
        Type(f->Text5(0), "-10");
        messages.clear();
        QTest::mouseClick(f->Command4, Qt::LeftButton);
        QCOMPARE(messages.size(), 1);
        QVERIFY(f->Results() == Form1::ResultsState::Failed);
        QVERIFY2(f->Label40->Caption().startsWith(Q("加热计算未完成：")), qPrintable(f->Label40->Caption()));
        messages.clear();

        QTest::mouseClick(f->Option1(0), Qt::LeftButton);
        QCOMPARE(f->Label40->Caption(), coolingStrip);
        QCOMPARE(f->Label40->ForeColor(), coolingColour);
    }

    // 保存结果 in the heating mode writes the heating sheet: one A4 page with its own title, the
    // steam's figures as the window shows them, the basis line, the 焓湿图 on a second page when
    // asked for.
    void heatingSheetIsOnePage() {
        QVERIFY(!QStandardPaths::findExecutable("pdftotext").isEmpty()); // poppler-utils, from the set-up
        f->SetHeatingMode(true, physics::HeatSource::Steam, 0.2);
        QVERIFY(!f->Command5->Enabled());
        Type(f->Text1(0), "-5");
        Type(f->Text2(0), "25");
        QTest::mouseClick(f->Command4, Qt::LeftButton);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("; ")));
        QVERIFY(f->Command5->Enabled());
        QVERIFY(f->SaveSheetFile(Path("heating.pdf")));
        const QString text = PdfText(Path("heating.pdf"));
        QCOMPARE(text.count('\f'), 1); // pdftotext ends each page with a form feed
        QVERIFY2(text.startsWith(Q("加热盘管校核计算书")), qPrintable(text.left(200)));
        for (const char* expected : {"盘管结构", "性能（物理模型）", "判定（物理模型）", "凝水量", "蒸汽温度",
                                     "加热工况仅按物理模型计算（经验公式为表冷关联式）。", "133.2"})
            QVERIFY2(text.contains(Q(expected)), expected);
        // The heat the window shows (one decimal) to the sheet's two decimals.
        QVERIFY(text.contains(Q(RoundStr(f->LastHeating().result.delivered, 2) + " kW")));
        QVERIFY(f->Text8(1)->Text() == Q(RoundStr(f->LastHeating().result.delivered, 1)));
        QVERIFY(!text.contains(Q("总冷量")));
        QVERIFY(f->SaveSheetFile(Path("heating-chart.pdf"), true));
        QCOMPARE(PdfText(Path("heating-chart.pdf")).count('\f'), 2);
        QVERIFY(f->SaveSheetFile(Path("heating.txt")));
        QFile txt(Path("heating.txt"));
        QVERIFY(txt.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(txt.readAll()).startsWith(Q("加热盘管校核计算书\n")));
        // Back in cooling the sheet is the cooling check's again.
        QTest::mouseClick(f->Option1(0), Qt::LeftButton);
        QVERIFY(!f->Command5->Enabled()); // no cooling check ran
    }

    // Back to 制冷: every cooling panel as it was, and the cooling check gives its figures again.
    void coolingUnchangedAfterSwitchingModes() {
        QTest::mouseClick(f->Command4, Qt::LeftButton);
        // The design check: its figures, whatever they are, are what must come back.
        QCOMPARE(f->Text4(0)->Text(), QString("2.602546"));
        QVERIFY(!f->Text4(5)->Text().isEmpty() && !f->Text5(1)->Text().isEmpty());
        const QStringList before = CoolingPanels();
        const auto resultsBefore = f->Results();

        ChooseHeating();
        Type(f->Text1(0), "5");
        Type(f->Text2(0), "25");
        Type(f->Text5(0), "60");
        QTest::mouseClick(f->Command4, Qt::LeftButton);
        QVERIFY(!f->Text8(0)->Text().isEmpty());

        QTest::mouseClick(f->Option1(0), Qt::LeftButton);
        QVERIFY(!f->Heating());
        QVERIFY(f->Frame6->visibleRegion().isEmpty());
        QVERIFY(!f->Frame10->rect().intersects(f->Frame6->geometry()));
        QCOMPARE(CoolingPanels(), before);
        QVERIFY(f->Results() == resultsBefore);
        // State 1 (the entering air of both modes) was typed in heating: as the design text again,
        // the cooling check gives the same figures.
        Type(f->Text1(0), "34");
        QTest::mouseClick(f->Command4, Qt::LeftButton);
        QCOMPARE(CoolingPanels(), before);
        QVERIFY(messages.isEmpty());
    }
};

QTEST_MAIN(TestForm1Heating)
#include "tst_form1_heating.moc"
