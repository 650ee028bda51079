// The mixing window: the mix of the main window's last states, the copy from the main window, the
// fresh/return/ratio chain of the air-flow panel, and the window's lifetime.
#include <QtTest>

#include "DesignVars.h"
#include "dialogs/Form5.h"
#include "main/Form1.h"
#include "physics/Correlations.h"

using namespace quelvane;
using namespace quelvane::ui;

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QStringList Entries(const ComboBox* c) {
    QStringList l;
    for (int i = 0; i < c->ListCount(); ++i)
        l << c->List(i);
    return l;
}

// The states the main window's compute commands store with the design texts.
void StoreDesignStates() {
    DesignVars& dv = AppDesignVars();
    dv.t1 = 34;
    dv.i1 = 90.7f;
    dv.d1 = 22;
    dv.t2 = 13;
    dv.i2 = 35.5f;
    dv.d2 = 8.86f;
}

} // namespace

class TestForm5 : public QObject {
    Q_OBJECT

  private:
    QStringList messages;

    Form5& Open() {
        Form5& f = Use<Form5>();
        f.Show();
        if (!QTest::qWaitForWindowActive(&f)) qWarning("mixing window not active");
        return f;
    }

    static void TypeInto(ComboBox* c, const QString& text) {
        c->SetFocus();
        c->lineEdit()->selectAll();
        QTest::keyClicks(c, text);
    }

    static QStringList Panel(const Form5& f) {
        return {f.Combo1->Text(), f.Combo2->Text(), f.Combo3->Text(), f.Combo4->Text()};
    }

  private slots:
    // Unloading the main window ends the program: here it only closes the windows.
    void initTestCase() {
        SetEndProgramHandler([] {});
    }

    void init() {
        messages.clear();
        SetMsgBoxHandler(
            [this](const QString& prompt, const QString& title) { messages << title + "|" + prompt; });
        AppDesignVars() = DesignVars{};
        Use<Form1>();
    }

    void cleanup() {
        SetMsgBoxHandler({});
        EndProgram();
        FlushUnloaded();
    }

