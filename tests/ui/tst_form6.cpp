// The heat-source window: the pressure list, steam properties for every entry, the typed-pressure
// notice at each keystroke, and the one-way hot-water setting.
#include <QtTest>

#include "dialogs/Form6.h"
#include "main/Form1.h"

using namespace quelvane;
using namespace quelvane::ui;

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

const char* const kNotice = "如果压力超过1.4MPa或者出现负数,结果不可预料.";

} // namespace

class TestForm6 : public QObject {
    Q_OBJECT

  private:
    QStringList shown; // title, prompt of each message box
    MsgBoxHandler previous;

    Form6& Open() {
        Form6& f = Use<Form6>();
        f.Show();
        if (!QTest::qWaitForWindowActive(&f)) qWarning("window not active");
        return f;
    }
    int Notices() const { return int(shown.size() / 2); }
    void ExpectOnlyNotices() const {
        for (int i = 0; i + 1 < shown.size(); i += 2) {
            QCOMPARE(shown[i], QString("Important Notice"));
            QCOMPARE(shown[i + 1], U(kNotice));
        }
    }
    // Gives the pressure box the focus (which empties it and refills the list) and types the text.
    static void TypePressure(Form6& f, const QString& text) {
        f.Option1->SetFocus();
        f.Combo1->SetFocus();
        QTest::keyClicks(f.Combo1, text);
    }

  private slots:
    void initTestCase() {
        previous = SetMsgBoxHandler([this](const QString& p, const QString& t) { shown << t << p; });
    }
    void cleanupTestCase() { SetMsgBoxHandler(previous); }
    void init() { shown.clear(); }
    void cleanup() {
        if (Form6* f = Loaded<Form6>()) f->Unload();
        if (Form1* m = Loaded<Form1>()) m->SetHeatingMode(false);
        FlushUnloaded();
    }

    void creationTexts() {
        Form6& f = Open();
        QCOMPARE(f.Caption(), U("热源选择"));
        QCOMPARE(f.size(), QSize(251, 230)); // 3765 x 3450 twips
        QVERIFY(f.Option1->Value());
        QVERIFY(!f.Option2->Value());
        QCOMPARE(f.Combo1->Text(), QString("0.2"));
        QCOMPARE(f.Combo2->Text(), QString("60"));
        QCOMPARE(f.Text1->Text(), QString("133"));
        QCOMPARE(f.Text2->Text(), QString("517"));
        QVERIFY(f.Combo1->Enabled());
        QVERIFY(!f.Combo2->Enabled());
        QVERIFY(f.Text1->Enabled() && f.Text2->Enabled());
        QCOMPARE(f.Label3->Caption(), QString("MPa"));
        QCOMPARE(f.Label4->Caption(), U("℃"));
        QCOMPARE(f.Label5->Caption(), U("℃"));
        QCOMPARE(f.Label6->Caption(), QString("KCal/kg"));
        QCOMPARE(f.Label1->Caption(), U("蒸汽温度"));
        QCOMPARE(f.Label2->Caption(), U("汽化潜热"));
        QCOMPARE(f.Command1->Caption(), U("返回"));
        for (Label* unit : {f.Label3, f.Label4, f.Label5, f.Label6})
            QCOMPARE(unit->ForeColor(), Rgb(255, 0, 0));
        // The focus goes to "蒸汽", so the opening refills neither list.
        QCOMPARE(QApplication::focusWidget(), f.Option1);
        QCOMPARE(f.Combo1->ListCount(), 0);
        QCOMPARE(f.Combo2->ListCount(), 0);
    }

