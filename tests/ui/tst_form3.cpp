// The coil settings window: recompute, list refill, height snap, option groups, the hand-over to
// the main window's coil panel, and the window's lifetime.
#include <QtTest>

#include "DesignVars.h"
#include "numbers/NumText.h"
#include "dialogs/Form3.h"
#include "main/Form1.h"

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

QStringList MainCoilPanel() {
    QStringList l;
    for (int n = 0; n < 16; ++n)
        l << Use<Form1>().Text3(n)->Text();
    return l;
}

// The main window's coil panel as it starts.
const QStringList kMainDesignPanel{"1000", "760", "1", "8",     "2.6",  "0.15", "",      "",
                                   "",     "1.0", "",  "15.88", "0.45", "38",   "32.91", ""};

} // namespace

class TestForm3 : public QObject {
    Q_OBJECT

  private:
    QStringList messages;

    // The window shown and active, as "表冷器详细参数修改..." leaves it.
    Form3& Open() {
        Form3& f = Use<Form3>();
        f.Show();
        if (!QTest::qWaitForWindowActive(&f)) qWarning("coil settings window not active");
        return f;
    }

    // Types into a list that has the focus, replacing its text.
    static void TypeInto(ComboBox* c, const QString& text) {
        if (QApplication::focusWidget() != c) c->SetFocus();
        c->lineEdit()->selectAll();
        QTest::keyClicks(c, text);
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

    void opensWithDesignTextsAndRecomputesNothing() {
        Form3& f = Open();
        QCOMPARE(f.Caption(), QString("Coil Setting"));
        QCOMPARE(f.width(), 592); // 8970 twips outer, less the tool window's frame
        // The frames and "取消" are shown whole.
        for (QWidget* w : std::initializer_list<QWidget*>{f.Frame4, f.Frame5, f.Frame6, f.Command2})
            QVERIFY(w->geometry().bottom() < f.height());
        QCOMPARE(f.Command2->geometry(), QRect(472, 344, 113, 33));
        QCOMPARE(QApplication::focusWidget(), f.Option1(0));
        QVERIFY(f.Option1(0)->Value() && f.Option2(3)->Value() && f.Option3(1)->Value() &&
                f.Option4(5)->Value());
        QVERIFY(!f.Option1(4)->Enabled());
        QVERIFY(!f.Frame4->isEnabled());
        QCOMPARE(f.Text3(0)->Text(), QString("4104"));
        QCOMPARE(f.Text3(1)->Text(), QString("8208"));
        for (int i : {6, 9, 10, 11, 12, 13})
            QCOMPARE(f.Text1(i)->Text(), QString());
        QCOMPARE(AppDesignVars().PD, 0.0f);
        QCOMPARE(f.Combo1(0)->ListCount(), 0);
        QVERIFY(f.Label3->Caption().startsWith(U("   各家表冷器的结构不同")));
        QVERIFY(f.Label3->Caption().endsWith(U("定制软件。 ")));
    }

    // A list gaining the focus refills all three lists, normalises their texts and recomputes.
    void listGainingFocusRefillsAndRecomputes() {
        Form3& f = Open();
        f.Combo1(0)->SetText("1000.0");
        QCOMPARE(f.Text1(9)->Text(), U("72.4")); // the Change already recomputed
        f.Combo1(1)->SetFocus();
        QCOMPARE(f.Combo1(0)->Text(), QString("1000"));
        QCOMPARE(f.Combo1(1)->Text(), QString("760"));
        QCOMPARE(f.Combo1(2)->Text(), QString("1"));
        const QStringList widths = Entries(f.Combo1(0));
        QCOMPARE(widths.size(), 60);
        QCOMPARE(widths.first(), QString("250"));
        QCOMPARE(widths.at(1), QString("300"));
        QCOMPARE(widths.last(), QString("3200"));
        const QStringList heights = Entries(f.Combo1(1));
        QCOMPARE(heights.size(), 20);
        QCOMPARE(heights.first(), QString("228"));
        QCOMPARE(heights.at(1), QString("304"));
        QCOMPARE(heights.last(), QString("1672"));
        QCOMPARE(Entries(f.Combo1(2)), (QStringList{"1", "2", "3", "4", "5", "6"}));
        // The design values give the design air flows and the geometry.
        QCOMPARE(f.Text3(0)->Text(), QString("4104"));
        QCOMPARE(f.Text3(1)->Text(), QString("8208"));
        QCOMPARE(f.Text1(6)->Text(), QString("3523.1"));
        QCOMPARE(f.Text1(10)->Text(), QString("0.76"));
        QCOMPARE(f.Text1(11)->Text(), QString("2567.357"));
        QCOMPARE(f.Text1(12)->Text(), QString("11.9079"));
        QCOMPARE(f.Text1(13)->Text(), QString("0.5484887"));
        QCOMPARE(AppDesignVars().PD, 38.0f);
        QCOMPARE(SngStr(AppDesignVars().Vy), std::string("2.19"));
        // A second focus does not pile up entries.
        f.Combo1(2)->SetFocus();
        QCOMPARE(f.Combo1(0)->ListCount(), 60);
        QCOMPARE(f.Combo1(1)->ListCount(), 20);
        QVERIFY(messages.isEmpty());
    }

    void typedWidthRecomputesPerKey() {
        Form3& f = Open();
        TypeInto(f.Combo1(0), "1200");
        QCOMPARE(f.Combo1(0)->Text(), QString("1200"));
        QCOMPARE(f.Text3(0)->Text(), QString("4924")); // 4924.8 cut
        QCOMPARE(f.Text3(1)->Text(), QString("9849")); // 9849.6 cut
        QCOMPARE(AppDesignVars().B1, 1200.0f);
        QCOMPARE(f.Text1(10)->Text(), QString("0.912"));
        // The face velocity follows the main window's air flow (6000 m³/h over 0.912 m²).
        QCOMPARE(SngStr(AppDesignVars().Vy), std::string("1.83"));
        QVERIFY(messages.isEmpty());
    }

    // Typing through texts that are not numbers yet keeps the last good results, silently.
    void typingThroughNonNumbersKeepsLastResults() {
        Form3& f = Open();
        TypeInto(f.Combo1(0), "1200");
        for (const char* t : {"", "-", "."}) {
            f.Combo1(0)->lineEdit()->selectAll();
            if (*t)
                QTest::keyClicks(f.Combo1(0), t);
            else
                QTest::keyClick(f.Combo1(0), Qt::Key_Delete);
            QCOMPARE(f.Combo1(0)->Text(), QString(t));
            QCOMPARE(f.Text3(0)->Text(), QString("4924"));
            QCOMPARE(f.Text1(10)->Text(), QString("0.912"));
            QCOMPARE(AppDesignVars().B1, 1200.0f);
        }
        // The panel was stored again before the width failed; height and quantity keep theirs.
        AppDesignVars().OD = 0;
        AppDesignVars().H1 = 1;
        f.Combo1(0)->lineEdit()->selectAll();
        QTest::keyClick(f.Combo1(0), Qt::Key_Delete);
        QCOMPARE(AppDesignVars().OD, 15.88f);
        QCOMPARE(AppDesignVars().H1, 1.0f);
        QVERIFY(messages.isEmpty());
    }

    void heightSnapsOnLeavingTheHeightList_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("snapped");
        QTest::newRow("13.2 pairs") << "1000"
                                    << "988";
        QTest::newRow("15.5 pairs to 16") << "1178"
                                          << "1216";
        QTest::newRow("14.5 pairs to 14") << "1102"
                                          << "1064";
        QTest::newRow("already even") << "760"
                                      << "760";
        QTest::newRow("below one pair") << "10"
                                        << "0";
    }
    void heightSnapsOnLeavingTheHeightList() {
        QFETCH(QString, typed);
        QFETCH(QString, snapped);
        Form3& f = Open();
        TypeInto(f.Combo1(1), typed);
        QCOMPARE(f.Combo1(1)->Text(), typed);
        f.Combo1(2)->SetFocus();
        QCOMPARE(f.Combo1(1)->Text(), snapped);
        // The snapped height is recomputed.
        QCOMPARE(SngStr(AppDesignVars().H1), snapped.toStdString());
        QVERIFY(messages.isEmpty());
    }

