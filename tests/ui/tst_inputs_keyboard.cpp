// The windows' input boxes and keyboard: a text that is not wholly a number (letters, a decimal
// comma), a value out of its range or an empty box is refused with a message naming the box, and
// the box then holds the focus; Tab leaves the notice box and the selection table, Enter loads a
// row of the table and is "返回" in the customer form, Esc cancels the coil settings; a cancelled
// coil setting leaves the design case alone; the findings strip shows its text whole; windows fit
// the screen.
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <QtTest>

#include "DesignVars.h"
#include "chart/ChartWindow.h"
#include "dialogs/Form3.h"
#include "dialogs/Form7.h"
#include "main/Form1.h"
#include "select/SelectWindow.h"
#include "toolkit/Toolkit.h"

using namespace quelvane;
using namespace quelvane::ui;

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The widget that holds the focus is the box itself or, for a combo box, its edit line.
bool HasFocus(QWidget* box) {
    QWidget* f = QApplication::focusWidget();
    if (f == box) return true;
    auto* combo = qobject_cast<QComboBox*>(box);
    return combo && f == combo->lineEdit();
}

} // namespace

class TestInputsKeyboard : public QObject {
    Q_OBJECT

    QStringList messages;

    Form1& Main() {
        Form1& f = Use<Form1>();
        f.Show();
        if (!QTest::qWaitForWindowActive(&f)) qWarning("main window not active");
        return f;
    }

