// The formula sheet and the customer-information form: their texts, the row buttons and hiding.
#include <QtTest>

#include "dialogs/Form2.h"
#include "dialogs/Form7.h"

using namespace quelvane;
using namespace quelvane::ui;

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The nine formula texts in the order of Form2::xx.
const char* const kFormulas[9] = {
    "K=1.163*[1/(37.64*V^0.491*ξ^0.629)+1/(153.622*ω^0.8)]^-1",
    "K=1.163*[1/(37.634*V^0.497*ξ^0.635)+1/(160.487*ω^0.8)]^-1",
    "K=1.163*[1/(28.153*V^0.604*ξ^0.776)+1/(152.284*ω^0.8)]^-1",
    "干工况ΔHg=12.674*V^1.8，湿工况ΔHs=29.742*V^1.44473*ξ^0.00876 单位Pa",
    "干工况ΔHg=19.228*V^1.777，湿工况ΔHs=30.874*V^1.773*ξ^0.00782 单位Pa",
    "干工况ΔHg=23.814*V^1.754，湿工况ΔHs=46.391*V^1.442*ξ^0.133 单位Pa",
    "ΔH=15.725*ω^0.697，水阻力KPa",
    "ΔH=18.610*ω^0.691，水阻力KPa",
    "ΔH=21.295*ω^1.982，水阻力KPa",
};

template <class W> W& Open() {
    W& f = Use<W>();
    f.Show();
    if (!QTest::qWaitForWindowActive(&f)) qWarning("window not active");
    return f;
}

} // namespace

