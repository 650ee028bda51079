// The main window's banner driven through its timer handlers, the about box, the picture and help messages,
// "查看结果" and the opener of the enthalpy converter.
#include <QTemporaryDir>
#include <QtTest>

#include "dialogs/Form4.h"
#include "main/Form1.h"

using namespace quelvane;
using namespace quelvane::ui;

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

const QString kLine1 = "Welcome to visit our web site: www.hvm.example";
const QString kLine2 = U("欢迎访问Harvenmoor!");

const OleColor kRed = Rgb(255, 0, 0), kGreen = Rgb(0, 255, 0), kBlue = Rgb(0, 0, 255),
               kYellow = Rgb(255, 255, 0), kMagenta = Rgb(255, 0, 255), kCyan = Rgb(0, 255, 255),
               kBlack = Rgb(0, 0, 0);

} // namespace

class TestBanner : public QObject {
    Q_OBJECT

  private:
    QStringList shown; // title, prompt of each message box
    MsgBoxHandler previous;

    static Form1& Main() { return Use<Form1>(); }
    static Form1& Shown() {
        Form1& f = Use<Form1>();
        f.Show();
        if (!QTest::qWaitForWindowActive(&f)) qWarning("window not active");
        return f;
    }
    // Runs typing ticks and returns the banner caption after each.
    static QStringList Type(Form1& f, int ticks) {
        QStringList captions;
        for (int i = 0; i < ticks; ++i) {
            f.Timer1_Timer();
            captions << f.Label3->Caption();
        }
        return captions;
    }

  private slots:
    void initTestCase() {
        previous = SetMsgBoxHandler([this](const QString& p, const QString& t) { shown << t << p; });
    }
    void cleanupTestCase() { SetMsgBoxHandler(previous); }
    void init() { shown.clear(); }
    void cleanup() {
        for (Window* w : Window::LoadedWindows())
            w->Unload();
        FlushUnloaded();
    }

    void startState() {
        Form1& f = Main();
        QCOMPARE(f.BannerText, QString());
        QCOMPARE(f.BannerColor, OleColor(0));
        QCOMPARE(f.TypePos1, int16_t(0));
        QCOMPARE(f.TypePos2, int16_t(0));
        QCOMPARE(f.ColorStep, int16_t(0));
        QCOMPARE(f.Label3->Caption(), QString());
        QCOMPARE(f.Label3->ForeColor(), vbButtonFace);
        QVERIFY(f.Timer1->Enabled() && f.Timer2->Enabled());
        QCOMPARE(f.Timer1->Interval(), 3000);
        QCOMPARE(f.Timer2->Interval(), 1000);
    }

    // Red once, then green .. black, black again, and round from green: red never returns.
    // Each banner line stands on one line of the label, the web address readable to its end: the
    // label wraps at its width, so a line wider than the label would lose its tail below the label.
    void eachLineFitsTheBannerOnOneLine() {
        Form1& f = Shown();
        const QFontMetrics m(f.Label3->font());
        const int room = f.Label3->contentsRect().width();
        QVERIFY(room > 0);
        // The lines as the typing shows them when complete: tick 70 and tick 141 of a pass.
        const QString line1 = Type(f, 70).last();
        const QString line2 = Type(f, 71).last();
        QCOMPARE(line1, kLine1);
        QCOMPARE(line2, kLine2);
        for (const QString& line : {line1, line2}) {
            QVERIFY2(
                m.horizontalAdvance(line) <= room,
                qPrintable(QString("%1: %2 px in %3 px").arg(line).arg(m.horizontalAdvance(line)).arg(room)));
            f.Label3->SetCaption(line);
            QCOMPARE(f.Label3->heightForWidth(f.Label3->width()), f.Label3->heightForWidth(10000));
        }
    }

    void colourSequence() {
        Form1& f = Main();
        const OleColor expected[16] = {kRed,   kGreen, kBlue,   kYellow,  kMagenta, kCyan,  kBlack, kBlack,
                                       kGreen, kBlue,  kYellow, kMagenta, kCyan,    kBlack, kBlack, kGreen};
        const int16_t steps[16] = {1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 1, 2};
        for (int i = 0; i < 16; ++i) {
            f.Timer2_Timer();
            QCOMPARE(f.BannerColor, expected[i]);
            QCOMPARE(f.ColorStep, steps[i]);
            QCOMPARE(f.Timer2->Interval(), 12000);
            QVERIFY(f.Timer1->Enabled());
        }
        // The colour ticks alone type nothing.
        QCOMPARE(f.Label3->Caption(), QString());
        QCOMPARE(f.TypePos1, int16_t(0));
    }

