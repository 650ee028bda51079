// The main window driven through its widgets: start-up, the state panels' row rules and compute
// commands, the coil check, its failure messages, the water velocity and closing.
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

#include "DesignVars.h"
#include "numbers/NumText.h"
#include "main/Form1.h"
#include "toolkit/Toolkit.h"

using namespace quelvane;
using namespace quelvane::ui;

namespace {

QStringList Texts(const ControlArray<TextBox>& boxes) {
    QStringList t;
    for (TextBox* b : boxes.Members())
        t << b->Text();
    return t;
}

class OtherWindow : public Window {};

} // namespace

class TestForm1 : public QObject {
    Q_OBJECT

    Form1* f = nullptr;
    QStringList messages; // prompts, in order
    QStringList titles;
    std::function<void()> onMessage;
    int ended = 0;

    // Replaces the text of a box as a user does: click into it, select all, type.
    void Type(QWidget* box, const QString& text) {
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
    }
    void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    QColor Back(TextBox* t) { return t->palette().color(QPalette::Base); }

  private slots:
    void initTestCase() {
        SetMsgBoxHandler([this](const QString& prompt, const QString& title) {
            messages << prompt;
            titles << title;
            if (onMessage) onMessage();
        });
        SetEndProgramHandler([this] { ++ended; });
    }

    void init() {
        AppDesignVars() = DesignVars{};
        messages.clear();
        titles.clear();
        onMessage = nullptr;
        ended = 0;
        f = &Use<Form1>();
        f->Show();
        QVERIFY(QTest::qWaitForWindowActive(f));
    }

    void cleanup() {
        EndProgram();
        FlushUnloaded();
    }

