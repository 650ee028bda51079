// The main window's rating sheet and design cases, driven through the widgets: 保存结果 through the
// customer form and the save dialog to a PDF or text sheet, 查看结果, 保存方案 and 打开方案 (buttons
// and Ctrl+S / Ctrl+O) with every box restored, and broken case files told with the window left
// unchanged.
#include <QBuffer>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include "DesignVars.h"
#include "dialogs/Form3.h"
#include "dialogs/Form7.h"
#include "main/Form1.h"
#include "report/RatingSheetPdf.h"
#include "toolkit/Toolkit.h"

#include <sys/mount.h>

using namespace quelvane;
using namespace quelvane::ui;

namespace {

// What the main window and the coil settings window show: each control's text or value in
// creation order, and with full also its enabled state and background.
QStringList Snapshot(bool full = false) {
    QStringList s;
    std::vector<QWidget*> windows = {&Use<Form1>()};
    if (Form3* f = Loaded<Form3>()) windows.push_back(f);
    for (QWidget* w : windows)
        for (QWidget* c : w->findChildren<QWidget*>()) {
            auto* control = dynamic_cast<Control*>(c);
            if (!control) continue;
            QString v;
            if (auto* t = dynamic_cast<TextBox*>(c))
                v = "text " + t->Text();
            else if (auto* m = dynamic_cast<MultiTextBox*>(c))
                v = "notice " + m->Text();
            else if (auto* b = dynamic_cast<ComboBox*>(c))
                v = "combo " + b->Text();
            else if (auto* k = dynamic_cast<CheckBox*>(c))
                v = QString("tick %1").arg(k->Value());
            else if (auto* o = dynamic_cast<OptionButton*>(c))
                v = QString("option %1").arg(o->Value());
            else if (auto* h = dynamic_cast<HScrollBar*>(c))
                v = QString("scroll %1").arg(h->Value());
            else if (auto* l = dynamic_cast<ListBox*>(c))
                v = "list " + l->Lines().join('|');
            else
                continue;
            if (full) v += QString(" enabled %1 back %2").arg(control->Enabled()).arg(control->BackColor());
            s << v;
        }
    return s;
}

QByteArray PdfText(const QString& path) {
    QProcess p;
    p.start("pdftotext", {"-enc", "UTF-8", path, "-"});
    if (!p.waitForFinished(30000)) return {};
    return p.readAllStandardOutput();
}

} // namespace

class TestCases : public QObject {
    Q_OBJECT

    Form1* f = nullptr;
    QStringList messages;
    std::vector<FileRequest> requests; // file dialogs asked for
    QStringList answers;               // what the dialogs answer, in order (empty: cancel)
    QStringList opened;                // documents handed to the desktop
    bool openSucceeds = true;
    bool tickChart = false; // how the save dialog answers its "附焓湿图"
    QTemporaryDir dir;

    void Type(QWidget* box, const QString& text) {
        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    }
    void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    QString Path(const QString& name) const { return dir.filePath(name); }
    void Answer(const QString& path) { answers << path; }

    // 计算 with the current texts.
    void Check() {
        Click(f->Command4);
        QCOMPARE(f->Results(), Form1::ResultsState::Current);
    }

    // 保存结果, the customer form filled and 返回; the dialog answers path.
    void SaveResults(const QString& customer, const QString& project, const QString& remark,
                     const QString& path, const QString& tag = QString()) {
        Click(f->Command5);
        Form7* form = Loaded<Form7>();
        QVERIFY(form && form->isVisible());
        QCOMPARE(form->windowModality(), Qt::ApplicationModal);
        form->Text1->SetText(customer);
        form->Text2->SetText(project);
        form->Text3->SetText(remark);
        form->Text4->SetText(tag);
        Answer(path);
        Click(form->Command2);
        QVERIFY(!form->isVisible());
    }