    void onePassTakes141Ticks() {
        Form1& f = Main();
        f.Timer2_Timer(); // red
        QStringList captions;
        for (int tick = 1; tick <= 141; ++tick) {
            QVERIFY2(f.Timer1->Enabled(), qPrintable(QString("tick %1").arg(tick)));
            f.Timer1_Timer();
            captions << f.Label3->Caption();
            QCOMPARE(f.Label3->ForeColor(), kRed);
            QCOMPARE(f.BannerText, captions.last());
        }
        QCOMPARE(f.Timer1->Interval(), 100);
        QCOMPARE(captions[0], QString("W"));
        QCOMPARE(captions[30], QString("Welcome to visit our web site: "));
        // Line 1 complete at its length (60) and unchanged up to tick 70.
        for (int tick = kLine1.size(); tick <= 70; ++tick)
            QCOMPARE(captions[tick - 1], kLine1);
        QCOMPARE(captions[69], kLine1);
        QCOMPARE(captions[70], U("欢"));
        QCOMPARE(captions[71], U("欢迎"));
        for (int tick = 71 + kLine2.size() - 1; tick <= 141; ++tick)
            QCOMPARE(captions[tick - 1], kLine2);
        // Tick 141 ends the pass: counters reset, typing stopped, line 2 stays.
        QCOMPARE(f.TypePos1, int16_t(0));
        QCOMPARE(f.TypePos2, int16_t(0));
        QVERIFY(!f.Timer1->Enabled());
        QCOMPARE(f.Label3->Caption(), kLine2);
        // The tick before still ran the pass.
        QCOMPARE(captions[139], kLine2);
    }

    void colourTickDuringAPassChangesOnlyTheColour() {
        Form1& f = Main();
        f.Timer2_Timer(); // red
        Type(f, 5);
        f.Timer2_Timer(); // green
        QCOMPARE(f.TypePos1, int16_t(5));
        QCOMPARE(f.Label3->Caption(), QString("Welco"));
        QCOMPARE(f.Label3->ForeColor(), kRed); // until the next typing tick
        Type(f, 1);
        QCOMPARE(f.Label3->Caption(), QString("Welcom"));
        QCOMPARE(f.Label3->ForeColor(), kGreen);
    }

    void colourTickAfterAPassStartsTheNext() {
        Form1& f = Main();
        f.Timer2_Timer(); // red
        Type(f, 141);
        QVERIFY(!f.Timer1->Enabled());
        f.Timer2_Timer(); // green
        QVERIFY(f.Timer1->Enabled());
        QCOMPARE(f.Timer1->Interval(), 100);
        QCOMPARE(f.Label3->Caption(), kLine2);
        const QStringList captions = Type(f, 141);
        QCOMPARE(captions[0], QString("W"));
        QCOMPARE(f.Label3->ForeColor(), kGreen);
        QCOMPARE(captions[70], U("欢"));
        QVERIFY(!f.Timer1->Enabled());
    }