    // Leaving the width or quantity list snaps nothing.
    void otherListsDoNotSnap() {
        Form3& f = Open();
        TypeInto(f.Combo1(0), "1001");
        f.Combo1(2)->SetFocus();
        TypeInto(f.Combo1(2), "2");
        f.Combo1(0)->SetFocus();
        QCOMPARE(f.Combo1(0)->Text(), QString("1001"));
        QCOMPARE(f.Combo1(2)->Text(), QString("2"));
        QCOMPARE(f.Combo1(1)->Text(), QString("760"));
    }

    void optionGroups() {
        Form3& f = Open();
        QTest::mouseClick(f.Option3(2), Qt::LeftButton);
        QCOMPARE(f.Text1(8)->Text(), QString("1.5"));
        QCOMPARE(AppDesignVars().Fl, 1.5f);
        QCOMPARE(f.Text1(6)->Text(), QString("5284.6")); // 1.5 × 20 tubes × 176.2 mm²
        QTest::mouseClick(f.Option4(4), Qt::LeftButton);
        QCOMPARE(f.Text1(7)->Text(), QString("6"));
        QCOMPARE(AppDesignVars().Row, 6);
        QCOMPARE(f.Text1(9)->Text(), QString("54.3"));
        QTest::mouseClick(f.Option2(5), Qt::LeftButton);
        QCOMPARE(f.Text1(5)->Text(), QString("3.0"));
        QCOMPARE(AppDesignVars().FP, 3.0f);
        QTest::mouseClick(f.Option1(1), Qt::LeftButton);
        QCOMPARE(f.Text1(14)->Text(), QString("VN"));
        QVERIFY(!f.Frame4->isEnabled());
        QVERIFY(f.Option3(2)->Value() && f.Option4(4)->Value() && f.Option2(5)->Value() &&
                f.Option1(1)->Value());
        QVERIFY(messages.isEmpty());
    }