    void opensWithDesignTexts() {
        Form5& f = Open();
        QCOMPARE(f.Caption(), U("混合状态计算"));
        QCOMPARE(QApplication::focusWidget(), f.Command1);
        QCOMPARE(f.width(), 454); // 6900 twips outer, less the frame
        QVERIFY(f.Frame4->geometry().bottom() < f.height());
        QCOMPARE(f.Frame4->geometry(), QRect(24, 256, 169, 177));
        QCOMPARE(Panel(f), (QStringList{"", "", "", "15"}));
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(f.Text1(i)->Text(), QString());
            QCOMPARE(f.Text2(i)->Text(), QString());
            QCOMPARE(f.Text3(i)->Text(), QString());
        }
        QCOMPARE(f.Check1->Value() + f.Check4->Value() + f.Check6->Value() + f.Check9->Value(), 4);
        QCOMPARE(f.Check2->Value() + f.Check3->Value() + f.Check5->Value() + f.Check7->Value() +
                     f.Check8->Value() + f.Check10->Value() + f.Check11->Value(),
                 0);
        // 新风比 and 返回代入 are usable; the ratio box opens through 新风比.
        QVERIFY(f.Check11->Enabled() && !f.Combo4->Enabled());
        QVERIFY(f.Command2->Enabled() && !f.Command4->Enabled() && !f.Command5->Enabled());
    }

    // A sizable window: minimise and maximise buttons beside the close box, and the user can make it
    // larger or smaller; the controls keep their places.
    void sizableWithMinimiseAndMaximise() {
        Form5& f = Open();
        QVERIFY(f.windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(f.windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(f.windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!(f.windowFlags() & Qt::MSWindowsFixedSizeDialogHint));
        QVERIFY(f.minimumSize() != f.maximumSize());
        const QRect frame = f.Frame4->geometry();
        const QSize opened = f.size();
        f.resize(opened + QSize(100, 80));
        QCOMPARE(f.size(), opened + QSize(100, 80));
        f.resize(opened - QSize(100, 80));
        QCOMPARE(f.size(), opened - QSize(100, 80));
        QCOMPARE(f.Frame4->geometry(), frame);
    }

    void mixesTheMainWindowsLastStates_data() {
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QString>("t3");
        QTest::addColumn<QString>("i3");
        QTest::addColumn<QString>("d3");
        QTest::newRow("15 %") << "15"
                              << "16.15"
                              << "43.78"
                              << "10.8";
        QTest::newRow("30 %") << "30"
                              << "19.3"
                              << "52.06"
                              << "12.8";
    }
    void mixesTheMainWindowsLastStates() {
        QFETCH(QString, ratio);
        StoreDesignStates();
        Form5& f = Open();
        f.Combo4->SetText(ratio);
        // The window's own state boxes do not enter the mix.
        f.Text1(0)->SetText("99");
        f.Text2(0)->SetText("-5");
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QTEST(f.Text3(0)->Text(), "t3");
        QTEST(f.Text3(2)->Text(), "i3");
        QTEST(f.Text3(4)->Text(), "d3");
        // The mixed wet bulb and relative humidity, checked against the psychrometric relations
        // worked independently: d3 (unrounded) = 22·a + 8.86·(1 − a) g/kg, pv = P·d/(621.98 + d),
        // rh = pv / ps(t3) (Hyland–Wexler), and the wet bulb of the adiabatic saturation balance.
        const double a = QTest::currentDataTag() == QByteArray("15 %") ? 0.15 : 0.30;
        const double t3 = f.Text3(0)->Text().toDouble();
        const double d3 = 22 * a + 8.86 * (1 - a);
        const double pv = 101325 * d3 / (621.98 + d3);
        QVERIFY(std::fabs(f.Text3(3)->Text().toDouble() - 100 * pv / physics::SaturationPressure(t3)) <= 0.1);
        QVERIFY(std::fabs(f.Text3(1)->Text().toDouble() - physics::WetBulbOf(t3, d3 / 1000, 101325)) <= 0.1);
    }

    void zerosBeforeAnyCompute() {
        Form5& f = Open();
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(f.Text3(0)->Text(), QString("0"));
        QCOMPARE(f.Text3(2)->Text(), QString("0"));
        QCOMPARE(f.Text3(4)->Text(), QString("0"));
        QVERIFY(messages.isEmpty());
    }

    // After the main window's two state computes, "计算" mixes what they stored.
    void mixesAfterTheMainWindowsComputes() {
        Form1& main = Use<Form1>();
        main.Show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTest::mouseClick(main.Command1, Qt::LeftButton);
        QTest::mouseClick(main.Command2, Qt::LeftButton);
        QTest::mouseClick(main.Command8, Qt::LeftButton);
        QVERIFY(Loaded<Form5>());
        Form5& f = Use<Form5>();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        const DesignVars& dv = AppDesignVars();
        QCOMPARE(dv.t1, 34.0f);
        QCOMPARE(dv.t2, 13.0f);
        QCOMPARE(f.Text3(0)->Text(), QString("16.15"));
        // The solver's own values, not the rounded texts on display (i1 90.7218.., i2 35.4981..).
        QCOMPARE(f.Text3(2)->Text(), QString("43.7817"));
        QCOMPARE(f.Text3(4)->Text(), QString("10.8"));
        QVERIFY(messages.isEmpty());
    }

    void copiesFromTheMainWindow() {
        Form1& main = Use<Form1>();
        Form5& f = Open();
        QTest::mouseClick(f.Command6, Qt::LeftButton);
        QCOMPARE(Panel(f), (QStringList{"6000", "900", "5100", "15"}));
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(f.Text1(i)->Text(), main.Text1(i)->Text());
            QCOMPARE(f.Text2(i)->Text(), main.Text2(i)->Text());
        }
        QCOMPARE(f.Text1(4)->Text(), QString("21.994"));
        QCOMPARE(f.Text2(3)->Text(), QString("95"));
        // Nothing enters the design record: the mix still works on zeros.
        QCOMPARE(AppDesignVars().t1, 0.0f);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(f.Text3(0)->Text(), QString("0"));
    }

    void freshReturnAndRatioChain() {
        Form5& f = Open();
        f.Combo1->SetText("6000");
        TypeInto(f.Combo2, "1000");
        QCOMPARE(Panel(f), (QStringList{"6000", "1000", "5000", "17"}));
        TypeInto(f.Combo3, "4500");
        QCOMPARE(Panel(f), (QStringList{"6000", "1500", "4500", "25"}));
        TypeInto(f.Combo2, "7000");
        QCOMPARE(Panel(f), (QStringList{"6000", "7000", "-1000", "117"}));
        // A new total: return air and ratio follow with the fresh air as it stands, 8000 − 7000 =
        // 1000 and 7000 / 8000 = 0.875, a tie held exactly, rounded to the even 0.88.
        TypeInto(f.Combo1, "8000");
        QCOMPARE(Panel(f), (QStringList{"8000", "7000", "1000", "88"}));
        QVERIFY(messages.isEmpty());
    }

    // The boxes' one rule: a flow that is not wholly a number ("6,000" would read as 6) changes
    // nothing while it is typed, and "计算" names it and gives it the focus instead of mixing at a
    // ratio the panel does not show.
    void flowThatIsNoNumberIsRefused_data() {
        QTest::addColumn<int>("box"); // 1 total, 2 fresh, 3 return
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("total with a comma") << 1 << "6,000" << U("总风量不是有效数值");
        QTest::newRow("total letters") << 1 << "abc" << U("总风量不是有效数值");
        QTest::newRow("fresh with a comma") << 2 << "1,5" << U("新风量不是有效数值");
        QTest::newRow("return letters") << 3 << "12x" << U("回风量不是有效数值");
    }
    void flowThatIsNoNumberIsRefused() {
        QFETCH(int, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Form5& f = Open();
        TypeInto(f.Combo1, "6000");
        TypeInto(f.Combo2, "1200");
        const QStringList before{"6000", "1200", "4800", "20"};
        QCOMPARE(Panel(f), before);
        ComboBox* boxes[4] = {nullptr, f.Combo1, f.Combo2, f.Combo3};
        // Pasted whole (typed key by key, a readable start such as "6" is followed before the comma).
        boxes[box]->SetText(typed);
        QStringList now = before;
        now[box - 1] = typed;
        QCOMPARE(Panel(f), now); // the others keep their texts
        QVERIFY(messages.isEmpty());
        const QString t3 = f.Text3(0)->Text();
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(messages, QStringList{U("提示|") + message});
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus == boxes[box] || focus == boxes[box]->lineEdit());
        QCOMPARE(f.Text3(0)->Text(), t3); // nothing mixed
    }

    // Fresh or return air before a total: the ratio keeps its text and the window goes on.
    void zeroOrEmptyTotalKeepsTheRatio() {
        Form5& f = Open();
        TypeInto(f.Combo2, "1000");
        QCOMPARE(Panel(f), (QStringList{"", "1000", "-1000", "15"}));
        f.Combo1->SetText("0");
        TypeInto(f.Combo3, "300");
        QCOMPARE(Panel(f), (QStringList{"0", "-300", "300", "15"}));
        // "取主窗口参数" with the main window's air flow emptied.
        Use<Form1>().Combo1->SetText("");
        QTest::mouseClick(f.Command6, Qt::LeftButton);
        QCOMPARE(Panel(f), (QStringList{"", "0", "0", "15"}));
        QVERIFY(messages.isEmpty());
        // A total then makes the chain work again.
        TypeInto(f.Combo1, "6000");
        TypeInto(f.Combo2, "1200");
        QCOMPARE(Panel(f), (QStringList{"6000", "1200", "4800", "20"}));
    }

    // The ratio handlers, with the ratio box enabled through its check box.
    void ratioList() {
        Form5& f = Open();
        QTest::mouseClick(f.Check11, Qt::LeftButton);
        QVERIFY(f.Combo4->Enabled());
        f.Combo1->SetText("6000");
        f.Combo4->SetFocus();
        QStringList tens;
        for (int p = 10; p <= 100; p += 5)
            tens << QString::number(p);
        QCOMPARE(Entries(f.Combo4), tens);
        QCOMPARE(f.Combo4->Text(), QString("15"));
        TypeInto(f.Combo4, "20");
        f.Command1->SetFocus();
        QCOMPARE(Panel(f), (QStringList{"6000", "1200", "4800", "20"}));
        // Left empty: 15 % of the total, and the fresh-air change writes the ratio back.
        f.Combo4->SetFocus();
        QCOMPARE(f.Combo4->ListCount(), 19);
        f.Combo4->lineEdit()->selectAll();
        QTest::keyClick(f.Combo4, Qt::Key_Delete);
        f.Command1->SetFocus();
        QCOMPARE(Panel(f), (QStringList{"6000", "900", "5100", "15"}));
        QTest::mouseClick(f.Check11, Qt::LeftButton);
        QVERIFY(!f.Combo4->Enabled());
    }

    // Before a mix "返回代入" says there is nothing to hand back, and changes nothing.
    void returnBeforeAMixSaysSo() {
        Form1& main = Use<Form1>();
        Form5& f = Open();
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QCOMPARE(messages, QStringList{U("提示|尚未计算混合状态，请先按“计算”。")});
        QCOMPARE(main.Text1(0)->Text(), QString("34"));
        QCOMPARE(main.Combo1->Text(), QString("6000"));
    }

    // "返回代入" after a mix: the mixed dry bulb and moisture become the main window's state 1 with
    // t1 and d1 ticked, the total air flow its 处理风量; the panel is computed (its three lines in
    // the list) and the main window comes to the front.
    void returnPutsTheMixIntoTheMainWindow() {
        Form1& main = Use<Form1>();
        main.Show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTest::mouseClick(main.Command1, Qt::LeftButton); // 34 °C, 65 %: d1 21.994
        QTest::mouseClick(main.Command2, Qt::LeftButton); // 13 °C, 95 %: d2 8.859
        Form5& f = Open();
        f.Combo1->SetText("8000");
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        // 15 %: t3 = 0.15·34 + 0.85·13 = 16.15; d3 = 0.15·21.994 + 0.85·8.859 = 10.829 → "10.8".
        QCOMPARE(f.Text3(0)->Text(), QString("16.15"));
        QCOMPARE(f.Text3(4)->Text(), QString("10.8"));
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QVERIFY(messages.isEmpty());
        QCOMPARE(main.Text1(0)->Text(), QString("16.15"));
        QCOMPARE(main.Text1(4)->Text(), QString("10.8"));
        const int ticks[6] = {1, 0, 0, 0, 1, 0};
        for (int k = 0; k < 6; ++k)
            QCOMPARE(main.Check1(k)->Value(), ticks[k]);
        // d1 known: the other three rows blocked.
        QVERIFY(!main.Check1(1)->Enabled() && !main.Check1(3)->Enabled() && main.Check1(4)->Enabled());
        QCOMPARE(main.Combo1->Text(), QString("8000"));
        QCOMPARE(main.List1->ListCount(), 3);
        QVERIFY(main.List1->List(0).startsWith(U("露点温度: ")));
        // Solved from t and d: the relative humidity of the mixed air (about 94 %).
        QVERIFY(std::fabs(main.Text1(3)->Text().toDouble() - f.Text3(3)->Text().toDouble()) <= 0.5);
        QCOMPARE(AppDesignVars().t1, 16.15f);
        QVERIFY(QTest::qWaitForWindowActive(&main));
    }

    // Every close destroys the window and brings the main window to the front; reopening shows
    // the design texts.
    void closingDestroysAndReopensEmpty() {
        Form1& main = Use<Form1>();
        main.Show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTest::mouseClick(main.Command8, Qt::LeftButton);
        QPointer<Form5> f = &Use<Form5>();
        QVERIFY(QTest::qWaitForWindowActive(f.data()));
        QTest::mouseClick(f->Command6, Qt::LeftButton);
        QTest::mouseClick(f->Command1, Qt::LeftButton);
        QTest::mouseClick(f->Command3, Qt::LeftButton);
        QVERIFY(!Loaded<Form5>());
        QVERIFY(QTest::qWaitForWindowActive(&main));
        FlushUnloaded();
        QVERIFY(f.isNull());

        QTest::mouseClick(main.Command8, Qt::LeftButton);
        f = &Use<Form5>();
        QVERIFY(f->isVisible());
        QCOMPARE(Panel(*f), (QStringList{"", "", "", "15"}));
        QCOMPARE(f->Text1(0)->Text(), QString());
        QCOMPARE(f->Text3(0)->Text(), QString());
        // The close box as well.
        TypeInto(f->Combo2, "10");
        QVERIFY(f->close());
        QVERIFY(!Loaded<Form5>());
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QCOMPARE(Panel(Open()), (QStringList{"", "", "", "15"}));
    }
};

QTEST_MAIN(TestForm5)
#include "tst_form5.moc"