  private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        SetMsgBoxHandler([this](const QString& prompt, const QString&) { messages << prompt; });
        SetEndProgramHandler([] {});
        SetFileDialogHandler([this](FileRequest& r) {
            requests.push_back(r);
            r.optionChecked = tickChart;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
        SetOpenDocumentHandler([this](const QString& path) {
            opened << path;
            return openSucceeds;
        });
    }

    void init() {
        AppDesignVars() = DesignVars{};
        messages.clear();
        requests.clear();
        answers.clear();
        opened.clear();
        openSucceeds = true;
        tickChart = false;
        f = &Use<Form1>();
        f->Show();
        QVERIFY(QTest::qWaitForWindowActive(f));
    }

    void cleanup() {
        EndProgram();
        FlushUnloaded();
    }

    void buttons() {
        QCOMPARE(f->Command10->Caption(), Q("打开方案"));
        QCOMPARE(f->Command11->Caption(), Q("保存方案"));
        QVERIFY(f->Command10->Enabled() && f->Command11->Enabled());
        QVERIFY(!f->Command5->Enabled()); // no results yet
        QVERIFY(!f->Command6->Enabled()); // no sheet yet
        Check();
        QVERIFY(f->Command5->Enabled());
        QVERIFY(!f->Command6->Enabled());
        // Equal dry bulbs stop the check: no results to save.
        Type(f->Text2(0), "34");
        Click(f->Command4);
        QCOMPARE(f->Results(), Form1::ResultsState::Failed);
        QVERIFY(!f->Command5->Enabled());
    }

    // The whole round trip: every input changed, saved, changed again, opened: every box as saved.
    void saveChangeOpenRestoresEveryBox() {
        Type(f->Text30, "100500");
        Click(f->Check1(3)); // Φ1 off: rows 1 to 4 open
        Click(f->Check1(4)); // d1 on: ts1, i1, Φ1 blocked
        Type(f->Text1(4), "18.25");
        Click(f->Check2(0)); // t2 off and on: all rows open with Φ2 still ticked
        Click(f->Check2(0));
        Type(f->Text2(0), "12.5");
        Type(f->Text3(0), "1200");
        Type(f->Text3(3), "6");
        Type(f->Combo1, "7500");
        Type(f->Combo2, "1300");
        Type(f->Combo4, "50");
        f->HScroll1->SetValue(20);
        Type(f->Combo5, "2.05");
        Type(f->Text5(0), "6.5");
        // The coil settings window: another fin pitch, rows and width.
        Click(f->Command3);
        Form3* coil = Loaded<Form3>();
        QVERIFY(coil);
        Click(coil->Option2(5));
        Click(coil->Option4(3));
        Type(coil->Combo1(0), "1250");
        Click(coil->Command2); // "取消": the choices stay in the hidden window
        const QStringList saved = Snapshot();

        Answer(Path("round.json"));
        Click(f->Command11);
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests[0].kind, FileRequest::Kind::Save);
        QVERIFY(QFile::exists(Path("round.json")));
        QCOMPARE(Snapshot(), saved); // saving changes nothing

        // A check of the saved inputs, then every input changed and the coil settings window
        // closed (its choices go).
        Check();
        Type(f->Text30, "90000");
        Click(f->Check1(4));
        Click(f->Check2(3));
        for (TextBox* t : {f->Text1(0), f->Text1(3), f->Text2(0), f->Text2(1), f->Text3(0), f->Text3(1),
                           f->Text3(2), f->Text3(3), f->Text3(4), f->Text5(0)})
            Type(t, "3");
        for (ComboBox* c : {f->Combo1, f->Combo2, f->Combo3, f->Combo4})
            Type(c, "9");
        f->HScroll1->SetValue(3);
        Type(f->Combo5, "0.7");
        coil->Unload();
        FlushUnloaded();
        QVERIFY(Snapshot() != saved);

        Answer(Path("round.json"));
        Click(f->Command10);
        QCOMPARE(requests.back().kind, FileRequest::Kind::Open);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        // The results of the check before are kept on screen but are out of date.
        QCOMPARE(f->Results(), Form1::ResultsState::OutOfDate);
        QVERIFY(!f->Command5->Enabled());
        QVERIFY(Loaded<Form3>());
        // Every box as saved; only the results of the check made after saving are still shown.
        QVERIFY(!f->Text4(4)->Text().isEmpty());
        f->ShowPanels([&] {
            MainPanelTexts p = f->ReadPanels();
            p.results = {};
            p.tw2 = p.waterFlow = p.pipeClass = "";
            p.list.clear();
            return p;
        }());
        QCOMPARE(Snapshot(), saved);
        // Rows follow the ticks: state 1 with d1 ticked has ts1, i1 and Φ1 blocked; state 2 with
        // only Φ2 ticked has ts2, i2 and d2 blocked.
        for (int j = 1; j <= 4; ++j) {
            QCOMPARE(f->Text1(j)->Enabled(), j == 4);
            QCOMPARE(f->Check1(j)->Enabled(), j == 4);
            QCOMPARE(f->Text2(j)->Enabled(), j == 3);
        }
    }