    // "返回" with hot water: the chosen temperature becomes the main window's 水初温 and the main
    // window heats with hot water; this window closes.
    void returnWithHotWater() {
        Form1& main = Use<Form1>();
        QPointer<Form6> f = &Open();
        QTest::mouseClick(f->Option2, Qt::LeftButton);
        f->Combo2->SetFocus(); // refills 45 .. 65 and empties the text
        f->Combo2->setCurrentIndex(4);
        QCOMPARE(f->Combo2->Text(), QString("65"));
        QTest::mouseClick(f->Command1, Qt::LeftButton);
        FlushUnloaded();
        QVERIFY(f.isNull());
        QVERIFY(main.Heating());
        QVERIFY(main.Option1(1)->Value());
        QVERIFY(main.HeatSourceChosen() == physics::HeatSource::HotWater);
        QCOMPARE(main.Text5(0)->Text(), QString("65"));
        QCOMPARE(main.Frame8->Caption(), U("热水设定"));
        QVERIFY(shown.isEmpty());
        main.SetHeatingMode(false);
        QCOMPARE(main.Text5(0)->Text(), QString("7")); // cooling's water as it was
    }

    // "返回" with steam: the main window heats with steam at the chosen gauge pressure and shows
    // this window's saturation temperature and latent heat for it (0.40 MPa: 151 °C, 504 kcal/kg, the
    // table of the pressure list); a pressure outside 0 .. 1.4 MPa is refused with the notice.
    void returnWithSteam() {
        Form1& main = Use<Form1>();
        QPointer<Form6> f = &Open();
        TypePressure(*f, "0.4");
        QCOMPARE(f->Text1->Text(), QString("151"));
        QTest::mouseClick(f->Command1, Qt::LeftButton);
        FlushUnloaded();
        QVERIFY(f.isNull());
        QVERIFY(main.Heating());
        QVERIFY(main.HeatSourceChosen() == physics::HeatSource::Steam);
        QCOMPARE(main.SteamGauge(), 0.4);
        QCOMPARE(main.Frame8->Caption(), U("蒸汽设定 0.4MPa（151℃，504KCal/kg）"));
        main.SetHeatingMode(false);

        f = &Open();
        TypePressure(*f, "1.5");
        shown.clear();
        QTest::mouseClick(f->Command1, Qt::LeftButton);
        QVERIFY(!f.isNull() && f->isVisible());
        QCOMPARE(Notices(), 1);
        ExpectOnlyNotices();
        QVERIFY(!main.Heating());
    }

    void focusRefillsThePressureList() {
        Form6& f = Open();
        int changes = 0;
        f.Combo1->Change = [&](int) { ++changes; };
        for (int round = 0; round < 2; ++round) {
            f.Option1->SetFocus();
            f.Combo1->SetFocus();
            QCOMPARE(f.Combo1->Text(), QString());
            QCOMPARE(f.Combo1->ListCount(), 15);
            QCOMPARE(f.Combo1->List(0), QString("0.00"));
            QCOMPARE(f.Combo1->List(1), QString("0.10"));
            QCOMPARE(f.Combo1->List(14), QString("1.40"));
        }
        QCOMPARE(changes, 0); // emptying the text raised no Change
        QCOMPARE(f.Text1->Text(), QString("133"));
        QVERIFY(shown.isEmpty());
    }

    // Every list entry chosen in turn (arrow key, which raises Click): no range check on this path.
    void steamPropertiesForEveryEntry() {
        const char* const expected[15][3] = {
            {"0.00", "100", "539"}, {"0.10", "120", "526"}, {"0.20", "133", "517"}, {"0.30", "143", "510"},
            {"0.40", "151", "504"}, {"0.50", "158", "499"}, {"0.60", "164", "494"}, {"0.70", "170", "489"},
            {"0.80", "175", "485"}, {"0.90", "179", "482"}, {"1.00", "183", "478"}, {"1.10", "187", "475"},
            {"1.20", "190", "472"}, {"1.30", "194", "468"}, {"1.40", "197", "465"},
        };
        Form6& f = Open();
        f.Combo1->SetFocus();
        QStringList events;
        f.Combo1->Click = [&, old = f.Combo1->Click](int i) {
            events << "Click";
            old(i);
        };
        f.Combo1->Change = [&, old = f.Combo1->Change](int i) {
            events << "Change";
            old(i);
        };
        for (const auto& row : expected) {
            QTest::keyClick(f.Combo1, Qt::Key_Down);
            QCOMPARE(f.Combo1->Text(), QString(row[0]));
            QCOMPARE(f.Text1->Text(), QString(row[1]));
            QCOMPARE(f.Text2->Text(), QString(row[2]));
        }
        QCOMPARE(events, QStringList(15, "Click"));
        QVERIFY(shown.isEmpty());
    }

