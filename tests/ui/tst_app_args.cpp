// The desktop program's arguments: --help and --version print and end without a window (and so
// without a display); an unknown option or a second file is a usage error (exit 2) before any
// window opens.
#include <QProcess>
#include <QtTest>

class TestAppArgs : public QObject {
    Q_OBJECT

    struct Run {
        int exitCode = -1;
        QString out, err;
    };

    // Runs the program; display: whether it may reach a window system (the offscreen platform).
    static Run Start(const QStringList& args, bool display) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        if (display)
            env.insert("QT_QPA_PLATFORM", "offscreen");
        else
            env.remove("QT_QPA_PLATFORM");
        p.setProcessEnvironment(env);
        p.start(QUELVANE_APP_PATH, args);
        Run r;
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        r.err = QString::fromLocal8Bit(p.readAllStandardError());
        return r;
    }

  private slots:
    void helpAndVersionNeedNoDisplay_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("printed"); // part of standard output
        QTest::newRow("--help") << QStringList{"--help"} << "Usage: ";
        QTest::newRow("-h") << QStringList{"-h"} << "[FILE]";
        QTest::newRow("--version") << QStringList{"--version"} << "quelvane 1.0.0\n";
        QTest::newRow("-v") << QStringList{"-v"} << "quelvane 1.0.0\n";
        QTest::newRow("help after a file") << QStringList{"case.json", "--help"} << "--version";
    }

    void helpAndVersionNeedNoDisplay() {
        QFETCH(QStringList, args);
        QFETCH(QString, printed);
        const Run r = Start(args, false);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains(printed), qPrintable(r.out));
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    }

    void badArgumentsAreUsageErrors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("said"); // part of standard error
        QTest::newRow("unknown option") << QStringList{"--hlep"} << "Unknown option 'hlep'";
        QTest::newRow("two files") << QStringList{"a.json", "b.json"}
                                   << "one design case at a time: a.json b.json";
    }

    void badArgumentsAreUsageErrors() {
        QFETCH(QStringList, args);
        QFETCH(QString, said);
        // The same usage error with a display and without one (the window system is not needed to
        // tell it, and must not abort the program first).
        for (bool display : {true, false}) {
            const Run r = Start(args, display);
            QCOMPARE(r.exitCode, 2);
            QVERIFY2(r.err.contains(said), qPrintable(r.err));
            QVERIFY2(r.err.contains("quelvane --help"), qPrintable(r.err));
            QVERIFY(r.out.isEmpty());
        }
    }

    // A correct command line without a display is told so, not aborted on.
    void noDisplayIsTold() {
        const Run r = Start({}, false);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("no display"), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestAppArgs)
#include "tst_app_args.moc"