    void okWritesTheMainCoilPanel() {
        Form3& f = Open();
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(MainCoilPanel(), (QStringList{"1000", "760", "1", "8", "2.6", "0.15", "0.76", "2.19", "72.4",
                                               "1", "3523.1", "15.88", "0.45", "38", "32.91", ""}));
        QVERIFY(!f.isVisible());
        QVERIFY(Loaded<Form3>()); // hidden, not destroyed
        QVERIFY(Use<Form1>().isVisible());
        QVERIFY(messages.isEmpty());
    }

    // The main window's check then works with the coil chosen here.
    void okWithSixRowsAndOneAndAHalfCircuitsFeedsTheMainCheck() {
        Form1& main = Use<Form1>();
        main.Show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTest::mouseClick(main.Command3, Qt::LeftButton);
        QVERIFY(Loaded<Form3>());
        Form3& f = Use<Form3>();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::mouseClick(f.Option4(4), Qt::LeftButton);
        QTest::mouseClick(f.Option3(2), Qt::LeftButton);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(main.Text3(3)->Text(), QString("6"));
        QCOMPARE(main.Text3(9)->Text(), QString("1.5"));
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTest::mouseClick(main.Command4, Qt::LeftButton);
        QCOMPARE(AppDesignVars().Row, 6);
        QCOMPARE(AppDesignVars().Fl, 1.5f);
        QCOMPARE(main.Text3(10)->Text(), QString("5284.6"));
        QVERIFY(!main.Text4(4)->Text().isEmpty()); // cooling capacity of the six-row coil
        QCOMPARE(main.List1->ListCount(), 10);
        QVERIFY(messages.isEmpty());
    }

    // A coil changed here after a check leaves the main window's results out of date: the
    // 8-row safety factor must not pass for the 6-row coil's.
    void okAfterACheckMakesTheResultsOutOfDate() {
        Form1& main = Use<Form1>();
        main.Show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QTest::mouseClick(main.Command4, Qt::LeftButton);
        QCOMPARE(main.Results(), Form1::ResultsState::Current);
        QTest::mouseClick(main.Command3, Qt::LeftButton);
        Form3& f = Use<Form3>();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QTest::mouseClick(f.Option4(4), Qt::LeftButton);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(main.Text3(3)->Text(), QString("6"));
        QCOMPARE(main.Results(), Form1::ResultsState::OutOfDate);
        QCOMPARE(main.Text4(5)->ForeColor(), ui::vbGrayText);
    }