    void typedPressure_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("notices");
        QTest::addColumn<QString>("t");
        QTest::addColumn<QString>("r");
        // Before each case the results are those of 0.5 MPa: "158", "499".
        QTest::newRow("1.4 computes") << "1.4" << 0 << "197"
                                      << "465";
        QTest::newRow("1.41 refused") << "1.41" << 1 << "197"
                                      << "465";
        QTest::newRow("2.5 refused per key") << "2.5" << 3 << "158"
                                             << "499";
        QTest::newRow("-0.1: -, -0, -0. are 0 MPa") << "-0.1" << 1 << "100"
                                                    << "539";
        QTest::newRow("0.2abc reads 0.2") << "0.2abc" << 0 << "133"
                                          << "517";
        // "1" and "1e" compute 1 MPa; "1e9", "1e99" and "1e999" (beyond the double range) are refused.
        QTest::newRow("exponent") << "1e999" << 3 << "183"
                                  << "478";
    }
    void typedPressure() {
        QFETCH(QString, typed);
        QFETCH(int, notices);
        QFETCH(QString, t);
        QFETCH(QString, r);
        Form6& f = Open();
        TypePressure(f, "0.5");
        QCOMPARE(f.Text1->Text(), QString("158"));
        QCOMPARE(f.Text2->Text(), QString("499"));
        TypePressure(f, typed);
        QCOMPARE(f.Combo1->Text(), typed);
        QCOMPARE(Notices(), notices);
        ExpectOnlyNotices();
        QCOMPARE(f.Text1->Text(), t);
        QCOMPARE(f.Text2->Text(), r);
    }

    void hotWaterHasNoWayBack() {
        Form6& f = Open();
        TypePressure(f, "1");
        QTest::mouseClick(f.Option2, Qt::LeftButton);
        QVERIFY(f.Option2->Value());
        QVERIFY(!f.Combo1->Enabled());
        QVERIFY(f.Combo2->Enabled());
        QVERIFY(!f.Text1->Enabled() && !f.Text2->Enabled());
        QCOMPARE(f.Combo1->Text(), QString("1"));
        QCOMPARE(f.Text1->Text(), QString("183")); // the last steam results stay
        QCOMPARE(f.Text2->Text(), QString("478"));
        QCOMPARE(f.Combo2->Text(), QString("60"));
        // The water temperature list is refilled on focus.
        f.Combo2->SetFocus();
        QCOMPARE(f.Combo2->Text(), QString());
        QStringList entries;
        for (int i = 0; i < f.Combo2->ListCount(); ++i)
            entries << f.Combo2->List(i);
        QCOMPARE(entries, (QStringList{"45", "50", "55", "60", "65"}));
        f.Combo2->SetFocus();
        QCOMPARE(f.Combo2->ListCount(), 5);
        // "蒸汽" only selects that option.
        QTest::mouseClick(f.Option1, Qt::LeftButton);
        QVERIFY(f.Option1->Value());
        QVERIFY(!f.Combo1->Enabled());
        QVERIFY(f.Combo2->Enabled());
        QVERIFY(!f.Text1->Enabled() && !f.Text2->Enabled());
        QCOMPARE(f.Text1->Text(), QString("183"));
        QVERIFY(shown.isEmpty());
    }
};

QTEST_MAIN(TestForm6)
#include "tst_form6.moc"