    // Replaces a box's text as a user does: focus, select all, type (or delete).
    static void Type(QWidget* box, const QString& text) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        if (!text.isEmpty()) QTest::keyClicks(box, text);
    }

    // Presses Tab in the focus widget until it is `to` (true) or the focus has gone round.
    static bool TabReaches(QWidget* to, int most = 120) {
        for (int i = 0; i < most; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            if (HasFocus(to)) return true;
        }
        return false;
    }

  private slots:
    void initTestCase() {
        SetEndProgramHandler([] {});
        SetMsgBoxHandler([this](const QString& prompt, const QString&) { messages << prompt; });
    }

    void init() {
        messages.clear();
        AppDesignVars() = DesignVars{};
    }

    void cleanup() {
        EndProgram();
        FlushUnloaded();
    }

    // ---- Main window ------------------------------------------------------------------------

    void mainWindowBoxesRefuseWhatIsNoNumber_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Letters, a decimal comma (NumVal would read "2,6" as 2: Fs 91.8 instead of 72.4), 1e30,
        // a negative value, an empty box.
        QTest::newRow("FP letters") << "FP"
                                    << "abc" << U("片距FP不是有效数值");
        QTest::newRow("FP comma") << "FP"
                                  << "2,6" << U("片距FP不是有效数值");
        QTest::newRow("FP 1e30") << "FP"
                                 << "1e30" << U("片距FP超出范围：应大于0且不大于20mm");
        QTest::newRow("FP negative") << "FP"
                                     << "-2.6" << U("片距FP超出范围：应大于0且不大于20mm");
        QTest::newRow("FP empty") << "FP"
                                  << "" << U("片距FP不是有效数值");
        QTest::newRow("width comma") << "B1"
                                     << "1000,5" << U("宽度B1不是有效数值");
        QTest::newRow("height 1e30") << "H1"
                                     << "1e30" << U("高度H1超出范围：应大于0且不大于10000mm");
        QTest::newRow("qty comma") << "Qty"
                                   << "1,5" << U("数量Qty不是有效数值");
        QTest::newRow("rows comma") << "Row"
                                    << "8,0" << U("排数Row不是有效数值");
        QTest::newRow("t1 comma") << "t1"
                                  << "34,5" << U("t1不是有效数值");
        QTest::newRow("t1 1e30") << "t1"
                                 << "1e30" << U("t1超出范围：应在-50至100℃之间");
        QTest::newRow("t1 empty") << "t1"
                                  << "" << U("t1不是有效数值");
        QTest::newRow("rh1 comma") << "rh1"
                                   << "65,5" << U("Φ1不是有效数值");
        QTest::newRow("t2 letters") << "t2"
                                    << "13abc" << U("t2不是有效数值");
        QTest::newRow("rh2 negative") << "rh2"
                                      << "-5" << U("Φ2超出范围：相对湿度应在0至100%之间");
        QTest::newRow("air flow comma") << "G"
                                        << "6,000" << U("处理风量不是有效数值");
        QTest::newRow("air flow negative") << "G"
                                           << "-6000" << U("处理风量超出范围：应大于0且不大于1000000m3/h");
        QTest::newRow("Tw1 comma") << "Tw1"
                                   << "7,5" << U("水初温Tw1不是有效数值");
        QTest::newRow("Tw1 1e30") << "Tw1"
                                  << "1e30" << U("水初温Tw1超出范围：应在-50至100℃之间");
        QTest::newRow("Vw comma") << "Vw"
                                  << "1,5" << U("水流速Vw不是有效数值");
        QTest::newRow("Vw negative") << "Vw"
                                     << "-1" << U("水流速Vw超出范围：应在0至10m/s之间");
        QTest::newRow("pressure letters") << "B"
                                          << "abc" << U("大气压力不是有效数值");
        QTest::newRow("pressure negative") << "B"
                                           << "-5" << U("大气压力必须大于零");
    }
    void mainWindowBoxesRefuseWhatIsNoNumber() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Form1& f = Main();
        const std::map<QString, QWidget*> boxes = {
            {"FP", f.Text3(4)},  {"B1", f.Text3(0)}, {"H1", f.Text3(1)},  {"Qty", f.Text3(2)},
            {"Row", f.Text3(3)}, {"t1", f.Text1(0)}, {"rh1", f.Text1(3)}, {"t2", f.Text2(0)},
            {"rh2", f.Text2(3)}, {"G", f.Combo1},    {"Tw1", f.Text5(0)}, {"Vw", f.Combo5},
            {"B", f.Text30},
        };
        QWidget* target = boxes.at(box);
        Type(target, typed);
        messages.clear();
        QTest::mouseClick(f.Command4, Qt::LeftButton);
        QCOMPARE(messages, QStringList{message});
        QCOMPARE(f.Results(), Form1::ResultsState::Failed);
        QVERIFY(f.Text4(5)->Text().isEmpty()); // no safety factor from a misread box
        // The focus is in the box the message names, not on "计算".
        QVERIFY2(HasFocus(target), qPrintable(QApplication::focusWidget()->objectName()));
    }

    // The state panel's own "计算" gives the focus to the box it refuses too.
    void stateComputeFocusesTheRefusedBox() {
        Form1& f = Main();
        Type(f.Text1(0), "34,5");
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(messages, QStringList{U("t1不是有效数值")});
        QVERIFY(HasFocus(f.Text1(0)));
    }

    // Tab leaves the notice box (typing no tab into it) and walks on to every command of the
    // bottom rows; "选型" follows the coil settings command beside it.
    void tabLeavesTheNoticeAndReachesEveryCommand() {
        Form1& f = Main();
        QTest::mouseClick(f.Command4, Qt::LeftButton); // a completed check enables "保存结果"
        QCOMPARE(f.Results(), Form1::ResultsState::Current);
        const QString notice = f.Text6->Text();
        f.Text6->setFocus();
        QTest::keyClick(f.Text6, Qt::Key_Tab);
        QCOMPARE(f.Text6->Text(), notice);
        QVERIFY(!f.Text6->hasFocus());
        for (QWidget* b :
             std::initializer_list<QWidget*>{f.Command5, f.Command7, f.Command8, f.Command9, f.Command10,
                                             f.Command11, f.Command12, f.Command13, f.Command14}) {
            f.Text6->setFocus();
            QVERIFY2(TabReaches(b), qPrintable(static_cast<QPushButton*>(b)->text()));
        }
        f.Command3->setFocus();
        QTest::keyClick(f.Command3, Qt::Key_Tab);
        QVERIFY(f.Command14->hasFocus());
    }

    // A second line of findings ("（另有N条，单击查看）") shows whole: the strip is two lines high,
    // and a longer text is cut short before its closing part.
    void findingsStripShowsItsTail() {
        Form1& f = Main();
        const QFontMetrics fm(f.Label40->font());
        QVERIFY(f.Label40->contentsRect().height() >= 2 * fm.lineSpacing());
        QVERIFY(f.rect().contains(f.Label40->geometry()));
        const QString tail = U("（另有3条，单击查看）");
        QString text = U("警告：");
        for (int k = 0; k < 12; ++k)
            text += U("迎面风速高于常用范围，凝结水可能被吹出，");
        f.Label40->SetCaption(text + tail);
        QCOMPARE(f.Label40->Caption(), text + tail);
        QVERIFY(f.Label40->text().endsWith(QChar(0x2026) + tail));
        const QRect box = f.Label40->contentsRect();
        QVERIFY(fm.boundingRect(QRect(0, 0, box.width(), 1 << 20), Qt::TextWordWrap, f.Label40->text())
                    .height() <= box.height());
        f.Label40->SetCaption(U("校核审查：结果合理，未发现问题。"));
        QCOMPARE(f.Label40->text(), U("校核审查：结果合理，未发现问题。"));
    }

    // ---- Coil settings ------------------------------------------------------------------------

    void coilSettingsEscTabAndCancel() {
        Form1& main = Main();
        QTest::mouseClick(main.Command3, Qt::LeftButton);
        Form3* f = Loaded<Form3>();
        QVERIFY(f && QTest::qWaitForWindowActive(f));
        // Tab follows the layout: width, height, quantity, the face velocities, then the right-hand
        // column "确定", tube family, "取消".
        f->Combo1(0)->setFocus();
        const QList<QWidget*> order = {f->Combo1(1), f->Combo1(2), f->Text2(0), f->Text3(0), f->Text2(1),
                                       f->Text3(1),  f->Command1,  f->Combo2,   f->Command2};
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(HasFocus(next));
        }
        // A choice cancelled (6 rows, Esc) is neither kept by the window nor in the design case.
        QTest::mouseClick(f->Option4(4), Qt::LeftButton);
        QCOMPARE(f->Text1(7)->Text(), QString("6"));
        QTest::keyClick(f->Option4(4), Qt::Key_Escape);
        QVERIFY(!f->isVisible());
        QVERIFY(f->Option4(5)->Value());
        QCOMPARE(f->Text1(7)->Text(), QString("8"));
        QCOMPARE(main.Text3(3)->Text(), QString("8"));
        QCOMPARE(main.CurrentCase().coilSettings.rows, 5); // "8排"
        QCOMPARE(AppDesignVars().Row, 8);
        QVERIFY(messages.isEmpty());
        // "确定" leaves the spare box "备用" as it is.
        QTest::mouseClick(main.Command3, Qt::LeftButton);
        QTest::mouseClick(f->Command1, Qt::LeftButton);
        QCOMPARE(main.Text3(15)->Text(), QString());
    }

    // ---- Customer form ------------------------------------------------------------------------

    void customerFormEnterReturns() {
        int returned = 0;
        {
            // Tab reaches "取消" (and shows it); Enter on the focused "取消" is that button's.
            Form7& f = Use<Form7>();
            f.Returned = [&] { ++returned; };
            f.Show();
            QVERIFY(QTest::qWaitForWindowActive(&f));
            f.Text1->setFocus();
            QTest::keyClicks(f.Text1, "ACME");
            QVERIFY(TabReaches(f.Command1, 5));
            QTest::keyClick(f.Command1, Qt::Key_Enter);
            QCOMPARE(returned, 0);
            QVERIFY(!f.isVisible());
            f.Unload();
            FlushUnloaded();
        }
        // Enter in a box is "返回".
        Form7& f = Use<Form7>();
        f.Returned = [&] { ++returned; };
        f.Show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.Text1->setFocus();
        QTest::keyClicks(f.Text1, "ACME");
        QTest::keyClick(f.Text1, Qt::Key_Return);
        QCOMPARE(returned, 1);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.Text1->Text(), QString("ACME"));
    }

    // ---- Selection window ---------------------------------------------------------------------

    void selectionBoxesRefuseAsTheCommandLine_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("leaving water letters") << "tw2"
                                               << "abc" << U("冷水终温不是有效数值");
        QTest::newRow("leaving water comma") << "tw2"
                                             << "12,5" << U("冷水终温不是有效数值");
        QTest::newRow("leaving water 1e30") << "tw2"
                                            << "1e30" << U("冷水终温超出范围：应在-50至100℃之间");
        QTest::newRow("leaving water empty") << "tw2"
                                             << "" << U("冷水终温不能为空");
        QTest::newRow("face velocity from 1e30") << "vyMin"
                                                 << "1e30" << U("迎面风速下限超出范围：应在0至10m/s之间");
        QTest::newRow("face velocity from comma") << "vyMin"
                                                  << "1,5" << U("迎面风速下限不是有效数值");
        QTest::newRow("face velocity to -5") << "vyMax"
                                             << "-5" << U("迎面风速上限超出范围：应大于0且不大于10m/s");
        QTest::newRow("face velocity from above to") << "vyMin"
                                                     << "3" << U("迎面风速下限高于上限");
        QTest::newRow("air drop -5") << "airDrop"
                                     << "-5" << U("空气阻力上限超出范围：应大于0Pa");
        QTest::newRow("safety -5") << "margin"
                                   << "-5" << U("安全系数超出范围：应大于0且不大于10");
        QTest::newRow("safety 1e30") << "margin"
                                     << "1e30" << U("安全系数超出范围：应大于0且不大于10");
        QTest::newRow("safety empty") << "margin"
                                      << "" << U("安全系数不能为空");
        QTest::newRow("quantity 2.5") << "qty"
                                      << "2.5" << U("最多台数应为1至6的整数");
        QTest::newRow("pressure -5") << "patm"
                                     << "-5" << U("大气压力必须大于零");
        QTest::newRow("pressure letters") << "patm"
                                          << "abc" << U("大气压力不是有效数值");
    }
    void selectionBoxesRefuseAsTheCommandLine() {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        Form1& main = Main();
        QTest::mouseClick(main.Command14, Qt::LeftButton);
        SelectWindow* w = Loaded<SelectWindow>();
        QVERIFY(w && QTest::qWaitForWindowActive(w));
        const std::map<QString, QWidget*> boxes = {
            {"tw2", w->Text3(0)},    {"vyMin", w->Text4(0)}, {"vyMax", w->Text4(1)}, {"airDrop", w->Text4(4)},
            {"margin", w->Text4(6)}, {"qty", w->Text4(9)},   {"patm", w->Text1},
        };
        QWidget* target = boxes.at(box);
        Type(target, typed);
        w->Command3->setFocus();
        QVERIFY(!w->Command1_Click());
        QVERIFY(!w->Running());
        QCOMPARE(messages, QStringList{message});
        QVERIFY(HasFocus(target));
    }

    // A duty the main window's check refuses is told in the main window's words, not the command
    // line's ("--t1 is not a number").
    void selectionTellsARefusedDutyInChinese() {
        Form1& main = Main();
        Type(main.Text1(0), "abc");
        QTest::mouseClick(main.Command14, Qt::LeftButton);
        SelectWindow* w = Loaded<SelectWindow>();
        QVERIFY(w);
        QVERIFY(!w->Command1_Click() || QTest::qWaitFor([w] { return !w->Running(); }, 60000));
        QCOMPARE(messages, QStringList{U("工况（取自主窗口）：t1不是有效数值")});
        // The duty line names the fluid and the pressure.
        QVERIFY2(w->Label1->text().contains(U("介质 水")), qPrintable(w->Label1->text()));
        QVERIFY2(w->Label1->text().contains(U("大气压力 101325 Pa")), qPrintable(w->Label1->text()));
    }

    // Small enough for a 1024 × 768 screen, with every input, "依据" and "关闭" inside.
    void selectionWindowMinimumShowsItsInputs() {
        Form1& main = Main();
        QTest::mouseClick(main.Command14, Qt::LeftButton);
        SelectWindow* w = Loaded<SelectWindow>();
        QVERIFY(w);
        const QSize least = w->minimumSize();
        QVERIFY(least.width() <= 1024 - 16 && least.height() <= 768 - 40);
        w->resize(600, 400);
        QCOMPARE(w->size(), least);
        QCoreApplication::processEvents();
        for (QWidget* c : std::initializer_list<QWidget*>{w->Command3, w->Combo2, w->Text4(9), w->Text5(1)})
            QVERIFY(w->rect().contains(c->mapTo(w, c->rect().bottomRight())));
        QVERIFY(w->Table->geometry().bottom() <= w->height());
    }

    // Tab leaves the table instead of walking its cells; Enter on a row loads it as a
    // double-click does; the sort arrow leaves each caption room.
    void selectionTableTabAndEnter() {
        Form1& main = Main();
        // An office duty that the family meets: 10 000 m³/h from 27 / 19.5 °C to 14 / 13.5 °C, 7 °C
        // water, in a casing wide enough for any coil.
        DesignCase office = main.CurrentCase();
        office.panels.state1[0] = "27", office.panels.state1[1] = "19.5";
        office.panels.state2[0] = "14", office.panels.state2[1] = "13.5";
        office.panels.known1 = {true, true, false, false, false, false};
        office.panels.known2 = {true, true, false, false, false, false};
        office.panels.airflow = "10000";
        office.casing = {"20000", "2000", "50"};
        main.ApplyCase(office);
        QTest::mouseClick(main.Command14, Qt::LeftButton);
        SelectWindow* w = Loaded<SelectWindow>();
        QVERIFY(w && QTest::qWaitForWindowActive(w));
        for (int k = 0; k < 8; ++k)
            w->Check2(k)->SetValue(k == 3 ? 1 : 0); // 2.6 mm fins only
        for (int k = 0; k < 4; ++k)
            w->Check3(k)->SetValue(k == 1 ? 1 : 0); // 1.0倍水通路 only
        w->Combo2->setCurrentIndex(1);              // the method's basis, quick
        QVERIFY(w->Command1_Click());
        QVERIFY(QTest::qWaitFor([w] { return !w->Running(); }, 60000));
        QTableWidget* t = w->Table;
        QVERIFY2(t->rowCount() > 1, qPrintable(w->Label2->text()));
        t->setFocus();
        t->setCurrentCell(0, 0);
        QTest::keyClick(t, Qt::Key_Tab);
        QVERIFY(!t->hasFocus());
        QCOMPARE(t->currentColumn(), 0);

        const QFontMetrics fm(t->horizontalHeader()->font());
        const int mark = t->horizontalHeader()->style()->pixelMetric(QStyle::PM_HeaderMarkSize);
        QVERIFY(t->columnWidth(9) >= fm.horizontalAdvance(U("冷量kW")) + mark);

        const QString rows = t->item(1, 0)->text(), face = t->item(1, 4)->text();
        t->setFocus();
        t->setCurrentCell(1, 0);
        QTest::keyClick(t, Qt::Key_Return);
        QCOMPARE(main.Results(), Form1::ResultsState::Current);
        QCOMPARE(main.Text3(3)->Text(), rows);
        QCOMPARE(main.Text3(0)->Text() + U("×") + main.Text3(1)->Text(), face);
        QCOMPARE(main.Text3(15)->Text(), QString()); // the spare box keeps its (empty) text
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("; ")));
    }

    // ---- Chart window -------------------------------------------------------------------------

    // The chart window opens within the screen's free area, however small the screen.
    void chartWindowFitsTheScreen() {
        Form1& main = Main();
        QTest::mouseClick(main.Command9, Qt::LeftButton);
        ChartWindow* c = Loaded<ChartWindow>();
        QVERIFY(c);
        const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(c->x() >= avail.left() && c->y() >= avail.top(),
                 qPrintable(QString("at %1, %2").arg(c->x()).arg(c->y())));
        QVERIFY2(c->width() <= std::max(avail.width(), c->minimumWidth()),
                 qPrintable(QString("%1 px on %2 px").arg(c->width()).arg(avail.width())));
        QVERIFY(c->height() <= std::max(avail.height(), c->minimumHeight()));
    }
};

QTEST_MAIN(TestInputsKeyboard)
#include "tst_inputs_keyboard.moc"
