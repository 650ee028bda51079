// The chart window "焓湿图": opened by the main window's Command9, it shows the last completed
// check's process with the analysis beside it, follows every check, says so when there is no
// current process, reads the state under the mouse, marks the mixing window's mixed state and
// saves the chart.
#include <QtTest>

#include <algorithm>

#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "DesignVars.h"
#include "numbers/NumText.h"
#include "chart/ChartWindow.h"
#include "chart/render/ChartPainter.h"
#include "dialogs/Form5.h"
#include "main/Form1.h"

using namespace quelvane;
using namespace quelvane::ui;

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QStringList Keys(const ChartScene& s) {
    QStringList k;
    for (const ChartMark& m : s.marks)
        k << QString::fromStdString(m.key);
    return k;
}

} // namespace

class TestChart : public QObject {
    Q_OBJECT

    QStringList messages;
    QString answer; // what the save dialog answers

    Form1& Main() {
        Form1& f = Use<Form1>();
        f.Show();
        if (!QTest::qWaitForWindowActive(&f)) qWarning("main window not active");
        return f;
    }

    ChartWindow* OpenChart(Form1& f) {
        QTest::mouseClick(f.Command9, Qt::LeftButton);
        return Loaded<ChartWindow>();
    }

    // 计算 with the design texts, then 焓湿图.
    ChartWindow* CheckedChart() {
        Form1& f = Main();
        QTest::mouseClick(f.Command4, Qt::LeftButton);
        return OpenChart(f);
    }

  private slots:
    void initTestCase() {
        SetEndProgramHandler([] {});
    }

    void init() {
        messages.clear();
        SetMsgBoxHandler(
            [this](const QString& prompt, const QString& title) { messages << title + "|" + prompt; });
        SetFileDialogHandler([this](const FileRequest&) { return answer; });
        AppDesignVars() = DesignVars{};
    }

    void cleanup() {
        SetMsgBoxHandler({});
        SetFileDialogHandler({});
        EndProgram();
        FlushUnloaded();
    }

    // 计算 with the design texts, then 焓湿图. The figures are those worked out by hand in
    // tests/core/test_process.cpp (DefaultCheckByHand): no apparatus dew point, E′ 0.929825,
    // SHR 0.399456, 41.546 + 62.460 kW, 103.96 kW required, 89.0553 kg/h, reached 13.25684 °C,
    // 9.01965 g/kg, 36.1751 kJ/kg, 102.689 kW delivered.
    void showsTheDefaultProcessAfterTheCheck() {
        Form1& f = Main();
        QCOMPARE(f.Command9->Caption(), U("焓湿图"));
        QVERIFY(f.Command9->Enabled());
        QTest::mouseClick(f.Command4, Qt::LeftButton);
        ChartWindow* c = OpenChart(f);
        QVERIFY(c);
        QVERIFY(c->isVisible());
        QCOMPARE(c->Caption(), U("焓湿图"));
        // The process analysis, the driest reachable state (the design duty is drier than 7 °C water
        // can make air at 13 °C; its figure is tested in the core), then the physical rating's
        // section: a blank line, its title, sixteen figures, the two fouling resistances and its
        // note on the air-side correlation's range.
        const QStringList lines = c->List1->Lines();
        QCOMPARE(lines.size(), 10 + 2 + 19);
        QCOMPARE(lines.mid(0, 9),
                 (QStringList{U("机器露点 ADP: 无（过程线延长后未与饱和线相交）"),
                              U("旁通系数 BF: —  接触系数: —"), U("接触系数 E′: 0.93"),
                              U("显热比 SHR: 0.399"), U("显热量: 41.5 kW  潜热量: 62.5 kW"),
                              U("需要冷量: 104 kW"), U("凝结水量: 89.1 kg/h"),
                              U("可达出风: 13.26℃, 9.02 g/kg, 36.18 kJ/kg"), U("实际冷量: 102.7 kW")}));
        QVERIFY(lines[9].startsWith(U("最干可达: 13℃, ")));
        QVERIFY(lines[9].endsWith(U(" g/kg（出风含湿量达不到）")));
        QCOMPARE(lines[10], QString());
        QCOMPARE(lines[11], U("设计值（物理模型）"));
        QVERIFY(lines[12].startsWith(U("出风干球温度 2p: ")));
        QVERIFY(lines[12].endsWith(U("℃")));
        QCOMPARE(lines[28], U("水侧污垢热阻: 0m²·K/W"));
        QCOMPARE(lines[29], U("空气侧污垢热阻: 0m²·K/W"));
        QVERIFY(lines[30].startsWith(U("说明: 空气侧关联式超出数据范围")));
        const ChartScene& s = c->Chart->Scene();
        QCOMPARE(Keys(s), (QStringList{"1", "2", "2'", "Tw1", "2*", "2p"}));
        // The physical path: from the entering state through the eight rows to 2p.
        QCOMPARE(s.physicalPath.size(), size_t(9));
        QCOMPARE(s.physicalPath.front().t, 34.0);
        QCOMPARE(s.physicalPath.back().t, s.marks[5].at.t);
        QCOMPARE(s.marks[0].at.t, 34.0);
        QCOMPARE(float(s.marks[0].at.d), 21.994f);
        QCOMPARE(s.marks[1].at.t, 13.0);
        QVERIFY(s.notice.empty());
        QCOMPARE(s.patm, 101325.0);
        QVERIFY(c->Label2->Caption().startsWith(U("显示最近一次计算的过程")));
        QVERIFY(messages.isEmpty());
    }

