// The rating sheet's PDF pages: every section placed in its column or across the page before
// anything is painted, a column that runs out going on at the top of the next page in the same
// column, the default duty on one page, the chart on a page of its own when asked for, and nothing
// drawn over anything else, also with a long remark, long names and many further lines. The pages
// as painted are read back with pdftotext.
#include <QBuffer>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include "documents/RatingSheet.h"
#include "report/RatingSheetPdf.h"

using namespace quelvane;

namespace {

using Kind = report::SheetBlock::Kind;

const char* const kLongRemark =
    "这是一个很长的备注，用来检查计算书里面长文本是否会自动换行而不被截断：表冷器安装在新风机"
    "组内，冷水由屋顶冷水机组提供，供回水温度7/12℃，业主要求安全系数不低于1.05。";
const char* const kLongCustomer =
    "中国建筑西南设计研究院有限公司第三设计院机电专业所暖通空调组（成都市天府新区）";
const char* const kLongProject =
    "天府国际生物城孵化园二期A3栋洁净厂房及配套办公楼空调通风系统改造工程施工图设计";

QString U(const char* s) {
    return QString::fromUtf8(s);
}

// The default check with the customer form's texts (and further sections), judged against a
// casing and a water-drop limit so that the verdict table has its longest form.
RatingSheet Sheet(const SheetCustomer& customer, const std::vector<SheetSection>& more = {}) {
    RatingSheetInput in;
    SequenceHooks hooks;
    hooks.date = [] { return std::string("2026/12/13"); };
    DesignVars dv;
    in.run = RunCoilCheck(dv, in.texts, hooks);
    in.customer = customer;
    in.date = "2026-12-13";
    in.limits.capacityFactor = 1.05;
    in.limits.airDropMax = 150;
    in.limits.waterDropMax = 50;
    in.limits.vyMax = 2.5;
    in.limits.casingWidth = 1150;
    in.limits.casingHeight = 1150;
    in.extra = more;
    return BuildRatingSheet(in);
}

// The number of pages pdftotext finds (it ends each page with a form feed).
int PdfPages(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-enc", "UTF-8", path, "-"});
    if (!p.waitForFinished(30000)) return -1;
    return int(p.readAllStandardOutput().count('\f'));
}

// A further section of n lines, each a caption and a value.
SheetSection ManyLines(int n) {
    SheetSection s;
    s.title = "附加数据";
    for (int k = 0; k < n; ++k)
        s.lines.push_back({"数据" + std::to_string(k + 1), std::to_string(k * 7), "kW", ""});
    return s;
}

// Stands for the chart: a frame and a word that shows where it was painted.
void FakeChart(QPainter& p, const QRectF& r) {
    p.drawRect(r);
    p.drawText(r, Qt::AlignCenter, "CHARTMARK");
}

double Mm(double mm) {
    return mm * 300 / 25.4;
}

// The words of one page as pdftotext finds them, with their boxes in points.
struct Word {
    QString text;
    QRectF box;
};
QList<QList<Word>> PdfWords(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-bbox", "-enc", "UTF-8", path, "-"});
    if (!p.waitForFinished(30000)) return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<QList<Word>> pages;
    static const QRegularExpression tag(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith("<page")) {
            pages.append(QList<Word>());
            continue;
        }
        if (pages.isEmpty()) continue;
        const QPointF a(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF b(m.captured(3).toDouble(), m.captured(4).toDouble());
        pages.last().append({m.captured(5), QRectF(a, b)});
    }
    return pages;
}

QString Describe(const report::SheetBlock& b) {
    return QString("%1 page %2 column %3 section %4 (%5, %6, %7 × %8)")
        .arg(int(b.kind))
        .arg(b.page)
        .arg(b.column)
        .arg(b.section)
        .arg(b.rect.x())
        .arg(b.rect.y())
        .arg(b.rect.width())
        .arg(b.rect.height());
}

} // namespace

