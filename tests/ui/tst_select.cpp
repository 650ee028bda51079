// The selection window "选型": opened by the main window's button, it takes the duty from the main
// window, lists what the selection engine offers, sorts by a column, loads a double-clicked coil
// into the main window and the coil settings window and checks it; the altitude gives the
// pressure; a duty that nothing meets says why; a run can be cancelled.
#include <QtTest>

#include <QHeaderView>
#include <QTableWidget>

#include "dialogs/Form3.h"
#include "main/Form1.h"
#include "numbers/NumText.h"
#include "select/SelectWindow.h"

#include "../core/Duties.h"

using namespace quelvane;
using namespace quelvane::ui;

class TestSelect : public QObject {
    Q_OBJECT

    QStringList messages;

    Form1& Main() {
        Form1& f = Use<Form1>();
        f.Show();
        if (!QTest::qWaitForWindowActive(&f)) qWarning("main window not active");
        return f;
    }

    // The office duty in the main window: 10 000 m³/h from 27 / 19.5 °C to 14 / 13.5 °C, 7 °C water.
    static DesignCase OfficeCase(Form1& f, const std::string& airflow) {
        DesignCase c = f.CurrentCase();
        c.panels.state1[0] = "27", c.panels.state1[1] = "19.5";
        c.panels.state2[0] = "14", c.panels.state2[1] = "13.5";
        c.panels.known1 = {true, true, false, false, false, false};
        c.panels.known2 = {true, true, false, false, false, false};
        c.panels.airflow = airflow;
        c.panels.tw1 = "7";
        return c;
    }

    static SelectionInput OfficeInput(const std::string& airflow) {
        return fixtures::OfficeDuty({WaterSide::LeavingTemperature, 12}, airflow);
    }

    SelectWindow* Open(Form1& f) {
        QTest::mouseClick(f.Command14, Qt::LeftButton);
        return Loaded<SelectWindow>();
    }

    static bool RunAndWait(SelectWindow* w) {
        QTest::mouseClick(w->Command1, Qt::LeftButton);
        return QTest::qWaitFor([w] { return !w->Running(); }, 60000);
    }

    static QString Cell(QTableWidget* t, int row, int column) { return t->item(row, column)->text(); }

  private slots:
    void initTestCase() {
        SetEndProgramHandler([] {});
    }

    void init() {
        messages.clear();
        SetMsgBoxHandler([this](const QString& prompt, const QString&) { messages << prompt; });
    }

    void cleanup() {
        if (SelectWindow* w = Loaded<SelectWindow>()) w->Unload();
    }

    // The button sits in the coil panel right of "表冷器详细参数修改..." without covering it.
    void buttonBesideTheCoilSettingsCommand() {
        Form1& f = Main();
        QCOMPARE(f.Command14->text(), QString::fromUtf8("选型"));
        QCOMPARE(f.Command14->parentWidget(), f.Command3->parentWidget());
        QVERIFY(!f.Command14->geometry().intersects(f.Command3->geometry()));
        QVERIFY(f.Command14->parentWidget()->rect().contains(f.Command14->geometry()));
    }