    // On the real clock: nothing for the first 3 s, then the first characters in red.
    void firstCharacterAfterThreeSecondsInRed() {
        Form1& f = Shown();
        QTest::qWait(2500);
        QCOMPARE(f.Label3->Caption(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!f.Label3->Caption().isEmpty(), 10000);
        QVERIFY(kLine1.startsWith(f.Label3->Caption()));
        QCOMPARE(f.Label3->ForeColor(), kRed);
        QCOMPARE(f.Label3->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    }

    void aboutBoxByteForByte() {
        Form1& f = Shown();
        QTest::mouseClick(f.Command12, Qt::LeftButton);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0], QString("Formula"));
        const QByteArray expected = "1. \xE5\xB9\xB2\xE7\x90\x83\xE6\x95\x88\xE7\x8E\x87\xEF\xBC\x9A"
                                    "Eg\xEF\xBC\x9D(t1-t2)/(t1-tw1) \r"
                                    "2. \xE6\x8E\xA5\xE8\xA7\xA6\xE7\xB3\xBB\xE6\x95\xB0"
                                    "E'=1-(t2-ts2)/(t1-ts1) \r"
                                    "3. \xE6\x9E\x90\xE6\xB9\xBF\xE7\xB3\xBB\xE6\x95\xB0"
                                    "\xCE\xBE=(i1-i2)/[cp*(t1-t2)] \r"
                                    "4. "
                                    "\xE5\xAE\x9E\xE9\x99\x85\xE5\xB9\xB2\xE7\x90\x83\xE6\x95\x88\xE7\x8E"
                                    "\x87"
                                    "Eg=[1-exp[-\xCE\xB2(1-\xCE\xB3)]]/"
                                    "[1-\xCE\xB3*exp[-\xCE\xB2(1-\xCE\xB3)]]\r"
                                    "    "
                                    "\xCE\xB2--\xE4\xBC\xA0\xE7\x83\xAD\xE5\x8D\x95\xE5\x85\x83\xE6\x95\xB0"
                                    "\xEF\xBC\x8C\xCE\xB3--\xE6\xB0\xB4\xE5\xBD\x93\xE9\x87\x8F\xE6\xAF\x94"
                                    "\xE3\x80\x82\r"
                                    "5. \xCE\xB2=K*F/\xCE\xBE*G*Cp,  \xCE\xB3=\xCE\xBE*G*Cp/W*C\r"
                                    "    W--\xE5\x86\xB7\xE6\xB0\xB4\xE9\x87\x8F"
                                    "kg/s\xEF\xBC\x8C"
                                    "C--\xE5\x86\xB7\xE6\xB0\xB4\xE6\xAF\x94\xE7\x83\xAD"
                                    "kj/kg\xE2\x84\x83\xE3\x80\x82\r"
                                    "\r"
                                    "\r"
                                    "                                            "
                                    "support@harvenmoor.example";
        QCOMPARE(shown[1].toUtf8(), expected);
        const QStringList lines = shown[1].split(QChar(13));
        QCOMPARE(lines.size(), 10);
        QVERIFY(!shown[1].contains(QChar(10)));
        QVERIFY(lines[7].isEmpty() && lines[8].isEmpty());
        QCOMPARE(lines[9].indexOf(QRegularExpression("[^ ]")), 44);
    }

    void pictureAndHelpMessages() {
        Form1& f = Shown();
        QTest::mouseClick(f.Image1, Qt::LeftButton);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0], U("提示"));
        QCOMPARE(shown[1], U("本公司专业设计制造各类空调盘管和换热器，欢迎光临参观！"));
        // The label lies outside the window; its handler is reached directly.
        f.Label16_Click();
        QCOMPARE(shown.mid(2),
                 (QStringList{U("提示"), U("每排散热面积/迎风面积，或总散热面积/（排数*迎风面积）")}));
    }

    // "查看结果" opens the last rating sheet saved in this run (tst_cases); before one is saved the
    // command is disabled and its handler opens nothing and starts no program.
    void viewResultsBeforeAnySheetDoesNothing() {
        QStringList opened;
        OpenDocumentHandler before = SetOpenDocumentHandler([&](const QString& path) {
            opened << path;
            return true;
        });
        Form1& f = Main();
        QVERIFY(!f.Command6->Enabled());
        QCOMPARE(f.Command6->Caption(), U("查看结果"));
        f.Command6_Click();
        SetOpenDocumentHandler(before);
        QVERIFY(opened.isEmpty());
        QVERIFY(shown.isEmpty());
        QVERIFY(Loaded<Form1>());
    }

    void enthalpyCommandOpensTheConverter() {
        Form1& f = Shown();
        QVERIFY(!Loaded<Form4>());
        QTest::mouseClick(f.Command7, Qt::LeftButton);
        Form4* conv = Loaded<Form4>();
        QVERIFY(conv);
        QVERIFY(QTest::qWaitForWindowActive(conv));
        QCOMPARE(conv->Caption(), U("焓值换算"));
        QTest::keyClicks(conv->Text1, "25");
        QCOMPARE(conv->Text2->Text(), QString("104.5"));
        QTest::mouseClick(conv->Command4, Qt::LeftButton); // hidden, kept
        QVERIFY(!conv->isVisible());
        QTest::mouseClick(f.Command7, Qt::LeftButton);
        QCOMPARE(Loaded<Form4>(), conv);
        QVERIFY(conv->isVisible());
        QCOMPARE(conv->Text1->Text(), QString("25"));
        QVERIFY(conv->close()); // the close box destroys it
        FlushUnloaded();
        QTest::mouseClick(f.Command7, Qt::LeftButton);
        QVERIFY(Loaded<Form4>());
        QCOMPARE(Loaded<Form4>()->Text1->Text(), QString());
    }
};

QTEST_MAIN(TestBanner)
#include "tst_banner.moc"