class TestSheetLayout : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

  private slots:
    void placement_data() {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("project");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<int>("moreLines");
        QTest::addColumn<bool>("chart");
        QTest::newRow("short names") << "Acme" << U("北楼空调改造") << U("第二版") << 0 << false;
        QTest::newRow("short names, chart") << "Acme" << U("北楼空调改造") << U("第二版") << 0 << true;
        QTest::newRow("long remark") << ""
                                     << "" << U(kLongRemark) << 0 << true;
        QTest::newRow("long names") << U(kLongCustomer) << U(kLongProject) << "" << 0 << false;
        QTest::newRow("long names and remark")
            << U(kLongCustomer) << U(kLongProject) << U(kLongRemark) << 0 << true;
        // 150 further lines of 4.9 mm: about three pages across the page.
        QTest::newRow("many further lines") << "Acme"
                                            << "" << U(kLongRemark) << 150 << true;
    }

    // Every block within the page's printable area, no two blocks of one page overlapping, both
    // columns beginning on the first page, each column keeping its place on the following pages
    // with its sections in order, a section across the page below every block before it, the
    // chart once, alone on the last page, when asked for.
    void placement() {
        QFETCH(QString, customer);
        QFETCH(QString, project);
        QFETCH(QString, remark);
        QFETCH(int, moreLines);
        QFETCH(bool, chart);
        std::vector<SheetSection> more;
        if (moreLines) more.push_back(ManyLines(moreLines));
        const RatingSheet sheet =
            Sheet({customer.toStdString(), project.toStdString(), remark.toStdString(), "AHU-1"}, more);
        const report::SheetPlan plan = report::PlanRatingSheet(sheet, chart);
        QVERIFY(plan.page.width() > 2000 && plan.page.height() > 3000); // A4 at 300 dpi
        const auto& blocks = plan.blocks;

        const QRectF printable(Mm(15) - 1, Mm(12) - 1, plan.page.width() - 2 * Mm(15) + 2,
                               plan.page.height() - 2 * Mm(12) + 2);
        for (const auto& b : blocks) {
            QVERIFY2(printable.contains(b.rect), qPrintable(Describe(b)));
            QVERIFY2(b.page >= 0 && b.page < plan.pages, qPrintable(Describe(b)));
        }
        for (size_t i = 0; i < blocks.size(); ++i)
            for (size_t j = i + 1; j < blocks.size(); ++j)
                QVERIFY2(blocks[i].page != blocks[j].page || !blocks[i].rect.intersects(blocks[j].rect),
                         qPrintable(Describe(blocks[i]) + " overlaps " + Describe(blocks[j])));

        const auto charts =
            std::count_if(blocks.begin(), blocks.end(), [](const auto& b) { return b.kind == Kind::Chart; });
        QCOMPARE(int(charts), chart ? 1 : 0);
        for (const auto& b : blocks)
            if (chart) QCOMPARE(b.kind == Kind::Chart, b.page == plan.pages - 1);
        QCOMPARE(blocks.front().kind, Kind::Title);
        QCOMPARE(blocks.front().page, 0);
        // Without long texts the sheet is one page (and the chart a second).
        if (!moreLines && remark.isEmpty()) QCOMPARE(plan.pages, chart ? 2 : 1);
        if (!moreLines && !chart) QCOMPARE(plan.pages, 1);

        std::vector<bool> placed(sheet.sections.size(), false);
        for (const auto& b : blocks)
            if (b.kind == Kind::Section) {
                const SheetSection::Column c = sheet.sections[size_t(b.section)].column;
                QCOMPARE(b.column, c == SheetSection::Column::Left    ? 0
                                   : c == SheetSection::Column::Right ? 1
                                                                      : -1);
                placed[size_t(b.section)] = true;
            }
        for (size_t k = 0; k < placed.size(); ++k)
            QVERIFY2(placed[k], sheet.sections[k].title.c_str());
        for (int column : {0, 1, -1}) {
            const report::SheetBlock* last = nullptr;
            for (const auto& b : blocks) {
                if (b.kind != Kind::Section || b.column != column) continue;
                if (!last) {
                    QVERIFY2(b.page == 0, qPrintable("the column begins on a later page: " + Describe(b)));
                } else {
                    // The same column's place on every page, sections in their order, a section
                    // going on at the top of the very next page.
                    QCOMPARE(b.rect.left(), last->rect.left());
                    QCOMPARE(b.rect.width(), last->rect.width());
                    QVERIFY(b.section >= last->section);
                    QVERIFY2(b.page > last->page ||
                                 (b.page == last->page && b.rect.top() >= last->rect.bottom()),
                             qPrintable(Describe(*last) + " then " + Describe(b)));
                    if (b.section == last->section) {
                        QCOMPARE(b.page, last->page + 1);
                        QVERIFY(b.rect.top() < Mm(13));
                    }
                }
                last = &b;
            }
            QVERIFY(last);
        }
        // A section across the page begins below every block of an earlier section.
        for (const auto& b : blocks) {
            if (b.kind != Kind::Section || b.column != -1) continue;
            for (const auto& e : blocks)
                if (e.kind == Kind::Section && e.section < b.section)
                    QVERIFY2(e.page < b.page || (e.page == b.page && e.rect.bottom() <= b.rect.top()),
                             qPrintable(Describe(e) + " below " + Describe(b)));
        }
        if (moreLines) QVERIFY(plan.pages >= 4);
    }

    // The default duty's sheet as painted: one page, two with the chart; what pdftotext counts.
    void onePage() {
        const RatingSheet sheet = Sheet({"Acme", "北楼空调改造", "第二版", "AHU-1"});
        for (bool chart : {false, true}) {
            const QString path = dir.filePath(chart ? "chart.pdf" : "plain.pdf");
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QVERIFY(report::WriteRatingSheetPdf(
                sheet, out, chart ? report::ChartPainter(FakeChart) : report::ChartPainter()));
            out.close();
            QCOMPARE(PdfPages(path), chart ? 2 : 1);
        }
    }

    // No wrapped line begins with closing punctuation nor ends with opening punctuation, and the
    // pieces joined give the text (blanks at the breaks aside): at every width from 20 to 120 mm,
    // for texts whose marks fall at many places of a line.
    void wrapKeepsPunctuation() {
        const QString closing = U("，。、；：！？）》」』】%℃");
        const QString opening = U("（《「『【");
        const QStringList texts = {U(kLongRemark), U(kLongCustomer),
                                   U("设备型号ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789A"
                                     "BCDEFGHIJ。下一句（说明）"),
                                   U("冷水7/12℃，冷量≥104kW（含5%裕量）；阻力≤150Pa。") +
                                       U("备注：「甲方确认」。").repeated(6)};
        for (const QString& text : texts)
            for (double width = 20; width <= 120; width += 0.5) {
                const QStringList pieces = report::WrapSheetText(text, width);
                QString joined;
                for (int i = 0; i < pieces.size(); ++i) {
                    const QString& p = pieces[i];
                    QVERIFY2(!p.isEmpty(), qPrintable(QString("%1 mm: empty line").arg(width)));
                    QVERIFY2(i == 0 || !closing.contains(p.front()),
                             qPrintable(QString("%1 mm: \"%2\"").arg(width).arg(p)));
                    QVERIFY2(i + 1 == pieces.size() || !opening.contains(p.back()),
                             qPrintable(QString("%1 mm: \"%2\"").arg(width).arg(p)));
                    joined += p;
                }
                QCOMPARE(joined, QString(text).remove(' '));
            }
    }

    // A section of eight rows with its title (seven lines) is never split: where it does not fit
    // the rest of the page it goes to the next page whole. One row longer, it begins where its
    // title and a row fit and goes on on the next page. The left column is filled by sections of
    // 1 .. 80 lines before it, so that every amount of room left at the foot of the first page is
    // met (a page holds about 55 lines).
    void shortSectionsKeepTogether_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("split");
        QTest::newRow("eight rows with the title") << 7 << false;
        QTest::newRow("nine rows with the title") << 8 << true;
    }
    void shortSectionsKeepTogether() {
        QFETCH(int, lines);
        QFETCH(bool, split);
        bool movedWhole = false, wasSplit = false;
        for (int filler = 1; filler <= 80; ++filler) {
            RatingSheet sheet;
            sheet.title = "表冷器校核计算书";
            SheetSection before = ManyLines(filler), after = ManyLines(lines);
            before.column = after.column = SheetSection::Column::Left;
            after.title = "保持完整";
            sheet.sections = {before, after};
            sheet.extraFrom = sheet.sections.size();
            const report::SheetPlan plan = report::PlanRatingSheet(sheet, false);
            std::vector<const report::SheetBlock*> pieces;
            const report::SheetBlock* filled = nullptr; // the filler's last piece
            for (const auto& b : plan.blocks) {
                if (b.kind == Kind::Section && b.section == 1) pieces.push_back(&b);
                if (b.kind == Kind::Section && b.section == 0) filled = &b;
            }
            QVERIFY(filled);
            QVERIFY2(!pieces.empty(), qPrintable(QString("filler %1").arg(filler)));
            if (pieces.size() > 1) wasSplit = true;
            if (pieces.size() == 1 && pieces[0]->page > filled->page) movedWhole = true;
            if (!split) QVERIFY2(pieces.size() == 1, qPrintable(QString("filler %1: split").arg(filler)));
        }
        QCOMPARE(wasSplit, split);
        if (!split) QVERIFY(movedWhole);
    }

    void pagesAsPainted_data() {
        QTest::addColumn<QString>("remark");
        QTest::addColumn<int>("moreLines");
        QTest::newRow("long remark") << U(kLongRemark) << 0;
        QTest::newRow("many further lines") << U(kLongRemark) << 150;
    }

    // The painted pages hold what the plan puts on them: each section's title on the page where
    // its first block lies, the chart on its page, and no two words of the text overlap.
    void pagesAsPainted() {
        QFETCH(QString, remark);
        QFETCH(int, moreLines);
        std::vector<SheetSection> more;
        if (moreLines) more.push_back(ManyLines(moreLines));
        const RatingSheet sheet = Sheet({U(kLongCustomer).toStdString(), "", remark.toStdString(), ""}, more);
        const report::SheetPlan plan = report::PlanRatingSheet(sheet, true);
        const QString path = dir.filePath("sheet.pdf");
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QString error;
            QVERIFY2(report::WriteRatingSheetPdf(sheet, out, FakeChart, &error), qPrintable(error));
        }
        const QList<QList<Word>> pages = PdfWords(path);
        QCOMPARE(pages.size(), plan.pages);
        const double toPoints = 72.0 / 300;

        std::vector<bool> titleSeen(sheet.sections.size(), false);
        for (const auto& b : plan.blocks) {
            const QRectF box(b.rect.topLeft() * toPoints, b.rect.size() * toPoints);
            const QList<Word>& words = pages[b.page];
            QString inside;
            const Word* top = nullptr; // the block's first line
            for (const Word& w : words)
                if (box.adjusted(-1, -1, 1, 1).contains(w.box.center())) {
                    inside += w.text;
                    if (!top || w.box.top() < top->box.top() - 1 ||
                        (w.box.top() < top->box.top() + 1 && w.box.left() < top->box.left()))
                        top = &w;
                }
            QVERIFY2(top, qPrintable(Describe(b)));
            if (b.kind == Kind::Chart) {
                QVERIFY2(inside.contains("CHARTMARK"), qPrintable(Describe(b) + ": " + inside));
            } else if (b.kind == Kind::Section && !titleSeen[size_t(b.section)]) {
                titleSeen[size_t(b.section)] = true;
                const QString title = QString::fromStdString(sheet.sections[size_t(b.section)].title);
                QVERIFY2(top->text == title, qPrintable(Describe(b) + ": " + top->text + " / " + inside));
            }
        }
        for (int page = 0; page < pages.size(); ++page) {
            const QList<Word>& words = pages[page];
            for (int i = 0; i < words.size(); ++i)
                for (int j = i + 1; j < words.size(); ++j) {
                    // pdftotext's boxes span the font's whole height: a hair less keeps lines
                    // that merely touch apart.
                    const QRectF a = words[i].box.adjusted(0.3, 0.3, -0.3, -0.3);
                    const QRectF c = words[j].box.adjusted(0.3, 0.3, -0.3, -0.3);
                    QVERIFY2(!a.intersects(c), qPrintable(QString("page %1: \"%2\" over \"%3\"")
                                                              .arg(page + 1)
                                                              .arg(words[i].text, words[j].text)));
                }
        }
    }
};

QTEST_MAIN(TestSheetLayout)
#include "tst_sheet_layout.moc"
