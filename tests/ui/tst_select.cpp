// The selection window "选型": opened by the main window's button, it takes the duty from the main
// window, lists what the selection engine offers, sorts by a column, loads a double-clicked coil
// into the main window and the coil settings window and checks it; the altitude gives the
// pressure; a duty that nothing meets says why; a run can be cancelled.
#include <algorithm>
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
        // A casing 20 000 × 2 000 mm with 50 mm panels: 19 900 × 1 900 mm inside, room for six of
        // the family's largest coils side by side.
        c.casing = {"20000", "2000", "50"};
        return c;
    }

    // What the window asks of the engine for that case: the casing from the main window's boxes.
    static SelectionInput OfficeInput(const std::string& airflow) {
        SelectionInput in = fixtures::OfficeDuty({WaterSide::LeavingTemperature, 12}, airflow);
        in.limits.casingWidth = 19900, in.limits.casingHeight = 1900;
        return in;
    }

    // Table columns.
    enum Col {
        Rows,
        Fp,
        Circuits,
        Od,
        Face,
        Qty,
        Vy,
        Vw,
        Flow,
        Qp,
        T2p,
        D2p,
        Tw2p,
        AirDrop,
        WaterDrop,
        Surface,
        Safety,
        Pipe,
        PipeBySpeed,
        Findings
    };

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
        // 1 .. 8 rows, which the main window's method checks too (10 and 12 rows it rates
        // physically only).
        w->Check1(6)->SetValue(0), w->Check1(7)->SetValue(0);
        QVERIFY(RunAndWait(w));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("; ")));

        SelectionInput input = OfficeInput("10000");
        input.limits.rows = {0, 1, 2, 3, 4, 5};
        const SelectionResult expected = RunSelection(input);
        QVERIFY(!expected.offered.empty());
        QTableWidget* t = w->Table;
        QCOMPARE(t->rowCount(), static_cast<int>(expected.offered.size()));
        // The first row is the engine's first coil.
        const RatedCoil& best = expected.offered[0];
        QCOMPARE(Cell(t, 0, Face),
                 QString::fromStdString(std::to_string(best.coil.width) + "×" + DblStr(best.coil.height)));
        QCOMPARE(Cell(t, 0, Vw), QString::fromStdString(best.vw));
        QCOMPARE(Cell(t, 0, Safety), QString::fromStdString(best.safety));
        // Each coil's own physical figures, not the duty's.
        QCOMPARE(Cell(t, 0, AirDrop), QString::fromStdString(RoundStr(best.pAirDrop, 0)));
        QCOMPARE(Cell(t, 0, Qp), QString::fromStdString(RoundStr(best.pCapacity, 1)));
        QCOMPARE(Cell(t, 0, Surface), QString::fromStdString(RoundStr(best.surface, 1)));
        // Findings in the main window's words; in the tooltip one a line with their codes.
        const auto withFindings = std::find_if(expected.offered.begin(), expected.offered.end(),
                                               [](const RatedCoil& c) { return !c.findings.empty(); });
        QVERIFY(withFindings != expected.offered.end());
        const int findingsRow = static_cast<int>(withFindings - expected.offered.begin());
        QVERIFY(
            Cell(t, findingsRow, Findings).startsWith(QString::fromStdString(withFindings->findingsZh[0])));
        const QString tip = t->item(findingsRow, Findings)->toolTip();
        QVERIFY(tip.startsWith(QString::fromStdString(withFindings->findingsZh[0]) + "\n"));
        QVERIFY(tip.contains(QString::fromStdString(withFindings->findings[0])));
        QVERIFY(t->columnWidth(Findings) <= 420);
        QVERIFY(w->Label2->text().contains(QString::number(expected.offered.size())));
        QSet<QString> capacities;
        for (int row = 0; row < t->rowCount(); ++row)
            capacities.insert(Cell(t, row, Qp));
        QVERIFY(capacities.size() > 1);

        // Sorting by the air drop: ascending, then descending on a second click; the columns keep
        // their widths.
        QHeaderView* h = t->horizontalHeader();
        QList<int> widths;
        for (int c = 0; c < t->columnCount(); ++c)
            widths << h->sectionSize(c);
        QTest::mouseClick(
            h->viewport(), Qt::LeftButton, {},
            QPoint(h->sectionViewportPosition(AirDrop) + h->sectionSize(AirDrop) / 2, h->height() / 2));
        const int last = t->rowCount() - 1;
        QVERIFY(NumVal(Cell(t, 0, AirDrop).toStdString()) < NumVal(Cell(t, last, AirDrop).toStdString()));
        QTest::mouseClick(
            h->viewport(), Qt::LeftButton, {},
            QPoint(h->sectionViewportPosition(AirDrop) + h->sectionSize(AirDrop) / 2, h->height() / 2));
        QVERIFY(NumVal(Cell(t, 0, AirDrop).toStdString()) > NumVal(Cell(t, last, AirDrop).toStdString()));
        for (int c = 0; c < t->columnCount() - 1; ++c)
            QCOMPARE(h->sectionSize(c), widths[c]);

        // Double-click the top row: that coil in the main window and the coil settings, checked.
        const QString width = Cell(t, 0, Face).section(QString::fromUtf8("×"), 0, 0);
        const QString height = Cell(t, 0, Face).section(QString::fromUtf8("×"), 1, 1);
        const QString qty = Cell(t, 0, Qty), vw = Cell(t, 0, Vw), safety = Cell(t, 0, Safety);
        const QString rows = Cell(t, 0, Rows), fp = Cell(t, 0, Fp);
        // The method's leaving water of that coil, as the row's coil carries it.
        const int index = t->item(0, 0)->data(Qt::UserRole + 1).toInt();
        const QString tw2 = QString::fromStdString(expected.offered[index].tw2);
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
        w->Text4(9)->SetText("6"); // the family's whole quantity range (two coils by default)
        QVERIFY(RunAndWait(w));
        QCOMPARE(w->Table->rowCount(), 0);
        QVERIFY2(w->Label2->text().contains(QString::fromUtf8("没有符合要求的表冷器")),
                 qPrintable(w->Label2->text()));
        // The largest face 3200 × 1672 × 6 = 32.1024 m² gives 300000 / 3600 / 32.1024 = 2.6 m/s.
        QVERIFY2(w->Label2->toolTip().contains(QString::fromUtf8("为2.6m/s")),
                 qPrintable(w->Label2->toolTip()));
    }

    // The design duty's leaving humidity is out of reach: every coil misses, for reasons longer
    // than the status line's five lines. The line shows what fits, cut where it says so, and its
    // tooltip the whole text.
    void longReasonsFitTheStatusLine() {
        Form1& f = Main();
        f.ApplyCase(DesignCase{});
        SelectWindow* w = Open(f);
        w->Check1(6)->SetValue(0), w->Check1(7)->SetValue(0); // 10 and 12 rows would reach it
        QVERIFY(RunAndWait(w));
        QCOMPARE(w->Table->rowCount(), 0);
        const QString shown = w->Label2->text(), whole = w->Label2->toolTip();
        const QString more = QString::fromUtf8("…（全文见鼠标提示）");
        QVERIFY2(shown.endsWith(more), qPrintable(shown));
        QVERIFY(whole.startsWith(shown.chopped(more.size())));
        QVERIFY(whole.size() > shown.size());
        const QRect box = w->Label2->contentsRect();
        QVERIFY(w->Label2->fontMetrics()
                    .boundingRect(QRect(0, 0, box.width(), 1 << 20), Qt::TextWordWrap, shown)
                    .height() <= box.height());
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
        // The family's filters, a casing wider than the air-flow panel's and the method's basis.
        const auto panel = SelectWindow::CasingFromAirflow(); // total less two panels
        QVERIFY(panel);
        QCOMPARE(w->Text5(0)->Text(), QString::fromStdString((*panel)[0]));
        QVERIFY(!w->Texts().casing); // as the panel gives it: not kept
        QTest::mouseClick(w->Check2(7), Qt::LeftButton);
        QTest::mouseClick(w->Check3(0), Qt::LeftButton);
        QTest::mouseClick(w->Check4(1), Qt::LeftButton);
        w->Text5(0)->SetText("2000");
        w->Combo2->setCurrentIndex(1);
        const SelectionTexts typed = w->Texts();
        QCOMPARE(typed.waterSide, 2);
        QVERIFY(!typed.rows[0]);
        QVERIFY(!typed.finPitches[7] && !typed.circuits[0] && typed.tubes[1]);
        QVERIFY(typed.casing && (*typed.casing == std::array<std::string, 2>{"2000", (*panel)[1]}));
        QCOMPARE(typed.basis, 1);
        w->Unload();

        w = Open(f);
        QCOMPARE(w->Text2->Text(), QString("1890"));
        QCOMPARE(w->Text1->Text(), QString("80587"));
        QVERIFY(w->Option1(2)->Value());
        QCOMPARE(w->Text3(2)->Text(), QString("18"));
        QCOMPARE(w->Text4(9)->Text(), QString("2"));
        QCOMPARE(w->Check1(0)->Value(), 0);
        QCOMPARE(w->Combo1->ListIndex(), 3);
        QCOMPARE(w->Check2(7)->Value(), 0);
        QCOMPARE(w->Text5(0)->Text(), QString("2000"));
        QCOMPARE(w->Combo2->ListIndex(), 1);

        const std::string saved = WriteCase(f.CurrentCase());
        f.ApplyCase(DesignCase{});
        QCOMPARE(w->Text2->Text(), QString());
        QCOMPARE(w->Text1->Text(), QString("101325")); // the main window's pressure again
        QVERIFY(w->Option1(0)->Value());
        QCOMPARE(w->Check1(0)->Value(), 1);
        QCOMPARE(w->Check4(1)->Value(), 0);
        QCOMPARE(w->Text5(0)->Text(), QString("1070")); // the default casing: 1150 − 2 × 40
        QCOMPARE(w->Combo2->ListIndex(), 0);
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
        QVERIFY(again.finPitches == typed.finPitches && again.circuits == typed.circuits);
        QVERIFY(again.tubes == typed.tubes && again.casing == typed.casing);
        QCOMPARE(again.basis, 1);
        f.ApplyCase(DesignCase{}); // the tests after this one start from the defaults
    }

    // The table was made for t2 14 °C; the main window's t2 is changed to 13 °C afterwards. A
    // double-click loads the coil with the table's duty, and the main window's check agrees with the
    // row.
    void doubleClickLoadsTheTablesDuty() {
        Form1& f = Main();
        f.ApplyCase(OfficeCase(f, "10000"));
        SelectWindow* w = Open(f);
        w->Combo2->setCurrentIndex(1); // the method's basis: its safety factor is the check's figure
        QVERIFY(RunAndWait(w));
        QTableWidget* t = w->Table;
        QVERIFY(t->rowCount() > 0);
        DesignCase changed = OfficeCase(f, "8000");
        changed.panels.state2[0] = "13";
        f.ApplyCase(changed);
        const QString safety = Cell(t, 0, Safety), airflow = QString("10000");
        const QRect r = t->visualItemRect(t->item(0, 0));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(f.Results(), Form1::ResultsState::Current);
        QCOMPARE(f.Text2(0)->Text(), QString("14"));
        QCOMPARE(f.Combo1->Text(), airflow);
        QCOMPARE(f.Text4(5)->Text(), safety);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("; ")));
    }

    // The main window in heating mode: the window asks for hot water (its captions say so), judges on
    // the physical basis alone, lists the heat, and a double-click checks the coil in the main
    // window's heating frame with the same heat; back in cooling the captions are the cooling ones.
    void heatingModeSelectsHeatingCoils() {
        Form1& f = Main();
        DesignCase c = OfficeCase(f, "6000");
        c.panels.state1 = {"-5", "", "", "60", "", ""};
        c.panels.known1 = {true, false, false, true, false, false};
        c.panels.state2 = {"20", "", "", "", "", ""};
        c.panels.known2 = {true, false, false, false, false, false};
        c.panels.tw1 = "60";
        c.casing = {"", "", ""};
        f.ApplyCase(c);
        f.SetHeatingMode(true, physics::HeatSource::HotWater, 0.2);
        SelectWindow* w = Open(f);
        QCOMPARE(w->Option1(0)->text(), QString::fromUtf8("热水终温 ℃"));
        QCOMPARE(w->Option1(1)->text(), QString::fromUtf8("水温降 K"));
        QVERIFY(!w->Combo2->isEnabled());
        w->Text3(0)->SetText("50");
        for (int k : {0, 1, 2, 4, 5, 6, 7}) // fin pitches: 2.6 mm alone keeps the run short
            w->Check2(k)->SetValue(0);
        QVERIFY(RunAndWait(w));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("; ")));
        QTableWidget* t = w->Table;
        QVERIFY(t->rowCount() > 0);
        QCOMPARE(t->horizontalHeaderItem(Qp)->text(), QString::fromUtf8("加热量kW"));
        QCOMPARE(t->horizontalHeaderItem(Tw2p)->text(), QString::fromUtf8("热水终温℃"));
        QVERIFY(Cell(t, 0, T2p).toDouble() >= 20.0);
        const QRect r = t->visualItemRect(t->item(0, 0));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(t->viewport(), Qt::LeftButton, {}, r.center());
        QVERIFY(f.Heating());
        // 加热量KW of the heating frame: the heat the row listed (one decimal there).
        QCOMPARE(f.Text8(1)->Text(), QString::number(Cell(t, 0, Qp).toDouble(), 'f', 1));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join("; ")));
        w->Unload();
        f.SetHeatingMode(false, physics::HeatSource::HotWater, 0.2);
        w = Open(f);
        QCOMPARE(w->Option1(0)->text(), QString::fromUtf8("冷水终温 ℃"));
        QVERIFY(w->Combo2->isEnabled());
    }

    // A search while the main window's duty cannot be rated (t1 "abc") is refused in the main
    // window's words, before anything runs; the last table stays, and the status line says it was
    // made for another duty.
    void refusedDutyKeepsTheLastTable() {
        Form1& f = Main();
        f.ApplyCase(OfficeCase(f, "10000"));
        SelectWindow* w = Open(f);
        w->Check1(0)->SetValue(0), w->Check1(1)->SetValue(0), w->Check1(2)->SetValue(0);
        QVERIFY(RunAndWait(w));
        const int rows = w->Table->rowCount();
        QVERIFY(rows > 0);
        const QString first = Cell(w->Table, 0, Face);
        DesignCase bad = OfficeCase(f, "10000");
        bad.panels.state1[0] = "abc";
        f.ApplyCase(bad);
        // The duty line follows the case; the table is that of the last run.
        QVERIFY2(w->Label1->text().contains(QString::fromUtf8("t1 abc")), qPrintable(w->Label1->text()));
        QVERIFY2(w->Label2->text().contains(QString::fromUtf8("表中仍为上次选型")),
                 qPrintable(w->Label2->text()));
        messages.clear();
        QVERIFY(!w->Command1_Click());
        QCOMPARE(messages, QStringList{QString::fromUtf8("工况（取自主窗口）：t1不是有效数值")});
        QCOMPARE(w->Table->rowCount(), rows);
        QCOMPARE(Cell(w->Table, 0, Face), first);
        f.ApplyCase(DesignCase{});
    }

    // The filters narrow the family; the table grows with the window.
    void filtersAndATableThatGrows() {
        Form1& f = Main();
        f.ApplyCase(OfficeCase(f, "10000"));
        SelectWindow* w = Open(f);
        for (int k = 0; k < 8; ++k)
            w->Check2(k)->SetValue(k == 3 ? 1 : 0); // 2.6 mm fins only
        for (int k = 0; k < 4; ++k)
            w->Check3(k)->SetValue(k == 1 ? 1 : 0); // 1.0倍水通路 only
        QVERIFY(RunAndWait(w));
        QTableWidget* t = w->Table;
        QVERIFY(t->rowCount() > 0);
        for (int row = 0; row < t->rowCount(); ++row) {
            QCOMPARE(Cell(t, row, Fp), QString("2.6"));
            QCOMPARE(Cell(t, row, Circuits), QString("1.0"));
        }
        const QSize before = t->size();
        w->resize(w->width() + 300, w->height() + 200);
        QCoreApplication::processEvents();
        QCOMPARE(t->width(), before.width() + 300);
        QCOMPARE(t->height(), before.height() + 200);
        // No fin pitch ticked: refused with a message, nothing started.
        for (int k = 0; k < 8; ++k)
            w->Check2(k)->SetValue(0);
        QVERIFY(!w->Command1_Click());
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0], QString::fromUtf8("请至少选择一种片距"));
        f.ApplyCase(DesignCase{});
    }

    // Every search takes the main window's duty and pressure unless the window's own box was typed
    // since: an altitude typed here serves its search; a new duty at sea level in the main window
    // brings the main window's pressure back (the altitude cleared), and the status line says where
    // a pressure or casing not the main window's came from. Each search fills the main window's
    // requirements from the limit boxes.
    void pressureFollowsTheMainWindow() {
        Form1& f = Main();
        f.ApplyCase(OfficeCase(f, "10000"));
        SelectWindow* w = Open(f);
        for (int k = 0; k < 8; ++k)
            w->Check2(k)->SetValue(k == 3 ? 1 : 0);
        QTest::keyClicks(w->Text2, "1890");
        w->Text4(4)->SetText("150");
        w->Text4(6)->SetText("1.1");
        QVERIFY(RunAndWait(w));
        QVERIFY(w->LastResult());
        QCOMPARE(w->LastResult()->duty.patm, std::string("80587")); // 1890 m, standard atmosphere
        QVERIFY2(w->Label2->text().contains(QString::fromUtf8("海拔1890m")), qPrintable(w->Label2->text()));
        QCOMPARE(f.Requirements.airDropMax, std::string("150"));
        QCOMPARE(f.Requirements.capacityMargin, std::string("10")); // safety factor 1.1: 10 %
        QCOMPARE(f.Requirements.casingWidth, std::string("19900"));
        // The same duty searched again keeps the typed altitude.
        QVERIFY(RunAndWait(w));
        QCOMPARE(w->LastResult()->duty.patm, std::string("80587"));
        // A new duty at sea level in the main window.
        DesignCase next = OfficeCase(f, "10000");
        next.panels.state1[0] = "28";
        next.panels.patm = "101325";
        next.casing = {"3000", "2000", "50"};
        f.ApplyCase(next); // its selection texts still name 1890 m, put in by the case, not typed
        QCOMPARE(w->Text2->Text(), QString("1890"));
        QVERIFY(RunAndWait(w));
        QCOMPARE(w->LastResult()->duty.patm, std::string("101325"));
        QCOMPARE(w->Text2->Text(), QString());
        QCOMPARE(w->Text1->Text(), QString("101325"));
        QVERIFY2(!w->Label2->text().contains(QString::fromUtf8("取自本窗口")), qPrintable(w->Label2->text()));
        // The casing follows the air-flow panel (3000 − 2 × 50 by 2000 − 2 × 50) until typed.
        QCOMPARE(w->Text5(0)->Text(), QString("2900"));
        w->Text5(0)->SetText("29000"); // typed here
        QVERIFY(RunAndWait(w));
        QVERIFY2(w->Label2->text().contains(QString::fromUtf8("箱体内宽×内高29000×1900mm取自本窗口")),
                 qPrintable(w->Label2->text()));
        // A cleared altitude goes back to the main window's pressure.
        QTest::keyClicks(w->Text2, "500");
        QVERIFY(w->Text1->Text() != QString("101325"));
        w->Text2->SetText(QString());
        QCOMPARE(w->Text1->Text(), QString("101325"));
        f.ApplyCase(DesignCase{});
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