    // "确定" while the height list has the focus: the list loses it to the button before the
    // button's Click, so the main window receives the snapped height.
    void okWhileHeightListHasFocusSnapsFirst() {
        Form3& f = Open();
        TypeInto(f.Combo1(1), "1000");
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(f.Combo1(1)->Text(), QString("988"));
        QCOMPARE(Use<Form1>().Text3(1)->Text(), QString("988"));
        QCOMPARE(Use<Form1>().Text3(6)->Text(), QString("0.988"));
    }

    // "取消" hides the window with the choices it opened with: the main window keeps its texts, and
    // nothing chosen since stays in the window (or so in a design case saved then).
    void cancelHidesAndPutsTheChoicesBack() {
        Form3& f = Open();
        QTest::mouseClick(f.Option4(4), Qt::LeftButton);
        TypeInto(f.Combo1(0), "1200");
        QCOMPARE(f.Text3(0)->Text(), QString("4924"));
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(MainCoilPanel(), kMainDesignPanel);
        QCOMPARE(AppDesignVars().Row, 8);
        QCOMPARE(AppDesignVars().B1, 1000.0f);
        Form3& again = Open();
        QCOMPARE(&again, &f);
        QCOMPARE(again.Combo1(0)->Text(), QString("1000"));
        QVERIFY(again.Option4(5)->Value() && !again.Option4(4)->Value());
        QCOMPARE(again.Text1(7)->Text(), QString("8"));
        QCOMPARE(again.Text3(0)->Text(), QString("4104"));
        QCOMPARE(Use<Form1>().CurrentCase().coilSettings.rows, 5);
    }

    // The close box destroys the window; the next opening creates it with its design texts.
    void closeBoxDestroysTheWindow() {
        QPointer<Form3> f = &Open();
        QTest::mouseClick(f->Option4(4), Qt::LeftButton);
        TypeInto(f->Combo1(0), "1200");
        QVERIFY(f->close());
        QVERIFY(!Loaded<Form3>());
        FlushUnloaded();
        QVERIFY(f.isNull());
        QCOMPARE(MainCoilPanel(), kMainDesignPanel);
        Form3& fresh = Open();
        QCOMPARE(fresh.Combo1(0)->Text(), QString("1000"));
        QVERIFY(fresh.Option4(5)->Value());
        QCOMPARE(fresh.Text1(7)->Text(), QString("8"));
        QCOMPARE(fresh.Text3(0)->Text(), QString("4104"));
        QCOMPARE(fresh.Text1(9)->Text(), QString());
    }

    // The main window's button shows the window again, or brings it to the front; either way the
    // window shows the coil now in the main panel, not the choice it was left with.
    void mainWindowCommandOpensTheWindow() {
        Form1& main = Use<Form1>();
        main.Show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QVERIFY(!Loaded<Form3>());
        QTest::mouseClick(main.Command3, Qt::LeftButton);
        QVERIFY(Loaded<Form3>());
        Form3& f = Use<Form3>();
        QVERIFY(f.isVisible());
        f.Combo1(2)->SetText("3");
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QTest::mouseClick(main.Command3, Qt::LeftButton);
        QCOMPARE(&Use<Form3>(), &f);
        QVERIFY(f.isVisible());
        QCOMPARE(f.Combo1(2)->Text(), QString("1")); // the main panel's quantity
    }

    // Opened from the main window, the window shows the main panel's coil: the option of each
    // group that matches its value, or none with the value in the panel box; "确定" after changing
    // only the water circuits hands back that coil. The air flows follow the shown face: 1600 ×
    // 760 mm at 1.5 m/s is 1.6 × 0.76 × 1.5 × 3600 = 6566.4 m³/h, shown cut as "6566"; at 3.0
    // m/s 13132.8, "13132". The design coil matches what the window shows already: nothing is
    // recomputed, the result boxes stay empty.
    void opensShowingTheMainCoil_data() {
        QTest::addColumn<QStringList>("typed");   // main panel B1, H1, Qty, Row, FP, Fl
        QTest::addColumn<QList<int>>("options");  // selected fin pitch, circuits, rows (-1 none)
        QTest::addColumn<QStringList>("shown");   // FP, Row, Fl boxes; width, height, quantity
        QTest::addColumn<QStringList>("airflow"); // the two air-flow boxes, "" when not recomputed
        QTest::newRow("design coil") << QStringList{"1000", "760", "1", "8", "2.6", "1.0"}
                                     << QList<int>{3, 1, 5}
                                     << QStringList{"2.6", "8", "1", "1000", "760", "1"}
                                     << QStringList{"4104", "8208"};
        QTest::newRow("other options")
            << QStringList{"1600", "760", "1", "4", "2.1", "1.0"} << QList<int>{0, 1, 3}
            << QStringList{"2.1", "4", "1", "1600", "760", "1"} << QStringList{"6566", "13132"};
        QTest::newRow("no option") << QStringList{"1600.0", "760", "1", "5", "2.5", "0.75"}
                                   << QList<int>{-1, -1, -1}
                                   << QStringList{"2.5", "5", "0.75", "1600", "760", "1"}
                                   << QStringList{"6566", "13132"};
    }