    void shortcutsOpenAndSave() {
        Answer(Path("keys.json"));
        QTest::keyClick(f->Text30, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests[0].kind, FileRequest::Kind::Save);
        QCOMPARE(requests[0].caption, Q("保存方案"));
        QVERIFY(QFile::exists(Path("keys.json")));
        Type(f->Text3(1), "988");
        Answer(Path("keys.json"));
        QTest::keyClick(f->Text3(1), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(requests.size(), size_t(2));
        QCOMPARE(requests[1].kind, FileRequest::Kind::Open);
        QCOMPARE(f->Text3(1)->Text(), QString("760"));
        // A cancelled dialog does nothing.
        Type(f->Text3(1), "988");
        QTest::keyClick(f->Text3(1), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(f->Text3(1)->Text(), QString("988"));
        QVERIFY(messages.isEmpty());
    }

    // A broken case file is told with a message that names the problem; nothing changes.
    void brokenCaseFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("told");
        QByteArray good = QByteArray::fromStdString(WriteCase(DesignCase{}));
        auto with = [&](const char* from, const char* to) {
            QByteArray b = good;
            b.replace(from, to);
            return b;
        };
        QTest::newRow("truncated") << good.left(good.size() / 2) << Q("不是有效的 JSON 文件");
        QTest::newRow("not JSON") << QByteArray("pressure=101325") << Q("不是有效的 JSON 文件（第 1 字节）");
        QTest::newRow("another format")
            << with("quelvane-case", "quelvane-chart") << Q("不是 Quelvane 方案文件");
        QTest::newRow("wrong version") << with("\"version\": 6", "\"version\": 7")
                                       << Q("方案文件版本 7 不受支持（本程序读取版本 1至6）");
        QTest::newRow("wrong type") << with("\"pressure\": \"101325\"", "\"pressure\": 101325")
                                    << Q("pressure 应为文字");
        QTest::newRow("wrong type in a list") << with("\"velocityScroll\": 15", "\"velocityScroll\": \"15\"")
                                              << Q("water.velocityScroll 应为整数");
        QTest::newRow("unknown key") << with("\"pressure\"", "\"colour\": 1, \"pressure\"")
                                     << Q("未知项目 colour");
        QTest::newRow("missing key") << with("\"inletTemperature\": \"7\"", "\"inlet\": \"7\"")
                                     << Q("未知项目 water.inlet");
        QTest::newRow("missing key only")
            << with(",\n    \"inletTemperature\": \"7\"", "") << Q("缺少项目 water.inletTemperature");
        QTest::newRow("text too long") << with("\"6000\"", ("\"" + std::string(40000, '6') + "\"").c_str())
                                       << Q("airflow.flow 的文字太长（40000 个字符，文本框最多 32767 个）");
    }

    void brokenCaseFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, told);
        Type(f->Text3(0), "1234");
        Check();
        const QStringList before = Snapshot(true);
        QFile file(Path("broken.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        Answer(Path("broken.json"));
        Click(f->Command10);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith(Q("无法打开方案文件 ") +
                                        QDir::toNativeSeparators(Path("broken.json")) + Q("：")),
                 qPrintable(messages[0]));
        QVERIFY2(messages[0].contains(told), qPrintable(messages[0]));
        QCOMPARE(Snapshot(true), before);
        QVERIFY(!Loaded<Form3>());
        QCOMPARE(f->Results(), Form1::ResultsState::Current);
    }