    // Opened before any check the chart is bare and says so; the next check fills it; a failing
    // check empties it again and says so.
    void followsTheChecks() {
        Form1& f = Main();
        ChartWindow* c = OpenChart(f);
        QVERIFY(c);
        QCOMPARE(c->Chart->Scene().notice, std::string("尚未计算"));
        QVERIFY(c->Chart->Scene().marks.empty());
        QCOMPARE(c->List1->ListCount(), 0);

        QTest::mouseClick(f.Command4, Qt::LeftButton);
        QCOMPARE(Keys(c->Chart->Scene()), (QStringList{"1", "2", "2'", "Tw1", "2*", "2p"}));
        QCOMPARE(c->List1->ListCount(), 10 + 2 + 19);

        // A changed input leaves the drawn process out of date: no old states shown as current.
        f.Text1(0)->SetText("30");
        QCOMPARE(c->Chart->Scene().notice, std::string("结果已过期，请重新计算"));
        QVERIFY(c->Chart->Scene().marks.empty());
        QVERIFY(c->Chart->Scene().process.empty());
        // The next check, with the warmer entering state, moves point 1.
        QTest::mouseClick(f.Command4, Qt::LeftButton);
        QCOMPARE(c->Chart->Scene().notice, std::string());
        QCOMPARE(c->Chart->Scene().marks[0].at.t, 30.0);

        f.Text5(0)->SetText("seven");
        QTest::mouseClick(f.Command4, Qt::LeftButton);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(c->Chart->Scene().notice, std::string("上次计算未完成"));
        QVERIFY(c->Chart->Scene().marks.empty());
        QVERIFY(c->Chart->Scene().process.empty());
        QVERIFY(c->Chart->Scene().physicalPath.empty());
        QCOMPARE(c->List1->ListCount(), 0);
        QCOMPARE(c->Label2->Caption(), U("上次计算未完成，没有可显示的过程。"));
    }

