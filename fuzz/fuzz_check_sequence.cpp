// The main window's coil check (state panels, coil panel, water settings, geometry, check) over
// arbitrary panel texts, twice in a row on one record as a user would run it.
//
// Each text is the window's design text, one of the inputs users are known to type ("1e39", "",
// "--", "1,5", "0" ...) or arbitrary bytes, chosen by the input; so are the check boxes. Holds for
// every input: no sanitizer report; every message has a text and the title "提示"; a check that
// does not complete says why, tells the user, and empties the result boxes and water results; a
// completed check fills every result box and the ten list lines, and no box the sequence writes
// shows "inf" or "nan"; the same texts give the same results twice.
#include <fuzzer/FuzzedDataProvider.h>

#include <string>
#include <vector>

#include "coil/CheckSequence.h"
#include "FuzzCheck.h"

using namespace quelvane;

namespace {

const char* const kNasty[] = {"",        " ",        "0",     "-0",     "--",      "1,5",   "1e39", "-1e39",
                              "3.4e38",  "1e-45",    "1e308", "1e-400", "abc",     "nan",   "inf",  "-1",
                              "32767.5", "-32768.6", "40000", "0.0001", "9999999", "1.6",   "2.5",  "8.5",
                              "6",       "34",       "13",    "101325", "100",     "100.2", "45",   "57.9356",
                              "-100",    "1e7",      ".",     "1e",     "+",       "0x10",  "\t7 ", "1.2.3"};

void Pick(FuzzedDataProvider& in, std::string& text) {
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
    case 1:
        break; // the design text
    case 2:
        text = kNasty[in.ConsumeIntegralInRange<size_t>(0, std::size(kNasty) - 1)];
        break;
    default:
        text = in.ConsumeRandomLengthString(24);
        break;
    }
}

MainPanelTexts Texts(FuzzedDataProvider& in) {
    MainPanelTexts p;
    Pick(in, p.patm);
    for (auto& t : p.state1)
        Pick(in, t);
    for (auto& t : p.state2)
        Pick(in, t);
    Pick(in, p.airflow);
    for (auto& t : p.coil)
        Pick(in, t);
    Pick(in, p.tw1);
    Pick(in, p.vw);
    if (in.ConsumeBool()) {
        for (size_t k = 0; k < 6; ++k)
            p.known1[k] = in.ConsumeBool();
        for (size_t k = 0; k < 6; ++k)
            p.known2[k] = in.ConsumeBool();
    }
    p.results = {"r0", "r1", "r2", "r3", "r4", "r5"};
    p.tw2 = "tw2";
    p.waterFlow = "flow";
    p.pipeClass = "pipe";
    return p;
}

bool Shows(const std::string& text, const char* what) {
    return text.find(what) != std::string::npos;
}

bool NonFinite(const std::string& text) {
    return Shows(text, "inf") || Shows(text, "nan");
}

struct Step {
    MainPanelTexts p;
    CheckRun run;
    std::vector<std::string> messages;
};

Step RunOnce(DesignVars& dv, const MainPanelTexts& texts) {
    Step s{texts, {}, {}};
    SequenceHooks hooks;
    hooks.message = [&](const std::string& prompt, const std::string& title) {
        FUZZ_CHECK(!prompt.empty() && title == "提示", "message %s titled %s", Quoted(prompt).c_str(),
                   title.c_str());
        s.messages.push_back(prompt);
    };
    hooks.date = [] { return std::string("2026/12/12"); };
    s.run = RunCoilCheck(dv, s.p, hooks);
    return s;
}

std::string Describe(const MainPanelTexts& p) {
    std::string out = "patm " + Quoted(p.patm) + " state1";
    for (const auto& t : p.state1)
        out += " " + Quoted(t);
    out += " state2";
    for (const auto& t : p.state2)
        out += " " + Quoted(t);
    out += " airflow " + Quoted(p.airflow) + " coil";
    for (const auto& t : p.coil)
        out += " " + Quoted(t);
    out += " tw1 " + Quoted(p.tw1) + " vw " + Quoted(p.vw) + " known";
    for (bool b : p.known1)
        out += b ? '1' : '0';
    out += '/';
    for (bool b : p.known2)
        out += b ? '1' : '0';
    return out;
}

void CheckStep(const MainPanelTexts& before, const Step& s) {
    const std::string shown = Describe(before);
    if (s.run.outcome != CheckOutcome::Completed) {
        FUZZ_CHECK(!s.run.error.empty(), "%s: no reason given", shown.c_str());
        FUZZ_CHECK(!s.messages.empty(), "%s: the user was not told: %s", shown.c_str(), s.run.error.c_str());
        bool empty = s.p.tw2.empty() && s.p.waterFlow.empty() && s.p.pipeClass.empty();
        for (const auto& t : s.p.results)
            empty = empty && t.empty();
        FUZZ_CHECK(empty, "%s: a check that did not complete left results on show", shown.c_str());
        FUZZ_CHECK(s.p.list.size() <= 3, "%s: %zu list lines after a check that did not complete",
                   shown.c_str(), s.p.list.size());
        return;
    }
    FUZZ_CHECK(s.run.error.empty(), "%s: completed with an error", shown.c_str());
    FUZZ_CHECK(s.p.list.size() == 10, "%s: %zu list lines", shown.c_str(), s.p.list.size());
    std::vector<const std::string*> written = {&s.p.tw2, &s.p.waterFlow, &s.p.pipeClass};
    for (const auto& t : s.p.results)
        written.push_back(&t);
    for (const auto& t : s.p.state1)
        written.push_back(&t);
    for (const auto& t : s.p.state2)
        written.push_back(&t);
    for (int k : {6, 7, 8, 10})
        written.push_back(&s.p.coil[k]);
    for (const auto& t : s.p.list)
        written.push_back(&t);
    for (const std::string* t : written)
        FUZZ_CHECK(!NonFinite(*t), "%s: a box shows %s", shown.c_str(), t->c_str());
    for (const auto& t : s.p.results)
        FUZZ_CHECK(!t.empty(), "%s: an empty result box", shown.c_str());
    FUZZ_CHECK(!s.p.tw2.empty() && !s.p.waterFlow.empty() && !s.p.pipeClass.empty(), "%s: an empty water box",
               shown.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const MainPanelTexts first = Texts(in);
    const MainPanelTexts second = Texts(in);

    DesignVars dv;
    const Step a1 = RunOnce(dv, first);
    CheckStep(first, a1);
    const Step a2 = RunOnce(dv, second);
    CheckStep(second, a2);

    DesignVars again;
    const Step b1 = RunOnce(again, first);
    const Step b2 = RunOnce(again, second);
    FUZZ_CHECK(a1.p.list == b1.p.list && a1.p.results == b1.p.results && a1.p.state1 == b1.p.state1 &&
                   a2.p.list == b2.p.list && a2.p.results == b2.p.results && a2.p.state2 == b2.p.state2 &&
                   a2.messages == b2.messages,
               "%s: the same texts gave different results", Describe(second).c_str());
    return 0;
}