    void opensShowingTheMainCoil() {
        QFETCH(QStringList, typed);
        QFETCH(QList<int>, options);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, airflow);
        Form1& main = Use<Form1>();
        main.Show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        const int box[6] = {0, 1, 2, 3, 4, 9};
        for (int i = 0; i < 6; ++i)
            main.Text3(box[i])->SetText(typed[i]);
        QTest::mouseClick(main.Command3, Qt::LeftButton);
        Form3& f = Use<Form3>();
        QVERIFY(f.isVisible());
        const ControlArray<OptionButton>* groups[3] = {&f.Option2, &f.Option3, &f.Option4};
        const int counts[3] = {8, 4, 6};
        for (int g = 0; g < 3; ++g)
            for (int i = 0; i < counts[g]; ++i)
                QCOMPARE((*groups[g])(i)->Value(), i == options[g]);
        QCOMPARE(f.Text1(5)->Text(), shown[0]);
        QCOMPARE(f.Text1(7)->Text(), shown[1]);
        QCOMPARE(f.Text1(8)->Text(), shown[2]);
        for (int k = 0; k < 3; ++k)
            QCOMPARE(f.Combo1(k)->Text(), shown[3 + k]);
        QCOMPARE(f.Text3(0)->Text(), airflow[0]);
        QCOMPARE(f.Text3(1)->Text(), airflow[1]);
        const bool design = typed[0] == "1000";
        QCOMPARE(f.Text1(9)->Text().isEmpty(), design);
        QVERIFY(messages.isEmpty());