    void missingCaseFileIsTold() {
        QVERIFY(!f->OpenCaseFile(Path("nothing-here.json")));
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].startsWith(Q("无法打开方案文件 ")));
    }

    // 保存结果 → customer form → 返回 → save dialog → PDF; 查看结果 opens it.
    void saveResultsAsPdfAndView() {
        Check();
        // 水 and 目 share their glyphs with radicals in CJK fonts: the PDF's text must still name
        // the ideographs.
        SaveResults("Acme Engineering", Q("冷水机房 North Tower"), "rev 2", Path("sheet.pdf"));
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(requests[0].kind, FileRequest::Kind::Save);
        QCOMPARE(requests[0].caption, Q("保存结果"));
        QVERIFY2(requests[0].suggested.endsWith(Q("/冷水机房 North Tower.pdf")),
                 qPrintable(requests[0].suggested));
        QVERIFY(messages.isEmpty());
        QFile pdf(Path("sheet.pdf"));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
        QCOMPARE(f->LastSheet(), Path("sheet.pdf"));
        QVERIFY(f->Command6->Enabled());
        QVERIFY(!QStandardPaths::findExecutable("pdftotext").isEmpty()); // poppler-utils, from the set-up
        const QString text = QString::fromUtf8(PdfText(Path("sheet.pdf")));
        QVERIFY2(text.contains(Q("冷水机房 North Tower")), qPrintable(text));
        QVERIFY(text.contains(Q("项目名称")));
        QVERIFY(text.contains(Q("水阻力")));
        QVERIFY(text.contains("Acme Engineering"));
        QVERIFY(text.contains(Q("总冷量")));
        // One pipe: the connection by velocity (DN80 at 1.04 m/s), not the window's class DN50.
        QVERIFY2(text.contains(Q("DN80（1.04 m/s）")), qPrintable(text));
        QVERIFY(!text.contains("DN50"));
        // One page: pdftotext ends each page with a form feed.
        QCOMPARE(text.count('\f'), 1);

        Click(f->Command6);
        QCOMPARE(opened, QStringList{Path("sheet.pdf")});
        QVERIFY(messages.isEmpty());
        // No program for the file: told.
        openSucceeds = false;
        Click(f->Command6);
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].contains(Q("没有可以打开结果文件的程序")));
    }

    // 查看结果 through the desktop's own opener (no test handler), with stand-ins for xdg-mime and
    // xdg-open on the PATH: where the desktop names no program for PDF files (xdg-mime answers
    // nothing), or there is no xdg-open at all, the window says so and names the sheet, and the
    // opener is never started; where it names one, xdg-open gets the sheet and nothing is said.
    void viewWithoutAProgramIsTold() {
        Check();
        SaveResults("", "", "", Path("view.pdf"));
        QVERIFY(messages.isEmpty());
        QTemporaryDir none, nothing, program;
        const QString opened = Path("opened");
        auto script = [](const QTemporaryDir& bin, const QString& name, const QByteArray& body) {
            QFile f(bin.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n" + body);
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        };
        for (const QTemporaryDir* bin : {&nothing, &program})
            script(*bin, "xdg-open", "printf '%s' \"$1\" >'" + QFile::encodeName(opened) + "'\n");
        script(nothing, "xdg-mime", "exit 0\n");
        script(program, "xdg-mime", "echo viewer.desktop\n");
        const QByteArray path = qgetenv("PATH");
        const OpenDocumentHandler previous = SetOpenDocumentHandler({});
        for (const QTemporaryDir* bin : {&none, &nothing}) {
            qputenv("PATH", QFile::encodeName(bin->path()));
            Click(f->Command6);
        }
        const QString told = Q("没有可以打开结果文件的程序：") + QDir::toNativeSeparators(Path("view.pdf"));
        QCOMPARE(messages, (QStringList{told, told}));
        QVERIFY(!QFile::exists(opened));
        qputenv("PATH", QFile::encodeName(program.path()));
        Click(f->Command6);
        qputenv("PATH", path);
        SetOpenDocumentHandler(previous);
        QTRY_VERIFY(QFileInfo(opened).size() > 0);
        QFile mark(opened);
        QVERIFY(mark.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLocal8Bit(mark.readAll()), Path("view.pdf"));
        QCOMPARE(messages.size(), 2);
    }

    void customerFormIsPrefilledAndCancelStops() {
        Check();
        SaveResults("A", "P", "R", Path("first.txt"));
        Click(f->Command5);
        Form7* form = Loaded<Form7>();
        QVERIFY(form->isVisible());
        QCOMPARE(form->Text1->Text(), QString("A"));
        QCOMPARE(form->Text2->Text(), QString("P"));
        QCOMPARE(form->Text3->Text(), QString("R"));
        Click(form->Command1); // "取消": no dialog
        QVERIFY(!form->isVisible());
        QCOMPARE(form->windowModality(), Qt::NonModal);
        QCOMPARE(requests.size(), size_t(1));
        QCOMPARE(f->Customer().project, std::string("P"));
        // The texts also come back in a form created afresh.
        form->Unload();
        FlushUnloaded();
        Click(f->Command5);
        QCOMPARE(Loaded<Form7>()->Text2->Text(), QString("P"));
        Click(Loaded<Form7>()->Command1);
    }

    // The equipment tag: typed in the customer form, printed in the sheet's header, kept in the
    // case file and put back into the form by opening the case.
    void equipmentTagRoundTrips() {
        Check();
        SaveResults("Acme", Q("项目甲"), "", Path("tag.txt"), "AHU-B1-01");
        QFile txt(Path("tag.txt"));
        QVERIFY(txt.open(QIODevice::ReadOnly));
        QVERIFY(
            QString::fromUtf8(txt.readAll()).contains(Q("  设备编号") + QString(14, ' ') + "AHU-B1-01\n"));
        QVERIFY(f->SaveCaseFile(Path("tag.json")));
        QFile json(Path("tag.json"));
        QVERIFY(json.open(QIODevice::ReadOnly));
        DesignCase saved;
        CaseProblem problem;
        const QByteArray bytes = json.readAll();
        QVERIFY(ReadCase(std::string_view(bytes.constData(), size_t(bytes.size())), &saved, &problem));
        QCOMPARE(saved.customer.tag, std::string("AHU-B1-01"));
        QCOMPARE(saved.customer.project, std::string("项目甲"));
        // Another case empties the form; the saved one brings the tag back.
        DesignCase other;
        other.customer.tag = "FCU-9";
        f->ApplyCase(other);
        QCOMPARE(Loaded<Form7>()->Text4->Text(), QString("FCU-9"));
        QVERIFY(f->OpenCaseFile(Path("tag.json")));
        QCOMPARE(Loaded<Form7>()->Text4->Text(), QString("AHU-B1-01"));
        QCOMPARE(f->Customer().tag, std::string("AHU-B1-01"));
    }

    // The save dialog offers "附焓湿图": unticked the sheet is one page, ticked the chart follows on
    // a second; the tick is offered again as last answered.
    void chartOnlyWhenTicked() {
        Check();
        SaveResults("", "", "", Path("plain.pdf"));
        QCOMPARE(requests.back().option, Q("附焓湿图"));
        QVERIFY(!requests.back().optionChecked);
        QCOMPARE(QString::fromUtf8(PdfText(Path("plain.pdf"))).count('\f'), 1);
        tickChart = true;
        SaveResults("", "", "", Path("chart.pdf"));
        QCOMPARE(QString::fromUtf8(PdfText(Path("chart.pdf"))).count('\f'), 2);
        tickChart = false;
        SaveResults("", "", "", Path("again.pdf"));
        QVERIFY(requests.back().optionChecked); // offered as last answered, answered unticked
        QCOMPARE(QString::fromUtf8(PdfText(Path("again.pdf"))).count('\f'), 1);
    }

    void saveResultsAsText() {
        Check();
        SaveResults("Acme", Q("项目甲"), "", Path("sheet.txt"));
        QFile txt(Path("sheet.txt"));
        QVERIFY(txt.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(txt.readAll());
        QVERIFY(text.startsWith(Q("表冷器校核计算书\n")));
        QVERIFY(text.contains(Q("  项目名称") + QString(14, ' ') + Q("项目甲\n")));
        QVERIFY(text.contains(Q("  总冷量") + QString(16, ' ')));
        // The date in ISO form, whatever the locale writes.
        QVERIFY(text.contains(Q("  日期") + QString(18, ' ') + IsoDateText() + "\n"));
    }

    // A name without an ending becomes a PDF; a failed write is told and leaves no sheet.
    void namesAndFailures() {
        Check();
        SaveResults("", "", "", Path("plain"));
        QVERIFY(QFile::exists(Path("plain.pdf")));
        QCOMPARE(f->LastSheet(), Path("plain.pdf"));
        SaveResults("", "", "", Path("no-such-folder/sheet.pdf"));
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith(Q("无法保存结果文件 ")), qPrintable(messages[0]));
        QCOMPARE(f->LastSheet(), Path("plain.pdf")); // still the sheet saved before
        // A sheet deleted since is told by 查看结果.
        QFile::remove(Path("plain.pdf"));
        Click(f->Command6);
        QCOMPARE(messages.size(), 2);
        QVERIFY(messages[1].startsWith(Q("结果文件已不存在")));
        QVERIFY(opened.isEmpty());
    }

    // An existing sheet is replaced whole; no temporary file stays behind.
    void replacingASheet() {
        Check();
        QFile old(Path("again.txt"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old sheet");
        old.close();
        SaveResults("", "", "", Path("again.txt"));
        QFile now(Path("again.txt"));
        QVERIFY(now.open(QIODevice::ReadOnly));
        QVERIFY(now.readAll().startsWith(Q("表冷器校核计算书").toUtf8()));
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : left)
            QVERIFY2(!name.contains("again.txt."), qPrintable(name));
    }

    // A full disk: 保存方案 and 保存结果 (text and PDF), over an existing file or as a new one, are
    // told in a message box with the disk's reason, and the old files stay as they were, byte for
    // byte, with no new or temporary file beside them.
    void fullDiskKeepsEveryOldFile() {
        const QString full = Path("full");
        QVERIFY(QDir().mkpath(full));
        if (::mount("tmpfs", QFile::encodeName(full).constData(), "tmpfs", 0, "size=64k") != 0)
            QSKIP("this machine does not let the test mount a file system");
        struct Unmount {
            QByteArray at;
            ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
        } unmount{QFile::encodeName(full)};
        const QString folder = full + "/";
        const QStringList names = {"case.json", "sheet.txt", "sheet.pdf"};
        for (const QString& name : names) {
            QFile old(folder + name);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old " + name.toUtf8());
        }
        {
            // Fill what is left, to the last block.
            QFile filler(folder + "filler");
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(4096, 'x');
            while (filler.write(block) == block.size()) {
            }
        }
        Check();
        const QStringList before = QDir(full).entryList(QDir::Files | QDir::Hidden);

        Answer(folder + "case.json");
        QTest::keyClick(f->Text30, Qt::Key_S, Qt::ControlModifier);
        SaveResults("", "", "", folder + "sheet.txt");
        SaveResults("", "", "", folder + "sheet.pdf");
        Answer(folder + "new.json");
        Click(f->Command11);
        const QString at = QDir::toNativeSeparators(folder);
        const QStringList expected = {
            Q("无法保存方案文件 ") + at + "case.json", Q("无法保存结果文件 ") + at + "sheet.txt",
            Q("无法保存结果文件 ") + at + "sheet.pdf", Q("无法保存方案文件 ") + at + "new.json"};
        QCOMPARE(messages.size(), expected.size());
        // The reason in Chinese, and what became of the old file (new.json had none).
        for (int k = 0; k < expected.size(); ++k)
            QCOMPARE(messages[k], expected[k] + Q("：磁盘空间不足。") +
                                      Q(k < 3 ? "原文件保持不变。" : "没有写入任何文件。"));
        for (const QString& name : names) {
            QFile old(folder + name);
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), "old " + name.toUtf8());
        }
        QCOMPARE(QDir(full).entryList(QDir::Files | QDir::Hidden), before);
        QVERIFY(f->LastSheet().isEmpty());
    }

    // The chart is drawn across the page below every section, half a page high (180 × 135 mm of
    // an A4 page 210 × 297 mm: margins of 15 mm either side), large enough to read when printed;
    // what it draws is part of the document.
    void sheetChart() {
        Check();
        RatingSheetInput in;
        in.texts = f->LastCheckTexts();
        in.run = f->LastCheck();
        in.extra.push_back({"Findings", {{"FINDING-LINE", "", "", ""}}});
        const RatingSheet sheet = BuildRatingSheet(in);
        QList<QRectF> rects; // on the page, in device units
        QRectF page;
        auto chart = [&](QPainter& p, const QRectF& r) {
            rects << p.transform().mapRect(r);
            page = QRectF(QPointF(0, 0), QSizeF(p.device()->width(), p.device()->height()));
            p.drawRect(r);
            p.drawText(r, Qt::AlignCenter, "CHART-MARK");
        };
        QFile out(Path("chart.pdf"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        QString error;
        QVERIFY(report::WriteRatingSheetPdf(sheet, out, chart, &error));
        out.close();
        QCOMPARE(rects.size(), 1);
        QVERIFY(page.adjusted(-1, -1, 1, 1).contains(rects[0]));
        QVERIFY(qAbs(rects[0].width() - page.width() * 180 / 210) < page.width() / 210);    // 180 mm wide
        QVERIFY(qAbs(rects[0].height() - page.height() * 135 / 297) < page.height() / 297); // 135 mm high
        const QString text = QString::fromUtf8(PdfText(Path("chart.pdf")));
        QVERIFY(text.contains("CHART-MARK"));
        QVERIFY(text.indexOf(Q("水阻力")) < text.indexOf("FINDING-LINE"));
        QVERIFY(text.indexOf("FINDING-LINE") < text.indexOf("CHART-MARK"));
    }

    // A case opened between the check and 返回: the sheet would not match the inputs any more.
    void resultsOutOfDateWhileTheFormIsOpen() {
        Check();
        Click(f->Command5);
        QVERIFY(f->OpenCaseFile([&] {
            QFile c(Path("c.json"));
            c.open(QIODevice::WriteOnly);
            c.write(QByteArray::fromStdString(WriteCase(DesignCase{})));
            return Path("c.json");
        }()));
        Answer(Path("late.pdf"));
        Click(Loaded<Form7>()->Command2);
        QVERIFY(requests.empty());
        QVERIFY(!QFile::exists(Path("late.pdf")));
        QCOMPARE(messages, QStringList{Q("输入已改变，请重新计算后再保存结果。")});
    }
};

QTEST_MAIN(TestCases)
#include "tst_cases.moc"