    // The mouse over the entering state reads about 34 °C and 65 %, the solver's state at the
    // chart point under the mouse; off the plot the label asks for the mouse.
    void readsThePointUnderTheMouse() {
        ChartWindow* c = CheckedChart();
        QVERIFY(c);
        const QPoint px = c->Chart->PixelOf({21.994, 34}).toPoint();
        QMouseEvent move(QEvent::MouseMove, QPointF(px), c->Chart->mapToGlobal(QPointF(px)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(c->Chart, &move);
        const auto at = c->Chart->ChartPointAt(QPointF(px));
        QVERIFY(at);
        QVERIFY(std::abs(at->t - 34) < 0.2 && std::abs(at->d - 21.994) < 0.1);
        const auto r = ReadChartPoint(at->d, at->t, 101325);
        QVERIFY(r);
        QVERIFY(r->fi > 63 && r->fi < 67);
        const QString text = c->Label3->Caption();
        QVERIFY2(text.contains(U("φ = ") + QString::fromStdString(RoundStr(r->fi, 1)) + " %"),
                 qPrintable(text));
        QVERIFY2(text.contains("ts = " + QString::fromStdString(RoundStr(r->ts, 2))), qPrintable(text));

        QMouseEvent off(QEvent::MouseMove, QPointF(2, 2), c->Chart->mapToGlobal(QPointF(2, 2)), Qt::NoButton,
                        Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(c->Chart, &off);
        QCOMPARE(c->Label3->Caption(), U("将鼠标移到图上读取状态点。"));
    }

    // The mixing window's "计算" adds the mark M; closing the mixing window takes it away.
    void marksTheMixedState() {
        ChartWindow* c = CheckedChart();
        QVERIFY(c);
        Form1& f = Use<Form1>();
        QTest::mouseClick(f.Command8, Qt::LeftButton);
        Form5* m = Loaded<Form5>();
        QVERIFY(m);
        QTest::mouseClick(m->Command1, Qt::LeftButton);
        QVERIFY(m->LastMix());
        const ChartScene& s = c->Chart->Scene();
        QCOMPARE(Keys(s).last(), QString("M"));
        // Ratio 15 %: t3 = 34 · 0.15 + 13 · 0.85 = 16.15 °C.
        QCOMPARE(float(s.marks.back().at.t), 16.15f);
        QTest::mouseClick(m->Command3, Qt::LeftButton);
        QVERIFY(!Keys(c->Chart->Scene()).contains("M"));
    }

    void savesTheChart() {
        ChartWindow* c = CheckedChart();
        QVERIFY(c);
        QTemporaryDir dir;
        answer = dir.filePath("process.svg");
        QTest::mouseClick(c->Command1, Qt::LeftButton);
        QFile svg(answer);
        QVERIFY(svg.open(QIODevice::ReadOnly));
        const QByteArray bytes = svg.readAll();
        QVERIFY(bytes.contains("<svg"));
        QVERIFY(bytes.contains(U("1 进风 34.0℃").toUtf8()));
        QVERIFY(messages.isEmpty());

        // PNG and PDF of the size shown (the chart widget's, at least 800 × 600).
        answer = dir.filePath("process.png");
        QTest::mouseClick(c->Command1, Qt::LeftButton);
        QImage png(answer);
        QCOMPARE(png.size(), c->Chart->size().expandedTo(QSize(800, 600)));
        answer = dir.filePath("process.pdf");
        QTest::mouseClick(c->Command1, Qt::LeftButton);
        QFile pdf(answer);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
        QVERIFY(messages.isEmpty());

        answer = dir.filePath("process.txt");
        QTest::mouseClick(c->Command1, Qt::LeftButton);
        QCOMPARE(messages, QStringList{U("提示|文件名须以 .png、.svg 或 .pdf 结尾")});
        QVERIFY(!QFile::exists(answer));

        messages.clear();
        answer = dir.filePath("missing/process.png");
        QTest::mouseClick(c->Command1, Qt::LeftButton);
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].startsWith(U("提示|保存失败：")));

        messages.clear();
        answer.clear(); // cancelled
        QTest::mouseClick(c->Command1, Qt::LeftButton);
        QVERIFY(messages.isEmpty());
    }

    // The default check's chart at the window's usual size, at its smallest and at the rating
    // sheet's size (540 × 405): every mark labelled once, one key of the three line styles, and no
    // label over another, over a mark's point or beyond the plot. The default duty has no
    // apparatus dew point: its extension ends at the chart's edge, dotted.
    void labelsKeepApart_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("usual") << QSize(1120 - 300, 720);
        QTest::newRow("smallest") << QSize(760 - 300, 480);
        QTest::newRow("sheet") << QSize(540, 405);
    }

    void labelsKeepApart() {
        QFETCH(QSize, size);
        ChartWindow* c = CheckedChart();
        QVERIFY(c);
        const ChartScene& s = c->Chart->Scene();
        QCOMPARE(render::ChartKeyLines(s),
                 (QStringList{U("过程线 1→2"), U("延长线（未与饱和线相交）"), U("物理模型逐排过程 1→2p")}));
        const QRectF area(QPointF(0, 0), QSizeF(size));
        const QRectF plot = render::ChartFrame(s.range, area).Plot();
        const std::vector<render::ChartLabel> labels = render::PlaceChartLabels(s, area);
        QStringList marked;
        int keys = 0, analysis = 0, figures = 0;
        for (const render::ChartLabel& l : labels) {
            QVERIFY2(plot.contains(l.box), qPrintable(l.text));
            switch (l.kind) {
            case render::ChartLabel::Kind::Mark:
                marked << QString::fromStdString(l.key);
                break;
            case render::ChartLabel::Kind::Key:
                ++keys;
                QCOMPARE(l.text.split('\n'), render::ChartKeyLines(s));
                break;
            case render::ChartLabel::Kind::Analysis:
                ++analysis;
                break;
            default:
                ++figures;
            }
        }
        QCOMPARE(marked, Keys(s));
        QCOMPARE(keys, 1);
        // 2, 2′, 2* and 2p lie within a few pixels of one another: their labels stand apart in one
        // column, the highest point's label on top.
        std::vector<const render::ChartLabel*> group;
        for (const render::ChartLabel& l : labels)
            if (l.kind == render::ChartLabel::Kind::Mark &&
                QStringList({"2", "2'", "2*", "2p"}).contains(U(l.key.c_str())))
                group.push_back(&l);
        QCOMPARE(int(group.size()), 4);
        std::sort(group.begin(), group.end(), [](auto* a, auto* b) { return a->box.top() < b->box.top(); });
        for (size_t k = 1; k < group.size(); ++k) {
            QCOMPARE(group[k]->box.left(), group[0]->box.left());
            QVERIFY(group[k]->anchor.y() >= group[k - 1]->anchor.y());
        }
        QCOMPARE(analysis, 1);
        QVERIFY(figures >= 5); // most curve figures still find room
        const render::ChartFrame frame(s.range, area);
        for (size_t i = 0; i < labels.size(); ++i) {
            for (size_t j = i + 1; j < labels.size(); ++j)
                QVERIFY2(!labels[i].box.intersects(labels[j].box),
                         qPrintable(labels[i].text + " over " + labels[j].text));
            for (const ChartMark& m : s.marks)
                QVERIFY2(!labels[i].box.contains(frame.ToPixel(m.at)),
                         qPrintable(labels[i].text + " over the point " + QString::fromStdString(m.key)));
        }
    }

