// The enthalpy converter: conversion on every edit in both directions, the direction captions, the
// two 代入 commands and the window's lifetime.
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QtTest>

#include "dialogs/Form4.h"

using namespace quelvane;
using namespace quelvane::ui;

namespace {
QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}
} // namespace

class TestForm4 : public QObject {
    Q_OBJECT

  private:
    QStringList shown; // title, prompt of each message box
    MsgBoxHandler previous;

    Form4& Open() {
        Form4& f = Use<Form4>();
        f.Show();
        if (!QTest::qWaitForWindowActive(&f)) qWarning("window not active");
        return f;
    }
    // Replaces the input with the text, typed key by key.
    static void Type(Form4& f, const QString& text) {
        f.Text1->SetFocus();
        f.Text1->selectAll();
        QTest::keyClick(f.Text1, Qt::Key_Delete);
        QTest::keyClicks(f.Text1, text);
    }

  private slots:
    void initTestCase() {
        previous = SetMsgBoxHandler([this](const QString& p, const QString& t) { shown << t << p; });
    }
    void cleanupTestCase() { SetMsgBoxHandler(previous); }
    void init() { shown.clear(); }
    void cleanup() {
        if (Form4* f = Loaded<Form4>()) f->Unload();
        FlushUnloaded();
    }

    void creationTexts() {
        Form4& f = Open();
        QCOMPARE(f.Caption(), U("焓值换算"));
        QCOMPARE(f.Label1->Caption(), QString("Kcal"));
        QCOMPARE(f.Label2->Caption(), QString("KJ"));
        QCOMPARE(f.Label3->Caption(), U("大卡转换成焦耳"));
        QCOMPARE(f.Check1->Caption(), U("焦耳到大卡"));
        QCOMPARE(f.Check1->Value(), 0);
        QCOMPARE(f.Command1->Caption(), U("代入i2"));
        QCOMPARE(f.Command2->Caption(), U("代入i1"));
        QCOMPARE(f.Command3->Caption(), QString("="));
        QCOMPARE(f.Command4->Caption(), U("直接返回"));
        // Disabled although the direction is kcal to kJ.
        QVERIFY(!f.Command1->Enabled());
        QVERIFY(!f.Command2->Enabled());
        QCOMPARE(f.Text1->Text(), QString());
        QCOMPARE(f.Text2->Text(), QString());
        QCOMPARE(QApplication::focusWidget(), f.Text1);
        QCOMPARE(f.size(), QSize(406, 145)); // 6090 x 2175 twips: the result box widened
    }

