// The main window's heating mode: the 加热 option, the heating frame where the working-condition
// frame stands, the hot-water and steam checks, the refusals, and cooling given back unchanged.
#include <QtTest>

#include <cmath>

#include "DesignVars.h"
#include "dialogs/Form6.h"
#include "main/Form1.h"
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
    QStringList messages;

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
        SetMsgBoxHandler([this](const QString& prompt, const QString&) { messages << prompt; });
        SetEndProgramHandler([] {});
    }

    void init() {
        AppDesignVars() = DesignVars{};
        messages.clear();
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