    void startUp() {
        QCOMPARE(f->windowTitle(), Q("Quelvane（免费版1.0）"));
        QCOMPARE(f->minimumSize(), QSize(729, 514)); // 11025 x 8070 twips outside a classic frame
        QCOMPARE(f->maximumSize(), QSize(729, 514));
        QVERIFY(!(f->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(f->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(f->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(!f->windowIcon().isNull());
        QVERIFY(!f->Image1->pixmap().isNull());
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(qAbs(f->frameGeometry().center().x() - screen.center().x()) <= 3);
        QVERIFY(qAbs(f->frameGeometry().center().y() - screen.center().y()) <= 3);

        QCOMPARE(f->Text6->Text(),
                 Q("表冷计算与加热计算（热水、蒸汽，按物理模型逐排计算）。表冷器K值按照手册JW4,6,8排公式，"
                   "欢迎表冷器厂家提供实际K值公式，现实定制计算。      "));
        QCOMPARE(f->List1->ListCount(), 0);
        QCOMPARE(Texts(f->Text4), QStringList(6, QString()));
        QCOMPARE(Texts(f->Text1), (QStringList{"34", "28.2", "90.7", "65", "21.994", "1.15"}));
        QCOMPARE(Texts(f->Text2), (QStringList{"13", "12.5", "35.5", "95", "8.859", "1.23"}));
        for (int k = 0; k < 6; ++k) {
            const bool open = k == 0 || k == 3;
            QCOMPARE(f->Check1(k)->Value(), open ? 1 : 0);
            QCOMPARE(f->Check2(k)->Value(), open ? 1 : 0);
            QCOMPARE(f->Check1(k)->Enabled(), open);
            QCOMPARE(f->Text1(k)->Enabled(), open);
            QCOMPARE(f->Text2(k)->Enabled(), open);
            QCOMPARE(Back(f->Text1(k)), open ? QColor(255, 255, 255) : QColor(212, 208, 200));
        }
        QCOMPARE(f->Text1(0)->BackColor(), vbTitleBarText);
        QCOMPARE(f->Text2(3)->BackColor(), vbHighlightText);
        QCOMPARE(f->Text1(5)->BackColor(), vbButtonFace);
        QCOMPARE(f->Text30->Text(), QString("101325"));
        QCOMPARE(Texts(f->Text3), (QStringList{"1000", "760", "1", "8", "2.6", "0.15", "", "", "", "1.0", "",
                                               "15.88", "0.45", "38", "32.91", ""}));
        for (int n = 0; n < 16; ++n)
            QCOMPARE(f->Text3(n)->Enabled(), n <= 4);
        QCOMPARE(f->Text3(3)->ToolTipText(), QString("1,2,3,4,6,8"));
        QCOMPARE(f->Text3(9)->ToolTipText(), Q("平方毫米"));
        QCOMPARE(f->Text3(3)->geometry(), QRect(72, 91, 53, 18));
        QCOMPARE(f->Text3(0)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(f->Combo1->Text(), QString("6000"));
        QCOMPARE(f->Combo1->ListCount(), 0);
        QCOMPARE(f->Combo4->Text(), QString("40"));
        QCOMPARE(f->Combo5->Text(), QString("1.5"));
        QCOMPARE(f->HScroll1->Min(), 1);
        QCOMPARE(f->HScroll1->Max(), 30);
        QCOMPARE(f->HScroll1->Value(), 15);
        QCOMPARE(
            (QStringList{f->Text5(0)->Text(), f->Text5(1)->Text(), f->Text5(2)->Text(), f->Text5(3)->Text()}),
            (QStringList{"7", "", "", ""}));
        QVERIFY(f->Option1(0)->Value());
        QVERIFY(f->Option1(1)->Enabled()); // 加热: the heating check (tst_form1_heating)
        for (CommandButton* b : {f->Command5, f->Command6})
            QVERIFY(!b->Enabled());
        for (CommandButton* b : {f->Command1, f->Command2, f->Command3, f->Command4, f->Command7, f->Command8,
                                 f->Command9, f->Command10, f->Command11, f->Command12, f->Command13})
            QVERIFY(b->Enabled());
        QCOMPARE(f->Command9->Caption(), Q("焓湿图")); // the chart window; the first spare button
        QCOMPARE(f->Command10->Caption(), Q("打开方案"));
        QCOMPARE(f->Command11->Caption(), Q("保存方案"));
        QCOMPARE(f->Command3->Caption(), Q("表冷器详细参数修改..."));
        QCOMPARE(f->Label2(0)->Caption(), Q("吸湿系数ζ"));
        QCOMPARE(f->Label10(3)->Caption(), Q("水流量T/H"));
        QCOMPARE(f->Frame1->palette().color(QPalette::Window), QColor(212, 208, 200));
        QCOMPARE(f->Label3->ForeColor(), vbButtonFace);
        QCOMPARE(f->Timer1->Interval(), 3000);
        QCOMPARE(f->Timer2->Interval(), 1000);
        QVERIFY(f->Timer1->Enabled() && f->Timer2->Enabled());
        // In cooling the heating frame lies beyond the window and is never seen.
        QVERIFY(!f->Frame10->rect().intersects(f->Frame6->geometry()));
        QVERIFY(f->Frame6->visibleRegion().isEmpty());
        QVERIFY(f->Label16->visibleRegion().isEmpty());
        // The buttons on the window lie over the background frame and stay visible.
        QVERIFY(!f->Command13->visibleRegion().isEmpty());
        QVERIFY(messages.isEmpty());
    }

    void rowRules_data() {
        QTest::addColumn<int>("panel");
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QString>("checked"); // rows 0..5, 1 checked
        QTest::addColumn<QString>("open");    // rows 1..4: o open (window background), b blocked (menu bar)
        QTest::newRow("uncheck humidity opens all") << 1 << QList<int>{3} << "100000"
                                                    << "oooo";
        QTest::newRow("then moisture blocks the others") << 1 << QList<int>{3, 4} << "100010"
                                                         << "bbbo";
        QTest::newRow("dry bulb twice opens; enthalpy blocks, humidity stays checked")
            << 1 << QList<int>{0, 0, 2} << "101100"
            << "bobb";
        QTest::newRow("unchecking the dry bulb opens") << 1 << QList<int>{0} << "000100"
                                                       << "oooo";
        QTest::newRow("state 2 the same") << 2 << QList<int>{3, 1} << "110000"
                                          << "obbb";
    }

    void rowRules() {
        QFETCH(int, panel);
        QFETCH(QList<int>, clicks);
        QFETCH(QString, checked);
        QFETCH(QString, open);
        auto& check = panel == 1 ? f->Check1 : f->Check2;
        auto& text = panel == 1 ? f->Text1 : f->Text2;
        const QColor rowZero = Back(text(0));
        for (int k : clicks)
            Click(check(k));
        for (int k = 0; k < 6; ++k)
            QCOMPARE(check(k)->Value(), checked[k] == '1' ? 1 : 0);
        for (int j = 1; j <= 4; ++j) {
            const bool isOpen = open[j - 1] == 'o';
            QCOMPARE(check(j)->Enabled(), isOpen);
            QCOMPARE(text(j)->Enabled(), isOpen);
            QCOMPARE(Back(text(j)), isOpen ? QColor(255, 255, 255) : QColor(212, 208, 200));
            QCOMPARE(text(j)->BackColor(), isOpen ? vbWindowBackground : vbMenuBar);
        }
        // Row 0 and the density row are never touched.
        QVERIFY(check(0)->Enabled() && text(0)->Enabled());
        QCOMPARE(Back(text(0)), rowZero);
        QVERIFY(!check(5)->Enabled() && !text(5)->Enabled());
        QVERIFY(messages.isEmpty());
    }

    void computeBothStates() {
        Click(f->Command1);
        QCOMPARE(Texts(f->Text1), (QStringList{"34", "28.3", "90.7", "65", "21.994", "1.13"}));
        QCOMPARE(f->List1->Lines(),
                 (QStringList{Q("露点温度: 26.5℃"), Q("空气密度: 1.13kg/m3"), Q("蒸汽分压: 3461Pa")}));
        Click(f->Command2);
        QCOMPARE(Texts(f->Text2), (QStringList{"13", "12.6", "35.5", "95", "8.859", "1.23"}));
        QCOMPARE(f->List1->Lines(),
                 (QStringList{Q("露点温度: 12.2℃"), Q("空气密度: 1.23kg/m3"), Q("蒸汽分压: 1423Pa")}));
        QVERIFY(messages.isEmpty());
    }

    void computeWithoutAKnownProperty() {
        Click(f->Check1(3)); // only the dry bulb stays checked
        Type(f->Text1(3), "65.04");
        Click(f->Command1);
        QCOMPARE(messages, QStringList{Q("请选择已知空气参数")});
        QCOMPARE(titles, QStringList{Q("提示")});
        // Nothing solved: the texts are rewritten from what was read, the list shows the dew point
        // and vapour pressure left from before (none yet) and the density just read.
        QCOMPARE(Texts(f->Text1), (QStringList{"34", "28.2", "90.7", "65", "21.994", "1.15"}));
        QCOMPARE(f->List1->Lines(),
                 (QStringList{Q("露点温度: 0℃"), Q("空气密度: 1.15kg/m3"), Q("蒸汽分压: 0Pa")}));
    }

    void computeOtherMasks() {
        // Moisture content instead of humidity: mask 17 solves.
        Click(f->Check1(3));
        Click(f->Check1(4));
        Type(f->Text1(4), "10");
        Click(f->Command1);
        QVERIFY(messages.isEmpty());
        QCOMPARE(f->Text1(3)->Text(), QString("30.1"));
        // Humidity and enthalpy both checked (mask 13): no message, nothing solved.
        Click(f->Check1(4));
        Click(f->Check1(3));
        Click(f->Check1(0));
        Click(f->Check1(0));
        Type(f->Text1(3), "50");
        Click(f->Check1(2));
        QCOMPARE(f->Check1(3)->Value(), 1);
        const QStringList before = Texts(f->Text1);
        Click(f->Command1);
        QVERIFY(messages.isEmpty());
        QCOMPARE(Texts(f->Text1), before); // the wet bulb of 50 % is not worked out
    }

    void computeOutOfRangeWetBulb() {
        Click(f->Check1(3));
        Click(f->Check1(1));
        Type(f->Text1(1), "10");
        Click(f->Command1);
        QCOMPARE(messages, QStringList{Q("超出范围，重新调整参数。")});
        QCOMPARE(f->Text1(4)->Text(), QString("-2.116"));
        QCOMPARE(f->Text1(1)->Text(), QString("-17.9"));
    }

    void computeBeyondSaturationRefused() {
        // Air beyond saturation (saturated air at 30 °C holds about 27.3 g/kg) does not exist: the
        // panel says so and writes nothing.
        Click(f->Check1(3));
        Click(f->Check1(4));
        Type(f->Text1(0), "30");
        Type(f->Text1(4), "40");
        const QString wetBulb = f->Text1(1)->Text();
        Click(f->Command1);
        QCOMPARE(messages, QStringList{Q("d1超出饱和：该状态空气已过饱和，不存在")});
        QCOMPARE(f->Text1(1)->Text(), wetBulb);
        QCOMPARE(f->Text1(4)->Text(), QString("40"));
    }

    void computeWetBulbAcrossTheBand() {
        // Hot humid air whose descent steps across the tolerance band still gets its wet bulb.
        Click(f->Check1(3));
        Click(f->Check1(4));
        Type(f->Text1(0), "45");
        Type(f->Text1(4), "57.9356");
        Click(f->Command1);
        QVERIFY(messages.isEmpty());
        QCOMPARE(f->Text1(1)->Text(), QString("43.2"));
    }

    void pressureThatIsNotANumber() {
        Type(f->Text30, "101,325");
        Click(f->Command2);
        QCOMPARE(messages, QStringList{Q("大气压力不是有效数值")});
        QCOMPARE(f->Text2(1)->Text(), QString("12.5"));
        QCOMPARE(f->List1->ListCount(), 0);
        messages.clear();
        Click(f->Command4);
        QCOMPARE(messages, QStringList{Q("大气压力不是有效数值")});
        QCOMPARE(f->Text1(1)->Text(), QString("28.2"));
        QCOMPARE(f->Text3(6)->Text(), QString());
        QCOMPARE(Texts(f->Text4), QStringList(6, QString()));
    }

    void checkWithTheDefaultTexts() {
        Click(f->Command4);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('|')));
        QCOMPARE(Texts(f->Text1), (QStringList{"34", "28.3", "90.7", "65", "21.994", "1.13"}));
        QCOMPARE(Texts(f->Text2), (QStringList{"13", "12.6", "35.5", "95", "8.859", "1.23"}));
        QCOMPARE(f->Text3(6)->Text(), QString("0.76"));
        QCOMPARE(f->Text3(7)->Text(), QString("2.19"));
        QCOMPARE(f->Text3(8)->Text(), QString("72.4"));
        QCOMPARE(f->Text3(10)->Text(), QString("3523.1"));
        QCOMPARE(Texts(f->Text4), (QStringList{"2.602546", "0.7777778", "0.7682652", "13.3", "104", "0.99"}));
        QCOMPARE(f->Text5(1)->Text(), QString("11.7"));
        QCOMPARE(f->Text5(2)->Text(), QString("19"));
        QCOMPARE(f->Text5(3)->Text(), QString("DN50"));
        QCOMPARE(f->List1->Lines(),
                 (QStringList{Q("露点温度: 12.2℃"), Q("空气密度: 1.23kg/m3"), Q("蒸汽分压: 1423Pa"),
                              Q("空气阻力: 182Pa"), Q("水 阻 力: 44.2KPa"), "", "", "",
                              "          Harvenmoor", "          " + ShortDateText()}));
        // A second check rebuilds the list from empty.
        Click(f->Command4);
        QCOMPARE(f->List1->ListCount(), 10);
    }

    // The ten lines of a check all stand in the list's 3735 x 2040 twips at once: no line is cut by
    // the lower edge and the list has nothing to scroll.
    void checkShowsAllTenLinesWithoutScrolling() {
        const QSize size = f->List1->size();
        QCOMPARE(size, QSize(Px(3735), Px(2040)));
        Click(f->Command4);
        QCOMPARE(f->List1->ListCount(), 10);
        QCoreApplication::processEvents(); // lays the lines out
        const QRect room = f->List1->viewport()->rect();
        for (int k = 0; k < 10; ++k) {
            const QRect line = f->List1->visualItemRect(f->List1->item(k));
            QVERIFY2(room.contains(line), qPrintable(QString("line %1 at %2..%3 of %4")
                                                         .arg(k)
                                                         .arg(line.top())
                                                         .arg(line.bottom())
                                                         .arg(room.height())));
        }
        QCOMPARE(f->List1->verticalScrollBar()->maximum(), 0);
        QCOMPARE(f->List1->size(), size);
        // Every line is at least as tall as the font's characters, so none is cut across.
        QVERIFY(f->List1->visualItemRect(f->List1->item(0)).height() > f->List1->font().pixelSize());
    }

    void checkFailures_data() {
        QTest::addColumn<QString>("box"); // which input to change
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // start of the one message
        QTest::addColumn<bool>("geometryRefreshed");
        QTest::newRow("equal dry bulbs") << "t2"
                                         << "34" << Q("换热器前后空气干球温度相同") << true;
        QTest::newRow("unserved row count") << "rows"
                                            << "5" << Q("表冷器校核计算失败：") << true;
        QTest::newRow("row count 9.5 reads as 10") << "rows"
                                                   << "9.5" << Q("表冷器校核计算失败：") << true;
        QTest::newRow("water temperature not a number") << "tw1"
                                                        << "7x" << Q("水初温Tw1不是有效数值") << false;
        QTest::newRow("zero water velocity") << "vw"
                                             << "0" << Q("表冷器校核计算失败：") << true;
    }

    void checkFailures() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(bool, geometryRefreshed);
        // Results of an earlier complete check are emptied; the list holds the state-2 lines only.
        Click(f->Command4);
        const QStringList results = Texts(f->Text4);
        QCOMPARE(results.size(), 6);
        f->Text3(6)->SetText("old");
        QWidget* target = box == "t2"     ? static_cast<QWidget*>(f->Text2(0))
                          : box == "rows" ? static_cast<QWidget*>(f->Text3(3))
                          : box == "qty"  ? static_cast<QWidget*>(f->Text3(2))
                          : box == "tw1"  ? static_cast<QWidget*>(f->Text5(0))
                                          : static_cast<QWidget*>(f->Combo5);
        Type(target, text);
        // The window shows how far the check got when the message appears: the list then holds
        // the three state-2 lines, not the ten lines of the earlier check.
        int listAtMessage = -1;
        onMessage = [&] { listAtMessage = f->List1->ListCount(); };
        messages.clear();
        Click(f->Command4);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith(message), qPrintable(messages[0]));
        QCOMPARE(listAtMessage, 3);
        QCOMPARE(Texts(f->Text4), QStringList(6, QString()));
        for (int k = 1; k <= 3; ++k)
            QCOMPARE(f->Text5(k)->Text(), QString());
        QCOMPARE(f->Results(), Form1::ResultsState::Failed);
        // The strip keeps the reason once the message has gone, and a click shows it again.
        QCOMPARE(f->Label40->Caption(), Q("校核未完成：") + messages[0] + Q("（单击查看）"));
        Click(f->Label40);
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[1], messages[0]);
        QCOMPARE(titles[1], Q("校核未完成"));
        QCOMPARE(f->List1->ListCount(), 3);
        QCOMPARE(f->List1->List(0), Q("露点温度: ") + (box == "t2" ? "33.1" : "12.2") + Q("℃"));
        QCOMPARE(f->Text3(6)->Text(), geometryRefreshed ? QString("0.76") : QString("old"));
    }