        // Only the circuits changed: the rest goes back as shown.
        QTest::mouseClick(f.Option3(2), Qt::LeftButton);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        const QStringList panel = MainCoilPanel();
        QCOMPARE(panel.mid(0, 5), (QStringList{shown[3], shown[4], shown[5], shown[1], shown[0]}));
        QCOMPARE(panel[9], QString("1.5"));
    }

    // Failed conversions outside the lists' Change: a message names the box, nothing is written
    // into the main window, and the window stays usable.
    void optionClickWithBadListTextTellsTheBox() {
        Form3& f = Open();
        f.Combo1(0)->SetText("12a");
        QTest::mouseClick(f.Option4(4), Qt::LeftButton);
        QCOMPARE(f.Text1(7)->Text(), QString("6"));
        QCOMPARE(messages, QStringList{U("提示|换热器宽必须是数值")});
        QCOMPARE(AppDesignVars().Row, 6); // stored before the width failed
        QCOMPARE(f.Text1(9)->Text(), QString());
    }

    void okWithBadTextWritesNothing() {
        Form3& f = Open();
        f.Combo1(2)->SetText("40000");
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(messages, QStringList{U("提示|数量必须在-32768至32767之间")});
        QCOMPARE(MainCoilPanel(), kMainDesignPanel);
        QVERIFY(f.isVisible());
        // Put right, the next "确定" hands the coil over.
        messages.clear();
        f.Combo1(2)->SetText("2");
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QVERIFY(messages.isEmpty());
        QCOMPARE(Use<Form1>().Text3(2)->Text(), QString("2"));
        QCOMPARE(Use<Form1>().Text3(6)->Text(), QString("1.52"));
        QVERIFY(!f.isVisible());
    }

    void focusWithBadListTextRefillsTheOthers() {
        Form3& f = Open();
        f.Combo1(1)->SetText("76O");
        f.Combo1(0)->SetFocus();
        QCOMPARE(messages, QStringList{U("提示|换热器高必须是数值")});
        QCOMPARE(f.Combo1(1)->Text(), QString("76O"));
        QCOMPARE(f.Combo1(1)->ListCount(), 0);
        QCOMPARE(f.Combo1(0)->ListCount(), 60);
        QCOMPARE(f.Combo1(2)->ListCount(), 6);
        QCOMPARE(QApplication::focusWidget(), f.Combo1(0));
    }

    // A message box gives the focus back to the control of its own window, even when the window
    // manager activates the main window meanwhile (simulated here inside the box): typing goes on
    // in the list, and clicking the list again tells nothing again.
    void messageGivesTheFocusBackToItsList() {
        Form3& f = Open();
        f.Combo1(1)->SetText("76O");
        Form1& main = Use<Form1>();
        main.Show();
        Open();
        SetMsgBoxHandler([&](const QString& prompt, const QString& title) {
            messages << title + "|" + prompt;
            main.activateWindow();
            main.Text3(0)->setFocus();
            (void)QTest::qWaitForWindowActive(&main);
        });
        QTest::mouseClick(f.Combo1(0)->lineEdit(), Qt::LeftButton);
        QCOMPARE(messages, QStringList{U("提示|换热器高必须是数值")});
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(QApplication::focusWidget(), f.Combo1(0));
        QTest::mouseClick(f.Combo1(0)->lineEdit(), Qt::LeftButton);
        QCOMPARE(messages.size(), 1);
        f.Combo1(0)->lineEdit()->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), "1200");
        QCOMPARE(f.Combo1(0)->Text(), QString("1200"));
        QCOMPARE(main.Text3(0)->Text(), QString("1000"));
    }

    // A height that is not a number, then "确定": the list loses the focus to the button, and the
    // button's recompute stops on the same text. The user is told once; nothing is handed over and
    // the window stays open for the text to be put right. Leaving the list for a box that reads no
    // list still tells at once.
    void badHeightThenOkTellsOnce() {
        Form3& f = Open();
        TypeInto(f.Combo1(1), "abc");
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(messages, QStringList{U("提示|换热器高必须是数值")});
        QVERIFY(f.isVisible());
        QCOMPARE(MainCoilPanel(), kMainDesignPanel);
        QCOMPARE(f.Combo1(1)->Text(), QString("abc"));
        // Pressed again with the focus already on the button: told again, once.
        messages.clear();
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCOMPARE(messages, QStringList{U("提示|换热器高必须是数值")});
        // Leaving for the velocity box: no other handler reads the height, so the snap tells it.
        TypeInto(f.Combo1(1), "xyz"); // gaining the focus, the list names the bad "abc" once
        messages.clear();
        f.Text2(0)->SetFocus();
        QCOMPARE(messages, QStringList{U("提示|换热器高必须是数值")});
    }

    // The data panel takes no input while its frame is disabled, yet shows its values: the frame's
    // caption, the labels and the boxes' texts are black, not the disabled grey, and a result with
    // seven significant digits fits its box.
    void dataPanelIsReadableAndItsValuesFit() {
        Form3& f = Open();
        QTest::mouseClick(f.Option4(4), Qt::LeftButton); // 6 rows: recomputes the panel
        QVERIFY(!f.Frame4->isEnabled());
        QVERIFY(!f.Text1(13)->isEnabled());
        const QColor black(0, 0, 0);
        QCOMPARE(f.Frame4->palette().color(QPalette::Disabled, QPalette::WindowText), black);
        for (int i = 0; i < 15; ++i) {
            QCOMPARE(f.Label1(i)->palette().color(QPalette::Disabled, QPalette::WindowText), black);
            QCOMPARE(f.Text1(i)->palette().color(QPalette::Disabled, QPalette::Text), black);
        }
        // What is drawn: the darkest pixel of the box showing the net face ratio is black text.
        const QImage box = f.Text1(13)->grab().toImage();
        int darkest = 255;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x)
                darkest = std::min(darkest, qGray(box.pixel(x, y)));
        QVERIFY2(darkest < 64, qPrintable(QString("darkest grey %1").arg(darkest)));
        // The net face ratio of the design coil, 0.5484887 (Part of the geometry tests), and every
        // other panel text fit the room their box gives them.
        QCOMPARE(f.Text1(13)->Text(), QString("0.5484887"));
        for (int i = 0; i < 15; ++i) {
            const int need = f.Text1(i)->fontMetrics().horizontalAdvance(f.Text1(i)->Text());
            QVERIFY2(need <= f.Text1(i)->TextRoom(), qPrintable(QString("box %1 '%2': %3 px in %4 px")
                                                                    .arg(i)
                                                                    .arg(f.Text1(i)->Text())
                                                                    .arg(need)
                                                                    .arg(f.Text1(i)->TextRoom())));
        }
    }

    void leavingHeightListWithBadTextOrZeroPitch() {
        Form3& f = Open();
        TypeInto(f.Combo1(1), "abc");
        f.Combo1(0)->SetFocus();
        QCOMPARE(f.Combo1(1)->Text(), QString("abc"));
        // Told once: the width list gaining the focus refills the three and names the height.
        QCOMPARE(messages, QStringList{U("提示|换热器高必须是数值")});
        TypeInto(f.Combo1(1), "1000");
        // The pitch as last stored is zero (stored from elsewhere): the height stays.
        messages.clear();
        AppDesignVars().PD = 0;
        f.Combo1(2)->SetFocus();
        QCOMPARE(messages, QStringList{U("提示|管距必须是非零数值")});
        QCOMPARE(f.Combo1(1)->Text(), QString("1000"));
    }

    // The tube family list sits between "确定" and "取消" and opens on the window's own tubes;
    // choosing 9.52 mm from it (as a user does: open the list, pick the entry) fills the tube
    // panel, snaps the height to its 25.4 mm pitch (760 / 50.8 = 14.96: 15 pairs, 762 mm), refills
    // the height list with 6 … 44 × 25.4 mm and recomputes (30 tubes a row of 9.52 − 2 × 0.35 =
    // 8.82 mm bore: 30 × 3.14 × 4.41² = 1832.0 mm²); "确定" hands the tubes to the main window.
    void choosingATubeFamilyFillsThePanel() {
        Form3& f = Open();
        QCOMPARE(f.Combo2->geometry(), QRect(472, 318, 113, 20));
        QVERIFY(f.Combo2->geometry().bottom() < f.Command2->geometry().top());
        QVERIFY(f.Combo2->geometry().top() > f.Command1->geometry().bottom());
        QCOMPARE(f.Combo2->Text(), U("Φ15.88 (5/8″)"));
        QCOMPARE(Entries(f.Combo2), (QStringList{U("Φ15.88 (5/8″)"), U("Φ9.52 (3/8″)"), U("Φ12.7 (1/2″)")}));
        QVERIFY(f.Combo2->lineEdit()->isReadOnly());
        // Every entry is shown whole in the box, not cut at its edge.
        for (const QString& entry : Entries(f.Combo2))
            QVERIFY2(f.Combo2->lineEdit()->fontMetrics().horizontalAdvance(entry) <=
                         f.Combo2->lineEdit()->contentsRect().width() - 4,
                     qPrintable(entry));

        f.Combo2->SetFocus();
        QTest::keyClick(f.Combo2, Qt::Key_Down); // the next entry, as choosing it from the list
        QCOMPARE(f.Combo2->Text(), U("Φ9.52 (3/8″)"));
        QStringList panel;
        for (int i = 0; i < 5; ++i)
            panel << f.Text1(i)->Text();
        QCOMPARE(panel, (QStringList{"9.52", "0.35", "25.4", "22", "0.115"}));
        QCOMPARE(f.Combo1(1)->Text(), QString("762"));
        const QStringList heights = Entries(f.Combo1(1));
        QCOMPARE(heights.size(), 20);
        QCOMPARE(heights.front(), QString("152.4"));
        QCOMPARE(heights.back(), QString("1117.6"));
        QCOMPARE(f.Text1(6)->Text(), QString("1832"));
        QVERIFY(messages.isEmpty());

        QTest::mouseClick(f.Command1, Qt::LeftButton);
        const QStringList main = MainCoilPanel();
        QCOMPARE(main.mid(11, 4), (QStringList{"9.52", "0.35", "25.4", "22"}));
        QCOMPARE(main[5], QString("0.115"));
        QCOMPARE(main[1], QString("762"));

        // Opened again on the main window's coil, the list names its family.
        f.Show();
        f.ShowMainCoil();
        QCOMPARE(f.Combo2->Text(), U("Φ9.52 (3/8″)"));
    }
};

QTEST_MAIN(TestForm3)
#include "tst_form3.moc"
