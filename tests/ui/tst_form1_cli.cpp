// The main window's coil check and `quelvane-cli check` run the same sequence: for the same inputs
// every text the window writes must equal what the command line prints.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include "main/Form1.h"
#include "toolkit/Toolkit.h"

using namespace quelvane;
using namespace quelvane::ui;

namespace {

// Reads j[group][key] as a string. A missing group or key, or a value that is not a string, gives
// an empty string, so it can still equal a blank box.
QString At(const QJsonObject& j, const char* group, const char* key) {
    return j.value(QLatin1String(group)).toObject().value(QLatin1String(key)).toString();
}

// The option name both builds the command-line flag in RunCli and picks the box that Enter types
// into.
struct Input {
    const char* option; // check option without dashes
    QString text;
};

} // namespace

class TestForm1Cli : public QObject {
    Q_OBJECT

    QStringList messages;

    // Sends each input as "--option text" after "check --json" and parses standard output as one
    // JSON object. A run that has not finished within 30 seconds, or output that is not an object,
    // gives an empty object, which Compare rejects.
    QJsonObject RunCli(const QList<Input>& inputs) {
        QStringList args{"check", "--json"};
        for (const Input& in : inputs)
            args << QString("--") + in.option << in.text;
        QProcess p;
        p.start(QUELVANE_CLI_PATH, args);
        if (!p.waitForFinished(30000)) return {};
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }

    // Types the inputs into the window's boxes that the options stand for.
    void Enter(Form1& f, const QList<Input>& inputs) {
        // Inputs are typed in the order given. An option with no matching box fails the test at
        // once.
        for (const Input& in : inputs) {
            const QString o = in.option;
            if (o == "t1")
                f.Text1(0)->SetText(in.text);
            else if (o == "t2")
                f.Text2(0)->SetText(in.text);
            else if (o == "width")
                f.Text3(0)->SetText(in.text);
            else if (o == "rows")
                f.Text3(3)->SetText(in.text);
            else if (o == "fin-pitch")
                f.Text3(4)->SetText(in.text);
            else if (o == "airflow")
                f.Combo1->SetText(in.text);
            else if (o == "tw1")
                f.Text5(0)->SetText(in.text);
            else if (o == "patm")
                f.Text30->SetText(in.text);
            else
                QFAIL(qPrintable("no box for " + o));
        }
    }

    void Compare(const QList<Input>& inputs) {
        // Cleared first so that only the prompts raised by this click are collected through the
        // handler installed in initTestCase.
        messages.clear();
        Form1& f = Use<Form1>();
        f.Show();
        Enter(f, inputs);
        QTest::mouseClick(f.Command4, Qt::LeftButton);
        // Copied before the command line runs, so the window's prompts are fixed at this point.
        const QStringList windowMessages = messages;
        QJsonObject j = RunCli(inputs);
        QVERIFY(!j.isEmpty());

        // Both state panels use these six keys, and key k matches box k of Text1 and Text2.
        const char* stateKeys[6] = {"t", "ts", "i", "rh", "d", "rou"};
        for (int k = 0; k < 6; ++k) {
            QCOMPARE(f.Text1(k)->Text(), At(j, "state1", stateKeys[k]));
            QCOMPARE(f.Text2(k)->Text(), At(j, "state2", stateKeys[k]));
        }
        // Only boxes 6, 7, 8 and 10 of Text3 are compared against the coil group.
        QCOMPARE(f.Text3(6)->Text(), At(j, "coil", "face_area"));
        QCOMPARE(f.Text3(7)->Text(), At(j, "coil", "face_velocity"));
        QCOMPARE(f.Text3(8)->Text(), At(j, "coil", "exchange_area"));
        QCOMPARE(f.Text3(10)->Text(), At(j, "coil", "water_flow_area"));
        const char* working[6] = {
            "wet_coefficient", "required_efficiency", "achievable_efficiency", "achievable_temperature",
            "capacity",        "safety_factor"};
        for (int k = 0; k < 6; ++k)
            QCOMPARE(f.Text4(k)->Text(), At(j, "working", working[k]));
        QCOMPARE(f.Text5(1)->Text(), At(j, "water", "leaving_temperature"));
        QCOMPARE(f.Text5(2)->Text(), At(j, "water", "flow"));
        QCOMPARE(f.Text5(3)->Text(), At(j, "water", "pipe"));

        QJsonArray list = j["list"].toArray();
        // The counts are compared first, so the loop below cannot index past either list.
        QCOMPARE(f.List1->ListCount(), list.size());
        // The date line included: both write today's date the same way.
        for (int k = 0; k < list.size(); ++k)
            QCOMPARE(f.List1->List(k), list[k].toString());
        QJsonArray cliMessages = j["messages"].toArray();
        // Prompts must match in number and in order. Message titles are not compared.
        QCOMPARE(windowMessages.size(), cliMessages.size());
        for (int k = 0; k < cliMessages.size(); ++k)
            QCOMPARE(windowMessages[k], cliMessages[k].toString());
        // Reached only when every comparison above has passed, because a failed QCOMPARE returns
        // from Compare.
        f.Unload();
        FlushUnloaded();
    }

  private slots:
    void initTestCase() {
        // Records each message-box prompt instead of showing it, so the prompts can be matched
        // with the command line's "messages" array. The title argument is dropped.
        SetMsgBoxHandler([this](const QString& prompt, const QString&) { messages << prompt; });
    }

    // With no inputs, the window and the command line each run on their own defaults.
    void defaults() { Compare({}); }

    void anotherCoil() {
        Compare({{"t1", "35"},
                 {"t2", "14"},
                 {"width", "1200"},
                 {"rows", "6"},
                 {"fin-pitch", "2.2"},
                 {"airflow", "7000"},
                 {"tw1", "6.5"}});
    }

    // Changes one input from the defaults. Whatever messages either side produces must still
    // match.
    void aFailingCheck() { Compare({{"rows", "5"}}); }

    // Changes only the leaving dry bulb. The outputs and messages are compared the same way.
    void aStoppedCheck() { Compare({{"t2", "34"}}); }
};

QTEST_MAIN(TestForm1Cli)
#include "tst_form1_cli.moc"