    // The analysis list takes the panel's height above the two notes, at the usual and at the
    // smallest size, and its long lines wrap whole instead of ending in "…".
    void listFillsThePanelAndWraps() {
        ChartWindow* c = CheckedChart();
        QVERIFY(c);
        for (const QSize size : {QSize(1120, 720), QSize(760, 480)}) {
            c->resize(size);
            QCOMPARE(c->size(), size);
            // 34 px from the top down to 8 px above the two fouling rows (50 + 8 px above the note,
            // which lies 64 + 6 + 90 + 8 + 76 px above the bottom): the window's height less 344.
            QCOMPARE(c->List1->height(), size.height() - 344);
            QVERIFY(c->List1->geometry().bottom() < c->Label4->geometry().top());
            QVERIFY(c->Text2->geometry().bottom() < c->Label2->geometry().top());
            QVERIFY(c->List1->geometry().bottom() < c->Label2->geometry().top());
            QVERIFY(c->Label2->geometry().bottom() < c->Label3->geometry().top());
            QVERIFY(c->Label3->geometry().bottom() < c->Command1->geometry().top());
            QVERIFY(c->List1->wordWrap());
            QCOMPARE(c->List1->textElideMode(), Qt::ElideNone);
            // The correlation note, far wider than the list: as high as two lines at least, and
            // no wider than the list's inside.
            const QListWidgetItem* note = c->List1->item(c->List1->ListCount() - 1);
            QVERIFY(note->text().startsWith(U("说明: ")));
            QVERIFY(QFontMetrics(c->List1->font()).horizontalAdvance(note->text()) > c->List1->width());
            QVERIFY(note->sizeHint().height() >= 2 * c->List1->LineHeight());
            QVERIFY(note->sizeHint().width() <= c->List1->viewport()->width());
        }
    }

    // 保存图片 opens in an existing folder named by its whole path (not the working directory),
    // then in the folder of the last picture saved; a failed save does not move it.
    void saveDialogOpensInThePictureFolder() {
        ChartWindow* c = CheckedChart();
        QVERIFY(c);
        QStringList suggested;
        SetFileDialogHandler([&](const FileRequest& r) {
            suggested << r.suggested;
            return answer;
        });
        answer.clear();
        QTest::mouseClick(c->Command1, Qt::LeftButton);
        QCOMPARE(suggested.size(), 1);
        const QFileInfo first(suggested[0]);
        QVERIFY2(first.isAbsolute(), qPrintable(suggested[0]));
        QCOMPARE(first.fileName(), U("焓湿图.png"));
        QVERIFY(QFileInfo(first.absolutePath()).isDir());

        QTemporaryDir dir;
        answer = dir.filePath("process.svg");
        QTest::mouseClick(c->Command1, Qt::LeftButton);
        QVERIFY(QFile::exists(answer));
        answer = dir.filePath("missing/process.png");
        QTest::mouseClick(c->Command1, Qt::LeftButton);
        answer.clear();
        QTest::mouseClick(c->Command1, Qt::LeftButton);
        QCOMPARE(suggested.size(), 4);
        QCOMPARE(suggested[2], QDir(dir.path()).filePath(U("焓湿图.png")));
        QCOMPARE(suggested[3], QDir(dir.path()).filePath(U("焓湿图.png")));
        QCOMPARE(messages.size(), 1); // the failed save's message
    }

    // The chart follows the window's size; "关闭" closes the window and 焓湿图 opens it afresh.
    void resizesAndCloses() {
        Form1& f = Main();
        ChartWindow* c = OpenChart(f);
        QVERIFY(c);
        c->resize(1400, 900);
        QCOMPARE(c->Chart->size(), QSize(1400 - 300, 900));
        QTest::mouseClick(c->Command2, Qt::LeftButton);
        QVERIFY(!Loaded<ChartWindow>());
        FlushUnloaded();
        QVERIFY(OpenChart(f));
    }
};

QTEST_MAIN(TestChart)
#include "tst_chart.moc"