    void offersWhatTheEngineOffersAndLoadsACoil() {
        Form1& f = Main();
        f.ApplyCase(OfficeCase(f, "10000"));
        SelectWindow* w = Open(f);
        QVERIFY(w && w->isVisible());
        QVERIFY(RunAndWait(w));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("; ")));

        const SelectionResult expected = RunSelection(OfficeInput("10000"));
        QVERIFY(!expected.offered.empty());
        QTableWidget* t = w->Table;
        QCOMPARE(t->rowCount(), static_cast<int>(expected.offered.size()));
        // The first row is the engine's first coil.
        const RatedCoil& best = expected.offered[0];
        QCOMPARE(Cell(t, 0, 3), QString::fromStdString(std::to_string(best.coil.width) + "×" +
                                                       std::to_string(best.coil.height)));
        QCOMPARE(Cell(t, 0, 6), QString::fromStdString(best.vw));
        QCOMPARE(Cell(t, 0, 9), QString::fromStdString(best.safety));
        QCOMPARE(Cell(t, 0, 11), QString::fromStdString(best.airDrop));
        QVERIFY(w->Label2->text().contains(QString::number(expected.offered.size())));

        // Sorting by the air drop: ascending, then descending on a second click.
        QHeaderView* h = t->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(11) + h->sectionSize(11) / 2, h->height() / 2));
        const int last = t->rowCount() - 1;
        QVERIFY(NumVal(Cell(t, 0, 11).toStdString()) <= NumVal(Cell(t, last, 11).toStdString()));
        QVERIFY(NumVal(Cell(t, 0, 11).toStdString()) < NumVal(Cell(t, last, 11).toStdString()));
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(11) + h->sectionSize(11) / 2, h->height() / 2));
        QVERIFY(NumVal(Cell(t, 0, 11).toStdString()) > NumVal(Cell(t, last, 11).toStdString()));

        // Double-click the top row: that coil in the main window and the coil settings, checked.
        const QString width = Cell(t, 0, 3).section(QString::fromUtf8("×"), 0, 0);
        const QString height = Cell(t, 0, 3).section(QString::fromUtf8("×"), 1, 1);
        const QString qty = Cell(t, 0, 4), vw = Cell(t, 0, 6), safety = Cell(t, 0, 9), tw2 = Cell(t, 0, 8);
        const QString rows = Cell(t, 0, 0), fp = Cell(t, 0, 1);
        const QRect r = t->visualItemRect(t->item(0, 0));
        // A double-click as the mouse gives it: the first press selects, the second opens.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(f.Text3(0)->Text(), width);
        QCOMPARE(f.Text3(1)->Text(), height);
        QCOMPARE(f.Text3(2)->Text(), qty);
        QCOMPARE(f.Text3(3)->Text(), rows);
        QCOMPARE(f.Text3(4)->Text(), fp);
        QCOMPARE(f.Combo5->Text(), vw);
        QCOMPARE(f.Results(), Form1::ResultsState::Current);
        QCOMPARE(f.Text4(5)->Text(), safety);
        QCOMPARE(f.Text5(1)->Text(), tw2);
        QVERIFY(NumVal(safety.toStdString()) >= 1.0);
        Form3* settings = Loaded<Form3>();
        QVERIFY(settings);
        QCOMPARE(settings->Combo1(0)->Text(), width);
        QCOMPARE(settings->Combo1(1)->Text(), height);
        QCOMPARE(settings->Text1(7)->Text(), rows);
        QCOMPARE(settings->Text1(5)->Text(), fp);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("; ")));
    }

    void altitudeGivesThePressure() {
        Form1& f = Main();
        SelectWindow* w = Open(f);
        QTest::keyClicks(w->Text2, "1890");
        // 101325 · (1 − 2.25577e-5 · 1890)^5.2559 = 80586.9 Pa.
        QCOMPARE(w->Text1->Text(), QString("80587"));
        QVERIFY(!w->Text1->isEnabled());
        w->Text2->SetText(QString());
        QVERIFY(w->Text1->isEnabled());
    }

    void nothingFitsSaysWhy() {
        Form1& f = Main();
        f.ApplyCase(OfficeCase(f, "300000"));
        SelectWindow* w = Open(f);
        QVERIFY(RunAndWait(w));
        QCOMPARE(w->Table->rowCount(), 0);
        QVERIFY2(w->Label2->text().contains(QString::fromUtf8("没有符合要求的表冷器")),
                 qPrintable(w->Label2->text()));
        // The largest face 3200 × 1672 × 6 = 32.1024 m² gives 300000 / 3600 / 32.1024 = 2.6 m/s.
        QVERIFY2(w->Label2->text().contains(QString::fromUtf8("为2.6m/s")), qPrintable(w->Label2->text()));
    }

    // The window's inputs outlive its closing and travel in a design case: typed, closed, opened
    // again, saved as a case, reset by another case, and back from the saved one.
    void inputsKeptAndSavedInCases() {
        Form1& f = Main();
        SelectWindow* w = Open(f);
        QTest::keyClicks(w->Text2, "1890");
        QTest::mouseClick(w->Option1(2), Qt::LeftButton);
        w->Text3(2)->SetText("18");
        w->Text4(9)->SetText("2");
        QTest::mouseClick(w->Check1(0), Qt::LeftButton);
        w->Combo1->setCurrentIndex(3);
        const SelectionTexts typed = w->Texts();
        QCOMPARE(typed.waterSide, 2);
        QVERIFY(!typed.rows[0]);
        w->Unload();

        w = Open(f);
        QCOMPARE(w->Text2->Text(), QString("1890"));
        QCOMPARE(w->Text1->Text(), QString("80587"));
        QVERIFY(w->Option1(2)->Value());
        QCOMPARE(w->Text3(2)->Text(), QString("18"));
        QCOMPARE(w->Text4(9)->Text(), QString("2"));
        QCOMPARE(w->Check1(0)->Value(), 0);
        QCOMPARE(w->Combo1->ListIndex(), 3);

        const std::string saved = WriteCase(f.CurrentCase());
        f.ApplyCase(DesignCase{});
        QCOMPARE(w->Text2->Text(), QString());
        QCOMPARE(w->Text1->Text(), QString("101325")); // the main window's pressure again
        QVERIFY(w->Option1(0)->Value());
        QCOMPARE(w->Check1(0)->Value(), 1);
        DesignCase back;
        CaseProblem problem;
        QVERIFY2(ReadCase(saved, &back, &problem), problem.en.c_str());
        f.ApplyCase(back);
        const SelectionTexts again = w->Texts();
        QCOMPARE(again.altitude, typed.altitude);
        QCOMPARE(again.waterSide, typed.waterSide);
        QVERIFY(again.water == typed.water);
        QVERIFY(again.limits == typed.limits);
        QVERIFY(again.rows == typed.rows);
        QCOMPARE(again.rank, 3);
        f.ApplyCase(DesignCase{}); // the tests after this one start from the defaults
    }

    void cancelStopsTheRun() {
        Form1& f = Main();
        f.ApplyCase(OfficeCase(f, "10000"));
        SelectWindow* w = Open(f);
        QVERIFY(w->Command1_Click());
        w->Command2_Click();
        QVERIFY(QTest::qWaitFor([w] { return !w->Running(); }, 60000));
        QVERIFY(w->LastResult() && w->LastResult()->cancelled);
        QCOMPARE(w->Table->rowCount(), 0);
        QVERIFY(w->Command1->isEnabled());
    }
};

QTEST_MAIN(TestSelect)
#include "tst_select.moc"