class TestForm27 : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() {
        if (Form2* f = Loaded<Form2>()) f->Unload();
        if (Form7* f = Loaded<Form7>()) f->Unload();
        FlushUnloaded();
    }

    void formulaTexts() {
        QString t[9];
        Use<Form2>().xx(t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8]);
        for (int i = 0; i < 9; ++i)
            QCOMPARE(t[i], U(kFormulas[i]));
        // The characters that are not ASCII, by code point.
        const QChar delta(0x0394), xi(0x03BE), omega(0x03C9), comma(0xFF0C);
        QCOMPARE(t[7], QString("%1H=18.610*%2^0.691%3").arg(delta, omega, comma) + U("水阻力KPa"));
        QCOMPARE(t[3], U("干工况") + delta + "Hg=12.674*V^1.8" + comma + U("湿工况") + delta +
                           "Hs=29.742*V^1.44473*" + xi + "^0.00876 " + U("单位Pa"));
        QCOMPARE(t[0], QString("K=1.163*[1/(37.64*V^0.491*%1^0.629)+1/(153.622*%2^0.8)]^-1").arg(xi, omega));
    }

    void formulaSheetOpensEmpty() {
        Form2& f = Open<Form2>();
        QCOMPARE(f.Caption(), QString("Formula"));
        QCOMPARE(f.size(), QSize(496, 157)); // 7440 x 2355 twips
        for (Label* l : {f.Label1, f.Label2, f.Label3})
            QCOMPARE(l->Caption(), QString());
        for (TextBox* t : {f.Text1, f.Text2, f.Text3})
            QCOMPARE(t->Text(), QString());
        QCOMPARE(f.Command1->Caption(), U("4排公式"));
        QCOMPARE(f.Command2->Caption(), U("6排公式"));
        QCOMPARE(f.Command3->Caption(), U("8排公式"));
        QCOMPARE(f.Command4->Caption(), U("关闭"));
        QCOMPARE(QApplication::focusWidget(), f.Command1);
    }

    void rowButtons_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("k");
        QTest::newRow("4 rows") << 1 << QStringList{"K4", "P4", "H4"} << 0;
        QTest::newRow("6 rows") << 2 << QStringList{"K6", "P6", "H6"} << 1;
        QTest::newRow("8 rows") << 3 << QStringList{"K8", "P8", "H8"} << 2;
    }
    // Each row button replaces all six texts, whichever row was shown before.
    void rowButtons() {
        QFETCH(int, button);
        QFETCH(QStringList, labels);
        QFETCH(int, k);
        Form2& f = Open<Form2>();
        CommandButton* buttons[3] = {f.Command1, f.Command2, f.Command3};
        for (int before = 0; before < 3; ++before) {
            QTest::mouseClick(buttons[before], Qt::LeftButton);
            QTest::mouseClick(buttons[button - 1], Qt::LeftButton);
            QCOMPARE((QStringList{f.Label1->Caption(), f.Label2->Caption(), f.Label3->Caption()}), labels);
            QCOMPARE(f.Text1->Text(), U(kFormulas[k]));
            QCOMPARE(f.Text2->Text(), U(kFormulas[k + 3]));
            QCOMPARE(f.Text3->Text(), U(kFormulas[k + 6]));
        }
    }

    void closeHidesAndKeepsTheTexts() {
        Form2& f = Open<Form2>();
        QTest::mouseClick(f.Command3, Qt::LeftButton);
        f.Text2->SetText("edited");
        QTest::mouseClick(f.Command4, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        Form2& again = Open<Form2>();
        QCOMPARE(&again, &f);
        QCOMPARE(f.Label1->Caption(), QString("K8"));
        QCOMPARE(f.Text1->Text(), U(kFormulas[2]));
        QCOMPARE(f.Text2->Text(), QString("edited"));
        QTest::mouseClick(f.Command2, Qt::LeftButton); // overwritten by the next row button
        QCOMPARE(f.Text2->Text(), U(kFormulas[4]));
    }

    void customerForm() {
        Form7& f = Open<Form7>();
        QCOMPARE(f.Caption(), QString("Customer Info."));
        QVERIFY(f.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(f.size(), QSize(409, 259)); // 6135 x 3885 twips: four rows of boxes
        QCOMPARE(f.palette().color(QPalette::Window), QColor(0, 0, 192));
        QVERIFY(f.Text1->font().bold());
        QCOMPARE(f.Text1->font().pixelSize(), 19); // 宋体 14.25 pt
        QCOMPARE(f.Label1->Caption(), U("客户单位"));
        QCOMPARE(f.Label2->Caption(), U("项目名称"));
        QCOMPARE(f.Label3->Caption(), U("备    注"));
        QCOMPARE(f.Label4->Caption(), U("设备编号"));
        // The equipment tag's box below the remark, the buttons one row lower.
        QCOMPARE(f.Text4->geometry(), QRect(120, 144, 257, 27)); // 1800, 2160, 3855 x 405 twips
        QCOMPARE(f.Command1->geometry().top(), 192);             // 2880 twips
        for (Label* l : {f.Label1, f.Label2, f.Label3, f.Label4}) {
            QCOMPARE(l->ForeColor(), Rgb(255, 255, 255));
            QCOMPARE(l->palette().color(QPalette::Window), QColor(0, 0, 192));
        }
        QCOMPARE(f.Command1->Caption(), U("取消"));
        QCOMPARE(f.Command2->Caption(), U("返回"));
        QCOMPARE(QApplication::focusWidget(), f.Text1);

        QTest::keyClicks(f.Text1, "Acme Design");
        f.Text2->SetFocus();
        QTest::keyClicks(f.Text2, "P-1");
        QTest::mouseClick(f.Command1, Qt::LeftButton); // "取消" hides
        QVERIFY(!f.isVisible());
        Form7& again = Open<Form7>();
        QCOMPARE(&again, &f);
        QCOMPARE(f.Text1->Text(), QString("Acme Design"));
        QCOMPARE(f.Text2->Text(), QString("P-1"));
        QCOMPARE(f.Text3->Text(), QString());
        // "返回" hides the form, keeping its texts, and goes on with what was asked for once.
        int returned = 0;
        f.Returned = [&] {
            QVERIFY(!f.isVisible());
            ++returned;
        };
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QVERIFY(!f.isVisible());
        QCOMPARE(returned, 1);
        Open<Form7>();
        QTest::mouseClick(f.Command2, Qt::LeftButton); // nothing asked for: only hides
        QCOMPARE(returned, 1);
        QVERIFY(!f.isVisible());
        // "取消" drops what was asked for.
        Open<Form7>();
        f.Returned = [&] { ++returned; };
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        Open<Form7>();
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QCOMPARE(returned, 1);
        QCOMPARE(f.Text2->Text(), QString("P-1"));
    }

    // The form has no title bar: Esc, from whichever box has the focus, is "取消" (it hides the
    // form, keeps the texts and drops what "返回" would have gone on with).
    void customerFormEscapeIsCancel() {
        Form7& f = Open<Form7>();
        int returned = 0;
        f.Returned = [&] { ++returned; };
        QTest::keyClicks(f.Text1, "Acme");
        f.Text3->SetFocus();
        QTest::keyClick(f.Text3, Qt::Key_Escape);
        QVERIFY(!f.isVisible());
        QCOMPARE(f.Text1->Text(), QString("Acme"));
        Open<Form7>();
        QTest::mouseClick(f.Command2, Qt::LeftButton);
        QCOMPARE(returned, 0);
    }
};

QTEST_MAIN(TestForm27)
#include "tst_form27.moc"