    // Every result shows whole in its box: the longest a result can be (15 significant digits,
    // sign, point, exponent) fits inside the box's text area.
    void resultsShowWhole_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("kjToKcal");
        QTest::addColumn<QString>("result");
        QTest::newRow("15 digits") << "1" << true << "0.239234449760766";
        QTest::newRow("15 digits and an exponent") << "1e300" << true << "2.39234449760766E+299";
        QTest::newRow("negative with a three-digit exponent") << "-1e307" << true << "-2.39234449760766E+306";
    }

    void resultsShowWhole() {
        QFETCH(QString, input);
        QFETCH(bool, kjToKcal);
        QFETCH(QString, result);
        Form4& f = Open();
        if (kjToKcal) QTest::mouseClick(f.Check1, Qt::LeftButton);
        Type(f, input);
        QCOMPARE(f.Text2->Text(), result);
        QStyleOptionFrame option;
        option.initFrom(f.Text2);
        option.lineWidth = f.Text2->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, f.Text2);
        const QRect contents =
            f.Text2->style()->subElementRect(QStyle::SE_LineEditContents, &option, f.Text2);
        const int margins = 2 * 2; // QLineEdit's own horizontal margin on either side
        QVERIFY2(f.Text2->fontMetrics().horizontalAdvance(result) <= contents.width() - margins,
                 qPrintable(QString("%1 px in %2 px")
                                .arg(f.Text2->fontMetrics().horizontalAdvance(result))
                                .arg(contents.width() - margins)));
    }

    void convertsOnEveryEdit_data() {
        QTest::addColumn<int>("checked");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("1 kcal") << 0 << "1"
                                << "4.18";
        QTest::newRow("25 kcal") << 0 << "25"
                                 << "104.5";
        QTest::newRow("negative") << 0 << "-2.5"
                                  << "-10.45";
        QTest::newRow("1 kJ") << 1 << "1"
                              << "0.239234449760766";
        QTest::newRow("100 kJ") << 1 << "100"
                                << "23.9234449760766";
        QTest::newRow("418 kJ") << 1 << "418"
                                << "100";
        QTest::newRow("largest kJ") << 1 << "1e308"
                                    << "2.39234449760766E+307";
    }
    void convertsOnEveryEdit() {
        QFETCH(int, checked);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        Form4& f = Open();
        if (checked) QTest::mouseClick(f.Check1, Qt::LeftButton);
        QCOMPARE(f.Check1->Value(), checked);
        Type(f, typed);
        QCOMPARE(f.Text2->Text(), result);
        QVERIFY(shown.isEmpty());
    }

    void eachKeystrokeUpdatesTheResult() {
        Form4& f = Open();
        QStringList seen;
        f.Text2->Change = [&](int) { seen << f.Text2->Text(); };
        f.Text1->SetFocus();
        QTest::keyClicks(f.Text1, "25");
        QCOMPARE(seen, (QStringList{"8.36", "104.5"}));
        // Deleting every character leaves nothing to convert: no result, nothing to tell.
        QTest::keyClick(f.Text1, Qt::Key_Backspace);
        QTest::keyClick(f.Text1, Qt::Key_Backspace);
        QCOMPARE(f.Text1->Text(), QString());
        QCOMPARE(f.Text2->Text(), QString());
        QCOMPARE(f.Label4->Caption(), QString());
        // A hand edit of the result is overwritten by the next conversion.
        QTest::keyClicks(f.Text1, "1");
        f.Text2->SetText("hand");
        QTest::mouseClick(f.Command3, Qt::LeftButton);
        QCOMPARE(f.Text2->Text(), QString("4.18"));
    }

    // The boxes' one rule: a text that is not wholly a number converts to nothing and is told by
    // name, on the line below while it is typed, in a message box on "=" or 代入 (the focus then
    // back in the input). NumVal would have read "2,5" as 2 (8.36), "12abc" as 12 and "abc" as 0.
    void inputThatIsNoNumberIsRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("told"); // an empty box is no refusal, only nothing to convert
        QTest::newRow("decimal comma") << "2,5" << true;
        QTest::newRow("letters") << "abc" << true;
        QTest::newRow("trailing letters") << "12abc" << true;
        QTest::newRow("1e30 and a comma") << "1e30," << true;
        QTest::newRow("blanks") << "  " << false;
    }
    void inputThatIsNoNumberIsRefused() {
        QFETCH(QString, typed);
        QFETCH(bool, told);
        Form4& f = Open();
        Type(f, typed);
        QCOMPARE(f.Text2->Text(), QString());
        QCOMPARE(f.Label4->Caption(), told ? U("焓值不是有效数值") : QString());
        QVERIFY(shown.isEmpty()); // typing is not interrupted by message boxes
        f.Command4->SetFocus();
        QTest::mouseClick(f.Command3, Qt::LeftButton);
        QCOMPARE(shown, (QStringList{U("提示"), U("焓值不是有效数值")}));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f.Text1));
        // 代入 keeps the window open with the same message.
        QTest::mouseClick(f.Check1, Qt::LeftButton);
        QTest::mouseClick(f.Check1, Qt::LeftButton);
        shown.clear();
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QVERIFY(f.isVisible());
        QCOMPARE(shown, (QStringList{U("提示"), U("焓值不是有效数值")}));
        // A number typed again converts and the line below empties.
        Type(f, "25");
        QCOMPARE(f.Text2->Text(), QString("104.5"));
        QCOMPARE(f.Label4->Caption(), QString());
    }

    void directionCaptionsAndReconversion() {
        Form4& f = Open();
        Type(f, "100");
        QCOMPARE(f.Text2->Text(), QString("418"));

        QTest::mouseClick(f.Check1, Qt::LeftButton); // checks
        QCOMPARE(f.Check1->Value(), 1);
        QCOMPARE(f.Label1->Caption(), QString("KJ"));
        QCOMPARE(f.Label2->Caption(), QString("KCal"));
        QCOMPARE(f.Label3->Caption(), U("焦耳 --> 大卡"));
        QVERIFY(!f.Command1->Enabled() && !f.Command2->Enabled());
        QCOMPARE(f.Text2->Text(), QString("23.9234449760766")); // converted again without an edit

        QTest::mouseClick(f.Check1, Qt::LeftButton); // unchecks
        QCOMPARE(f.Check1->Value(), 0);
        QCOMPARE(f.Label1->Caption(), QString("KCal")); // not the "Kcal" of creation
        QCOMPARE(f.Label2->Caption(), QString("KJ"));
        QCOMPARE(f.Label3->Caption(), U("大卡 --> 焦耳"));
        QVERIFY(f.Command1->Enabled() && f.Command2->Enabled());
        QCOMPARE(f.Text2->Text(), QString("418"));

        QTest::mouseClick(f.Check1, Qt::LeftButton); // checking disables them again
        QVERIFY(!f.Command1->Enabled() && !f.Command2->Enabled());
    }

    // Both 代入 commands write the kcal-to-kJ value and hide the window, which keeps its state.
    void substituteCommandsHideWithTheKjValue() {
        for (int which : {1, 2}) {
            Form4& f = Open();
            QTest::mouseClick(f.Check1, Qt::LeftButton);
            QTest::mouseClick(f.Check1, Qt::LeftButton);
            Type(f, "25");
            f.Text2->SetText("hand");
            QTest::mouseClick(which == 1 ? f.Command1 : f.Command2, Qt::LeftButton);
            QVERIFY(!f.isVisible());
            QCOMPARE(Loaded<Form4>(), &f);
            QCOMPARE(f.Text2->Text(), QString("104.5"));
            // Shown again as it was left.
            Form4& again = Open();
            QCOMPARE(&again, &f);
            QCOMPARE(f.Text1->Text(), QString("25"));
            QCOMPARE(f.Label1->Caption(), QString("KCal"));
            QVERIFY(f.Command1->Enabled() && f.Command2->Enabled());
            cleanup();
        }
        QVERIFY(shown.isEmpty());
    }

    void returnHidesAndCloseBoxDestroys() {
        Form4& f = Open();
        QTest::mouseClick(f.Check1, Qt::LeftButton);
        Type(f, "418");
        QTest::mouseClick(f.Command4, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(Loaded<Form4>(), &f);
        QCOMPARE(f.Text2->Text(), QString("100"));
        QCOMPARE(f.Check1->Value(), 1);

        Open();
        QVERIFY(f.close()); // the title-bar close box
        QVERIFY(!Loaded<Form4>());
        FlushUnloaded();
        Form4& fresh = Open();
        QCOMPARE(fresh.Text1->Text(), QString());
        QCOMPARE(fresh.Text2->Text(), QString());
        QCOMPARE(fresh.Check1->Value(), 0);
        QCOMPARE(fresh.Label1->Caption(), QString("Kcal"));
        QVERIFY(!fresh.Command2->Enabled());
    }

    // After the message the focus is back in the input of this window, even when another window
    // was activated meanwhile (as a window manager may do): the next key edits the input.
    void messageGivesTheFocusBackToTheInput() {
        Form4& f = Open();
        QWidget other;
        auto* elsewhere = new QLineEdit(&other);
        other.show();
        const MsgBoxHandler recording = SetMsgBoxHandler([&](const QString& p, const QString& t) {
            shown << t << p;
            other.activateWindow();
            elsewhere->setFocus();
            (void)QTest::qWaitForWindowActive(&other);
        });
        struct Restore {
            MsgBoxHandler h;
            ~Restore() { SetMsgBoxHandler(h); }
        } restore{recording};
        Type(f, "1e30");
        QTest::keyClicks(f.Text1, "8");
        QCOMPARE(shown, (QStringList{U("提示"), U("数值超出范围，无法换算。")}));
        QVERIFY(QTest::qWaitForWindowActive(&f));
        QCOMPARE(QApplication::focusWidget(), f.Text1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        QCOMPARE(f.Text1->Text(), QString("1e30"));
        QCOMPARE(f.Text2->Text(), QString("4.18E+30"));
        QVERIFY(elsewhere->text().isEmpty());
    }

    // A product beyond the double range is refused with a message instead of showing "inf".
    void productBeyondRangeIsRefused() {
        Form4& f = Open();
        Type(f, "1e30");
        QCOMPARE(f.Text2->Text(), QString("4.18E+30"));
        QTest::keyClicks(f.Text1, "8");
        QCOMPARE(f.Text2->Text(), QString());
        QCOMPARE(shown, (QStringList{U("提示"), U("数值超出范围，无法换算。")}));
        // 代入 keeps the window open then.
        QTest::mouseClick(f.Check1, Qt::LeftButton);
        QCOMPARE(f.Text2->Text(), QString("2.39234449760766E+307"));
        QTest::mouseClick(f.Check1, Qt::LeftButton);
        shown.clear();
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QVERIFY(f.isVisible());
        QCOMPARE(shown.size(), 2);
        QCOMPARE(f.Text2->Text(), QString());
    }
};

QTEST_MAIN(TestForm4)
#include "tst_form4.moc"