    // Letters in the coil panel, the air flow or the water velocity, and values beyond their
    // physical ranges, are refused before anything is solved: a message names the box, the results
    // are emptied, 保存结果 is disabled and the strip keeps the reason.
    void coilPanelRefusesLettersAndAbsurdValues_data() {
        QTest::addColumn<int>("box"); // Text3 index; -1 the dry bulb t1, -2 the air flow
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("width letters") << 0 << "abc" << Q("宽度B1不是有效数值");
        QTest::newRow("fin pitch letters") << 4 << "x" << Q("片距FP不是有效数值");
        QTest::newRow("width 1e30") << 0 << "1e30" << Q("宽度B1超出范围：应大于0且不大于10000mm");
        QTest::newRow("quantity beyond 16 bits") << 2 << "40000" << Q("数量Qty超出范围：应在1至100之间");
        QTest::newRow("dry bulb 1e30") << -1 << "1e30" << Q("t1超出范围：应在-50至100℃之间");
        QTest::newRow("air flow letters") << -2 << "abc" << Q("处理风量不是有效数值");
    }

    void coilPanelRefusesLettersAndAbsurdValues() {
        QFETCH(int, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Click(f->Command4);
        QCOMPARE(f->Results(), Form1::ResultsState::Current);
        QVERIFY(f->Command5->Enabled());
        const QStringList panel = Texts(f->Text3);
        QWidget* target = box == -1   ? static_cast<QWidget*>(f->Text1(0))
                          : box == -2 ? static_cast<QWidget*>(f->Combo1)
                                      : static_cast<QWidget*>(f->Text3(box));
        Type(target, text);
        messages.clear();
        titles.clear();
        Click(f->Command4);
        QCOMPARE(messages, QStringList{message});
        QCOMPARE(f->Results(), Form1::ResultsState::Failed);
        QVERIFY(!f->Command5->Enabled());
        QCOMPARE(Texts(f->Text4), QStringList(6, QString()));
        QCOMPARE(f->Text5(1)->Text(), QString());
        QCOMPARE(f->List1->ListCount(), 0);
        // Nothing solved: the computed coil boxes show the last check's geometry, the typed text stays.
        for (int n : {6, 7, 8, 10})
            QCOMPARE(f->Text3(n)->Text(), panel[n]);
        if (box >= 0) QCOMPARE(f->Text3(box)->Text(), text);
        QCOMPARE(f->Label40->Caption(), Q("校核未完成：") + message + Q("（单击查看）"));
    }

    // The strip shows the most severe finding in its colour and how many more there are; the box a
    // finding concerns takes the same colour; a check without findings says so in green.
    void reviewStrip_data() {
        QTest::addColumn<QString>("rh1");
        QTest::addColumn<QString>("t2");
        QTest::addColumn<QString>("airflow");
        QTest::addColumn<QString>("strip");
        QTest::addColumn<quint32>("colour");
        QTest::addColumn<int>("boxIndex"); // Text4 index coloured, -1: Text5(1), -2: none
        const quint32 red = Rgb(192, 0, 0);
        // The strip leads with the verdict on the physical basis. The design duty: the physical
        // rating leaves the air at 13.03 °C, above the asked 13 °C (the duty is also drier than 7 °C
        // water can give and the safety factor falls short: three findings).
        QTest::newRow("default: leaving dry bulb missed")
            << "65"
            << "13"
            << "6000"
            << Q("不满足工况（物理模型）：出风干球温度13.03℃，要求≤13℃（另有3条审查提示，单击查看）") << red
            << -2;
        QTest::newRow("water flow far too small")
            << "65"
            << "13"
            << "60000"
            << Q("不满足工况（物理模型）：出风干球温度28.13℃，要求≤13℃（另有6条审查提示，单击查看）") << red
            << -1;
        // The physical rating meets the duty; it notes that the design coil lies outside its
        // air-side correlation's data range.
        const quint32 green = Rgb(0, 128, 0);
        QTest::newRow("plausible") << "50"
                                   << "13.5"
                                   << "6000" << Q("满足工况（物理模型）（另有1条审查提示，单击查看）")
                                   << green << -2;
    }

    void reviewStrip() {
        QFETCH(QString, rh1);
        QFETCH(QString, t2);
        QFETCH(QString, airflow);
        QFETCH(QString, strip);
        QFETCH(quint32, colour);
        QFETCH(int, boxIndex);
        QCOMPARE(f->Label40->Caption(), QString()); // nothing before the first check
        Type(f->Text1(3), rh1);
        Type(f->Text2(0), t2);
        Type(f->Combo1, airflow);
        Click(f->Command4);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('|')));
        QCOMPARE(f->Results(), Form1::ResultsState::Current);
        const QString caption = f->Label40->Caption();
        const qsizetype cut = strip.indexOf(QChar(0x2026));
        if (cut < 0)
            QCOMPARE(caption, strip);
        else
            QVERIFY2(caption.startsWith(strip.left(cut)) && caption.endsWith(strip.mid(cut + 1)),
                     qPrintable(caption));
        QCOMPARE(f->Label40->ForeColor(), OleColor(colour));
        if (boxIndex >= 0) QCOMPARE(f->Text4(boxIndex)->ForeColor(), OleColor(colour));
        if (boxIndex == -1) QCOMPARE(f->Text5(1)->ForeColor(), OleColor(colour));
        QCOMPARE(f->Text4(0)->ForeColor(), vbWindowText); // no finding concerns the wet coefficient
        // Clicking the strip lists the verdict's requirements (three: leaving dry bulb, moisture,
        // capacity), the cross-check line, then every finding, most severe first.
        Click(f->Label40);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(titles.last(), Q("校核审查"));
        const QStringList lines = messages[0].split('\n');
        QCOMPARE(lines.size(), 1 + 3 + 1 + int(f->Findings().size()));
        QVERIFY2(lines[0].startsWith(strip.left(2)), qPrintable(lines[0]));
        QVERIFY2(lines[1].startsWith(Q("出风干球温度：要求≤")), qPrintable(lines[1]));
        QVERIFY2(lines[4].startsWith(Q("经验公式校核：安全系数")), qPrintable(lines[4]));
        if (!f->Findings().empty()) QVERIFY2(lines[5].startsWith(Q("【")), qPrintable(lines[5]));
    }

    // A check with no finding at all says so in green: 34 °C / 50 % to 16 °C / 95 % through a 6-row
    // coil of 12.7 mm tubes on 31.75 × 27.5 mm (as a design case may hold it) meets its duty (safety
    // factor 1.01), within the reach of 7 °C water and inside the physical rating's correlation range.
    void stripGreenWithoutFindings() {
        Type(f->Text1(3), "50");
        Type(f->Text2(0), "16");
        Type(f->Text3(3), "6");
        // The tube data boxes take no typing (the coil settings or a design case fill them).
        f->Text3(11)->SetText("12.7");
        f->Text3(13)->SetText("31.75");
        f->Text3(14)->SetText("27.5");
        Click(f->Command4);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('|')));
        QCOMPARE(f->Results(), Form1::ResultsState::Current);
        QVERIFY2(f->Findings().empty(), qPrintable(f->Label40->Caption()));
        QCOMPARE(f->Label40->Caption(), Q("满足工况（物理模型）"));
        QCOMPARE(f->Label40->ForeColor(), OleColor(Rgb(0, 128, 0)));
    }

    // After a completed check, any change of an input the check reads greys the results until the
    // next check; the window's own rewriting of its panels does not.
    void changedInputsMakeResultsOutOfDate_data() {
        QTest::addColumn<QString>("input");
        for (const char* input : {"pressure", "t1", "rh2", "tick", "rows", "airflow", "tw1", "vw", "scroll"})
            QTest::newRow(input) << input;
    }

    void changedInputsMakeResultsOutOfDate() {
        QFETCH(QString, input);
        Click(f->Command4);
        QCOMPARE(f->Results(), Form1::ResultsState::Current);
        Click(f->Command1); // recomputing a state rewrites its panel: not an input change
        Click(f->Command2);
        QCOMPARE(f->Results(), Form1::ResultsState::Current);
        if (input == "pressure") Type(f->Text30, "90000");
        if (input == "t1") Type(f->Text1(0), "35");
        if (input == "rh2") Type(f->Text2(3), "90");
        if (input == "tick") Click(f->Check1(3));
        if (input == "rows") Type(f->Text3(3), "6");
        if (input == "airflow") Type(f->Combo1, "7000");
        if (input == "tw1") Type(f->Text5(0), "8");
        if (input == "vw") Type(f->Combo5, "1.2");
        if (input == "scroll") QTest::keyClick(f->HScroll1, Qt::Key_Right);
        QCOMPARE(f->Results(), Form1::ResultsState::OutOfDate);
        QCOMPARE(f->Label40->Caption(), Q("输入已更改，以上结果已过期，请重新计算。"));
        for (int k = 0; k < 6; ++k)
            QCOMPARE(f->Text4(k)->ForeColor(), vbGrayText);
        QCOMPARE(f->Text5(2)->ForeColor(), vbGrayText);
        QCOMPARE(f->List1->ForeColor(), vbGrayText);
        QVERIFY(!f->Text4(4)->Text().isEmpty()); // still shown, only greyed
        if (input == "tick") Click(f->Check1(3));
        Click(f->Command4);
        if (input == "tick") QCOMPARE(f->Results(), Form1::ResultsState::Current);
        QVERIFY(f->Results() != Form1::ResultsState::OutOfDate);
        QVERIFY(f->Text4(0)->ForeColor() != vbGrayText);
    }

    // Results out of date, then a state computed: the list now holds that state's three fresh
    // lines, drawn in the window's text colour, while the check's result boxes stay grey; a
    // further change greys them too.
    void freshStateLinesAreNotGreyed() {
        Click(f->Command4);
        Type(f->Text1(0), "35");
        QCOMPARE(f->List1->ForeColor(), vbGrayText);
        Click(f->Command1);
        QCOMPARE(f->Results(), Form1::ResultsState::OutOfDate);
        QCOMPARE(f->List1->ListCount(), 3);
        QCOMPARE(f->List1->ForeColor(), vbWindowText);
        QCOMPARE(f->Text4(0)->ForeColor(), vbGrayText);
        // Changed again, the state's lines are out of date in their turn.
        Type(f->Text1(0), "36");
        QCOMPARE(f->List1->ForeColor(), vbGrayText);
        Click(f->Command2);
        QCOMPARE(f->List1->ForeColor(), vbWindowText);
        Click(f->Command4);
        QCOMPARE(f->Results(), Form1::ResultsState::Current);
        QCOMPARE(f->List1->ForeColor(), vbWindowText);
    }

    // The water-velocity box rewrites its text whenever it receives the focus. That alone leaves
    // the results current and 保存结果 enabled, by a click or by Tab, while the text still reads
    // as the velocity the check used: "1.50" comes back as "1.5", the same 1.5 m/s. A text that
    // a single cannot hold comes back as another velocity: 1.23456789 is held as the single
    // 1.2345678806…, shown as "1.234568" (seven digits), and the check would now read 1.234568.
    void focusAloneLeavesResultsCurrent_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("current");
        QTest::newRow("shortest form") << "1.5"
                                       << "1.5" << true;
        QTest::newRow("trailing zero") << "1.50"
                                       << "1.5" << true;
        QTest::newRow("beyond a single") << "1.23456789"
                                         << "1.234568" << false;
    }

    void focusAloneLeavesResultsCurrent() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, current);
        Type(f->Combo5, typed);
        Click(f->Text5(0)); // the box loses the focus
        f->Combo5->SetText(typed);
        Click(f->Command4);
        QCOMPARE(f->Results(), Form1::ResultsState::Current);
        QVERIFY(f->Command5->Enabled());
        for (bool byTab : {false, true}) {
            if (byTab) {
                // Tab from the box before it in the tab order.
                QWidget* before = f->Combo5->previousInFocusChain();
                while (!(before->focusPolicy() & Qt::TabFocus) || !before->isEnabled())
                    before = before->previousInFocusChain();
                before->setFocus();
                QTest::keyClick(before, Qt::Key_Tab);
            } else {
                Click(f->Combo5);
            }
            QCOMPARE(QApplication::focusWidget(), f->Combo5);
            QCOMPARE(f->Combo5->Text(), shown);
            QCOMPARE(f->Results(), current ? Form1::ResultsState::Current : Form1::ResultsState::OutOfDate);
            QCOMPARE(f->Command5->Enabled(), current);
            Click(f->Text5(0));
        }
        QVERIFY(messages.isEmpty());
    }

    void scrollBarFeedsTheVelocity() {
        QTest::keyClick(f->HScroll1, Qt::Key_Right);
        QCOMPARE(f->HScroll1->Value(), 16);
        QCOMPARE(f->Combo5->Text(), QString("1.6"));
        for (auto [value, shown] :
             {std::pair<int, const char*>{30, "3"}, {10, "1"}, {1, "0.1"}, {15, "1.5"}}) {
            f->HScroll1->SetValue(value);
            QCOMPARE(f->Combo5->Text(), QString(shown));
        }
        QVERIFY(messages.isEmpty());
    }

    // A velocity typed into the box moves the thumb to it (nearest 0.1 m/s, ties to even, within
    // 0.1 .. 3.0) without rewriting the text, so the next arrow click steps from the typed value.
    // A text that is no number leaves the thumb.
    void typedVelocityMovesTheScrollBar_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("thumb");
        QTest::addColumn<QString>("afterRightArrow");
        QTest::newRow("whole") << "2" << 20 << "2.1";
        QTest::newRow("between steps, tie to even above") << "1.55" << 16 << "1.7";
        QTest::newRow("between steps, tie to even below") << "0.25" << 2 << "0.3";
        QTest::newRow("above the range, the thumb at its end") << "5" << 30 << "5";
        QTest::newRow("below the range") << "0" << 1 << "0.2";
        QTest::newRow("no number") << "abc" << 15 << "1.6";
    }

    void typedVelocityMovesTheScrollBar() {
        QFETCH(QString, typed);
        QFETCH(int, thumb);
        QFETCH(QString, afterRightArrow);
        Type(f->Combo5, typed);
        QCOMPARE(f->HScroll1->Value(), thumb);
        QCOMPARE(f->Combo5->Text(), typed);
        QTest::keyClick(f->HScroll1, Qt::Key_Right);
        QCOMPARE(f->Combo5->Text(), afterRightArrow);
        QVERIFY(messages.isEmpty());
    }

    void velocityListOnFocus() {
        f->HScroll1->SetValue(30);
        Click(f->Combo5);
        QCOMPARE(f->Combo5->Text(), QString("3"));
        QCOMPARE(f->Combo5->ListCount(), 30);
        QCOMPARE(f->Combo5->List(0), QString("0.1"));
        QCOMPARE(f->Combo5->List(9), QString("1.0"));
        QCOMPARE(f->Combo5->List(29), QString("3.0"));
        // The text comes back in its shortest form; the list is not doubled.
        Type(f->Combo5, "1.50");
        Click(f->Text5(0));
        Click(f->Combo5);
        QCOMPARE(f->Combo5->Text(), QString("1.5"));
        QCOMPARE(f->Combo5->ListCount(), 30);
        // A text that is not a number is told and kept with the list.
        Type(f->Combo5, "1,5");
        Click(f->Text5(0));
        Click(f->Combo5);
        QCOMPARE(messages, QStringList{Q("水流速不是有效数值")});
        QCOMPARE(f->Combo5->Text(), QString("1,5"));
        QCOMPARE(f->Combo5->ListCount(), 30);
    }

    // The fluid row of 冷水设定: water at start with the mass-% box greyed; a glycol opens the box,
    // its check is reviewed for that fluid; a content outside 0 .. 60 % is refused with a message.
    void fluidRowChoosesTheGlycol() {
        QVERIFY(f->Option2(0)->Value());
        QCOMPARE(f->Option2(1)->Caption(), Q("乙二醇"));
        QCOMPARE(f->Option2(2)->Caption(), Q("丙二醇"));
        QVERIFY(!f->Text7->isEnabled());
        Click(f->Option2(2));
        QVERIFY(f->Text7->isEnabled());
        Type(f->Text7, "30");
        Click(f->Command4);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('|')));
        QCOMPARE(f->Results(), Form1::ResultsState::Current);
        bool noted = false;
        for (const Finding& finding : f->Findings())
            noted = noted || finding.code == "fluid-method-water";
        QVERIFY(noted);
        // The method's own figures stay those of water.
        QCOMPARE(Texts(f->Text4), (QStringList{"2.602546", "0.7777778", "0.7682652", "13.3", "104", "0.99"}));

        Type(f->Text7, "70");
        QCOMPARE(f->Results(), Form1::ResultsState::OutOfDate);
        Click(f->Command4);
        QCOMPARE(messages, QStringList{Q("丙二醇浓度70%不在0～60%之间")});
        QVERIFY(f->Text4(4)->Text().isEmpty());

        Click(f->Option2(0));
        QVERIFY(!f->Text7->isEnabled());
    }

    void closeCommandEndsTheProgramWithEveryWindow() {
        Use<OtherWindow>().Show();
        Click(f->Command13);
        QCOMPARE(ended, 1);
        QVERIFY(!Loaded<Form1>());
        QVERIFY(!Loaded<OtherWindow>());
    }

    void closeBoxEndsTheProgram() {
        Use<OtherWindow>().Show();
        QVERIFY(f->close());
        QCOMPARE(ended, 1);
        QVERIFY(!Loaded<Form1>());
        QVERIFY(!Loaded<OtherWindow>());
    }
};

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
