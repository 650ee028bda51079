// check --case and --report: a saved design case gives the same check as the same inputs given as
// options, broken case files are refused with their problem named, and the rating sheet is written
// as text or PDF, whole or not at all.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "CliRun.h"

using Json = nlohmann::ordered_json;

namespace {

// The design case of the main window, as a case file holds it.
Json DesignCase() {
    auto state = [](std::vector<std::string> texts, std::vector<bool> known) {
        return Json{{"texts", texts}, {"known", known}};
    };
    Json j;
    j["format"] = "quelvane-case";
    j["version"] = 1;
    j["pressure"] = "101325";
    j["state1"] =
        state({"34", "28.2", "90.7", "65", "21.994", "1.15"}, {true, false, false, true, false, false});
    j["state2"] =
        state({"13", "12.5", "35.5", "95", "8.859", "1.23"}, {true, false, false, true, false, false});
    j["coil"] = {"1000", "760", "1", "8",     "2.6",  "0.15", "",      "",
                 "",     "1.0", "",  "15.88", "0.45", "38",   "32.91", ""};
    j["airflow"] = {
        {"flow", "6000"}, {"casingWidth", "1150"}, {"casingHeight", "1150"}, {"casingPanel", "40"}};
    j["water"] = {{"velocity", "1.5"}, {"velocityScroll", 15}, {"inletTemperature", "7"}};
    j["coilSettings"] = {{"brand", "RK"},
                         {"finPitch", "2.6"},
                         {"waterCircuits", "1.0倍水通路"},
                         {"rows", "8排"},
                         {"width", "1000"},
                         {"height", "760"},
                         {"quantity", "1"},
                         {"velocities", {"1.5", "3.0"}}};
    return j;
}

// The design case in the current format (version 5): the selection window's defaults, the
// fluid, no fouling, and the duty's requirements and the customer block as given.
Json CurrentCase(const Json& requirements, const Json& customer) {
    Json j = DesignCase();
    j["version"] = 5;
    j["water"]["fluid"] = "water";
    j["water"]["glycolPct"] = "30";
    j["selection"] = {{"altitude", ""},
                      {"waterSide", "leaving-temperature"},
                      {"water", {"12", "5", "", "1.5"}},
                      {"limits", {"1.5", "2.5", "0.6", "2.0", "", "", "1.0", "", "", "6"}},
                      {"rows", {true, true, true, true, true, true}},
                      {"rank", "surface"},
                      {"finPitches", {true, true, true, true, true, true, true, true}},
                      {"circuits", {true, true, true, true}},
                      {"tubes", {true, false, false}},
                      {"casing", nullptr},
                      {"basis", "physical"}};
    j["fouling"] = {{"water", "0"}, {"air", "0"}};
    Json q = {{"capacityMargin", ""}, {"airDropMax", ""},  {"waterDropMax", ""},
              {"vyMax", ""},          {"casingWidth", ""}, {"casingHeight", ""}};
    q.update(requirements);
    Json c = {{"customer", ""}, {"project", ""}, {"remark", ""}, {"tag", ""}};
    c.update(customer);
    j["requirements"] = q;
    j["customer"] = c;
    return j;
}

// The sheet's block titles in the order the text gives them.
std::vector<std::string> BlockTitles(const std::string& text) {
    std::vector<std::string> found;
    for (const char* title : {"项目", "设计工况", "表冷器结构", "性能（物理模型）", "性能（经验公式）",
                              "判定（物理模型）", "判定（经验公式）", "交叉校核", "说明"}) {
        const size_t at = text.find("\n" + std::string(title) + "\n");
        if (at != std::string::npos) found.push_back(title);
    }
    std::sort(found.begin(), found.end(), [&](const std::string& a, const std::string& b) {
        return text.find("\n" + a + "\n") < text.find("\n" + b + "\n");
    });
    return found;
}

class CaseReportCli : public ::testing::Test {
  protected:
    std::string dir;
    void SetUp() override {
        char tmpl[] = "/tmp/quelvane_case_cli_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    std::string Path(const std::string& name) const { return dir + "/" + name; }
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        if (DIR* d = ::opendir(dir.c_str())) {
            while (dirent* e = ::readdir(d))
                if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                    names.push_back(e->d_name);
            ::closedir(d);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

} // namespace

TEST_F(CaseReportCli, CaseGivesTheSameCheckAsTheOptions) {
    Json c = DesignCase();
    c["state1"]["texts"][0] = "35";
    c["state1"]["texts"][3] = "60";
    c["coil"][3] = "6";
    c["airflow"]["flow"] = "7000";
    c["water"]["inletTemperature"] = "6.5";
    const std::string path = Write("case.json", c.dump(2));
    CliOutput fromCase = RunCli("check --json --case '" + path + "'");
    CliOutput fromOptions = RunCli("check --json --t1 35 --rh1 60 --rows 6 --airflow 7000 --tw1 6.5");
    ASSERT_EQ(fromCase.exitCode, 0) << fromCase.err;
    ASSERT_EQ(fromOptions.exitCode, 0) << fromOptions.err;
    EXPECT_EQ(nlohmann::json::parse(fromCase.out), nlohmann::json::parse(fromOptions.out));
    EXPECT_NE(nlohmann::json::parse(fromCase.out)["working"]["capacity"], "104"); // not the design check
}

// chart and select start from a case as check does: the same duty given as options gives the same
// chart and the same coils, and select's check options carry the case's duty.
TEST_F(CaseReportCli, ChartAndSelectStartFromTheCase) {
    Json c = DesignCase();
    c["state1"]["texts"][0] = "27";
    c["state1"]["texts"][1] = "19.5";
    c["state1"]["known"] = {true, true, false, false, false, false};
    c["state2"]["texts"][0] = "14";
    c["state2"]["texts"][1] = "13.5";
    c["state2"]["known"] = {true, true, false, false, false, false};
    c["airflow"]["flow"] = "10000";
    const std::string path = Write("office.json", c.dump());
    const std::string duty = "--t1 27 --ts1 19.5 --t2 14 --ts2 13.5 --airflow 10000";

#ifdef QUELVANE_HAVE_RENDER // the chart command exists where the program paints
    CliOutput chartCase = RunCli("chart --case '" + path + "' --out '" + Path("case.svg") + "'");
    CliOutput chartOptions = RunCli("chart " + duty + " --out '" + Path("options.svg") + "'");
    ASSERT_EQ(chartCase.exitCode, 0) << chartCase.err;
    ASSERT_EQ(chartOptions.exitCode, 0) << chartOptions.err;
    EXPECT_EQ(Read(Path("case.svg")), Read(Path("options.svg")));
    EXPECT_NE(Read(Path("case.svg")), "");
#endif

    CliOutput selectCase = RunCli("select --case '" + path + "' --tw2 12 --json --top 2");
    // The case's casing limits its selection as the window's air-flow panel does: 1150 − 2 × 40 mm.
    CliOutput selectOptions =
        RunCli("select " + duty + " --tw2 12 --json --top 2 --casing-width 1070 --casing-height 1070");
    ASSERT_EQ(selectCase.exitCode, 0) << selectCase.err;
    const auto jc = nlohmann::json::parse(selectCase.out), jo = nlohmann::json::parse(selectOptions.out);
    ASSERT_EQ(jc["coils"].size(), 2u);
    EXPECT_EQ(jc["coils"][0]["options"]["t1"], "27");
    // The same coils with the same check options (the case's duty, not the design duty).
    EXPECT_EQ(jc, jo);
}

// select --case takes the case's selection settings and every input the check takes: a case saved
// on the method's basis, ranked by air drop, with water-side fouling, selects on that basis and
// ranking, and its first coil checked with its options (the fouling among them) gives the row's
// physical figures. An option given on the command line wins over the case's.
TEST_F(CaseReportCli, SelectTakesTheCasesSettings) {
    Json c = DesignCase();
    c["version"] = 5;
    c["state1"] = {{"texts", {"27", "19.5", "", "", "", ""}},
                   {"known", {true, true, false, false, false, false}}};
    c["state2"] = {{"texts", {"14", "13.5", "", "", "", ""}},
                   {"known", {true, true, false, false, false, false}}};
    c["airflow"]["flow"] = "10000";
    c["water"]["fluid"] = "water";
    c["water"]["glycolPct"] = "30";
    c["fouling"] = {{"water", "0.000176"}, {"air", "0"}};
    c["selection"] = {{"altitude", ""},
                      {"waterSide", "leaving-temperature"},
                      {"water", {"12", "5", "", "1.5"}},
                      {"limits", {"1.5", "2.5", "0.6", "2.0", "", "", "1.0", "", "", "2"}},
                      {"rows", {true, true, true, true, true, true}},
                      {"rank", "air-drop"},
                      {"finPitches", {false, false, false, true, false, false, false, false}},
                      {"circuits", {false, true, false, false}},
                      {"tubes", {true, false, false}},
                      {"casing", {"3000", "2000"}},
                      {"basis", "method"}};
    c["requirements"] = {{"capacityMargin", ""}, {"airDropMax", ""},  {"waterDropMax", ""},
                         {"vyMax", ""},          {"casingWidth", ""}, {"casingHeight", ""}};
    c["customer"] = {{"customer", ""}, {"project", ""}, {"remark", ""}, {"tag", ""}};
    const std::string path = Write("method.json", c.dump(2));
    CliOutput r = RunCli("select --case '" + path + "' --json --top 1");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["basis"], "method");
    EXPECT_EQ(j["rank_by"], "air-drop");
    ASSERT_EQ(j["coils"].size(), 1u);
    const auto& coil = j["coils"][0];
    EXPECT_EQ(coil["fin_pitch_mm"], 2.6);
    EXPECT_EQ(coil["options"]["fouling-water"], "0.000176");
    std::string args = "check --json";
    for (const auto& [name, value] : coil["options"].items())
        args += " --" + name + " '" + value.get<std::string>() + "'";
    CliOutput check = RunCli(args);
    ASSERT_EQ(check.exitCode, 0) << check.err;
    const auto k = nlohmann::json::parse(check.out);
    // check prints the capacity to 0.01 kW.
    EXPECT_NEAR(k["physical"]["q_total_kw"].get<double>(), coil["physical"]["capacity_kw"].get<double>(),
                0.005);
    // The command line wins.
    CliOutput physical = RunCli("select --case '" + path + "' --basis physical --json --top 1");
    ASSERT_EQ(physical.exitCode, 0) << physical.err;
    EXPECT_EQ(nlohmann::json::parse(physical.out)["basis"], "physical");
}

TEST_F(CaseReportCli, CaseTicksChooseTheKnownProperty) {
    // State 1 known by its moisture content, state 2 by its wet bulb.
    Json c = DesignCase();
    c["state1"]["known"] = {true, false, false, false, true, false};
    c["state1"]["texts"][4] = "18";
    c["state2"]["known"] = {true, true, false, false, false, false};
    const std::string path = Write("ticks.json", c.dump());
    CliOutput fromCase = RunCli("check --json --case '" + path + "'");
    CliOutput fromOptions = RunCli("check --json --d1 18 --ts2 12.5");
    ASSERT_EQ(fromCase.exitCode, 0) << fromCase.err;
    EXPECT_EQ(nlohmann::json::parse(fromCase.out), nlohmann::json::parse(fromOptions.out));
    // A dry bulb given beside the case keeps the case's ticks; a property given replaces them.
    CliOutput t1 = RunCli("check --json --case '" + path + "' --t1 33");
    CliOutput t1Options = RunCli("check --json --t1 33 --d1 18 --ts2 12.5");
    EXPECT_EQ(nlohmann::json::parse(t1.out), nlohmann::json::parse(t1Options.out));
    CliOutput rh = RunCli("check --json --case '" + path + "' --rh1 50");
    CliOutput rhOptions = RunCli("check --json --rh1 50 --ts2 12.5");
    EXPECT_EQ(nlohmann::json::parse(rh.out), nlohmann::json::parse(rhOptions.out));
}

TEST_F(CaseReportCli, BrokenCasesAreRefused) {
    struct Broken {
        const char* name;
        std::string bytes;
        const char* says;
    };
    const std::string good = DesignCase().dump(2);
    Json version = DesignCase(), unknown = DesignCase(), missing = DesignCase(), type = DesignCase();
    version["version"] = 7;
    unknown["water"]["colour"] = "blue";
    missing.erase("coil");
    type["state1"]["known"][0] = 1;
    const std::vector<Broken> table = {
        {"truncated", good.substr(0, 100), "not JSON"},
        {"not JSON", "t1=34", "not JSON"},
        {"wrong version", version.dump(),
         "version 7 of the case format is not supported (this program reads versions 1 to 6) "
         "[wrong-version]"},
        {"unknown key", unknown.dump(), "unknown key 'water.colour' [unknown-key]"},
        {"missing key", missing.dump(), "missing key 'coil' [missing-key]"},
        {"wrong type", type.dump(),
         "state1.known[0]: a whole number where true or false is expected [wrong-type]"},
    };
    for (const Broken& b : table) {
        const std::string path = Write("broken.json", b.bytes);
        CliOutput r = RunCli("check --case '" + path + "'");
        EXPECT_EQ(r.exitCode, 2) << b.name;
        EXPECT_TRUE(r.out.empty()) << b.name;
        EXPECT_NE(r.err.find("error: --case: " + path + ": "), std::string::npos) << b.name << ": " << r.err;
        EXPECT_NE(r.err.find(b.says), std::string::npos) << b.name << ": " << r.err;
    }
    // Reading limits: only a regular file, not waiting on a FIFO nor reading a device without end;
    // nesting that would exhaust the stack, a key named twice; an empty name.
    Json twice = DesignCase();
    std::string duplicated = twice.dump();
    duplicated.insert(1, "\"pressure\": \"1\", ");
    ::mkfifo(Path("fifo.json").c_str(), 0644);
    const std::string deep = "{\"a\": " + std::string(100000, '[') + std::string(100000, ']') + ", \"b\": 1}";
    struct Limit {
        const char* name;
        std::string option; // the --case value
        std::string says;
    };
    const std::vector<Limit> limits = {
        {"FIFO", Path("fifo.json"), Path("fifo.json") + ": not a regular file"},
        {"endless device", "/dev/zero", "/dev/zero: not a regular file"},
        {"folder", dir, dir + ": Is a directory"},
        {"100000 levels deep", Write("deep.json", deep), "nested deeper than 64 levels [too-deep]"},
        {"key named twice", Write("twice.json", duplicated), "duplicate key 'pressure' [duplicate-key]"},
        {"larger than 1 MB", Write("large.json", DesignCase().dump() + std::string(1024 * 1024, ' ')),
         "large.json: larger than 1048576 bytes"},
        {"empty name", "", "--case: a file name is required"},
    };
    for (const Limit& l : limits) {
        CliOutput r = RunCli("check --case '" + l.option + "'");
        EXPECT_EQ(r.exitCode, 2) << l.name;
        EXPECT_TRUE(r.out.empty()) << l.name;
        EXPECT_NE(r.err.find(l.says), std::string::npos) << l.name << ": " << r.err;
    }
    CliOutput none = RunCli("check --case '" + Path("none.json") + "'");
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.err.find("No such file or directory"), std::string::npos) << none.err;
    CliOutput batch = RunCli("check --batch - --case '" + Path("none.json") + "'", "t1\n34\n");
    EXPECT_EQ(batch.exitCode, 2);
    EXPECT_NE(batch.err.find("--case and --report take one check"), std::string::npos) << batch.err;
}

TEST_F(CaseReportCli, TextSheet) {
    const std::string sheet = Path("sheet.txt");
    CliOutput r = RunCli("check --report '" + sheet +
                         "' --customer 'Acme' --project '北楼改造' --remark 'rev 2' --tag 'AHU-1'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("cooling capacity"), std::string::npos); // the usual output is still printed
    const std::string text = Read(sheet);
    EXPECT_EQ(text.rfind("表冷器校核计算书\n", 0), 0u);
    // Caption column of 22 display columns: "项目名称" and "设备编号" are 8 wide.
    EXPECT_NE(text.find("\n  项目名称" + std::string(14, ' ') + "北楼改造\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  设备编号" + std::string(14, ' ') + "AHU-1\n"), std::string::npos) << text;
    // The blocks in order, on the physical basis; one capacity, one pipe.
    EXPECT_EQ(BlockTitles(text),
              (std::vector<std::string>{"项目", "设计工况", "表冷器结构", "性能（物理模型）",
                                        "判定（物理模型）", "交叉校核", "说明"}));
    EXPECT_EQ(text.find("总冷量"), text.rfind("总冷量")) << text;
    EXPECT_EQ(text.find("DN"), text.rfind("DN")) << text; // the connection by velocity alone
    EXPECT_EQ(text.find("推荐管径"), std::string::npos) << text;
    EXPECT_EQ(Files(), std::vector<std::string>{"sheet.txt"}); // no temporary file left
}

// The case's requirements, customer block and basis reach the sheet; options given beside the
// case replace its customer texts.
TEST_F(CaseReportCli, CaseAndSheetTogether) {
    Json c =
        CurrentCase({{"casingWidth", "1300"}, {"waterDropMax", "10"}}, {{"project", "P1"}, {"tag", "AHU-7"}});
    c["coilSettings"]["rows"] = "6排";
    c["selection"]["basis"] = "method";
    const std::string path = Write("saved.json", c.dump());
    CliOutput r = RunCli("check --case '" + path + "' --report '" + Path("sheet.txt") + "' --project P2");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string text = Read(Path("sheet.txt"));
    EXPECT_NE(text.find("\n  项目名称" + std::string(14, ' ') + "P2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  设备编号" + std::string(14, ' ') + "AHU-7\n"), std::string::npos) << text;
    // The casing as the requirements give it, no other; the method's water drop of the default
    // coil (44.2 kPa) fails the limit of 10 kPa.
    EXPECT_NE(text.find("\n  箱体内宽 × 内高" + std::string(7, ' ') + "1300 × — mm\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("1150"), std::string::npos) << text;
    EXPECT_NE(text.find("\n  水阻力" + std::string(16, ' ') + "≤10 kPa" + std::string(9, ' ') + "44.2 kPa" +
                        std::string(8, ' ') + "不合格\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\n性能（经验公式）\n"), std::string::npos) << text;
    // The case's coil panel holds 8 rows: the sheet describes that coil, not the coil settings
    // window's last choice of 6 rows.
    EXPECT_NE(text.find("\n  排数" + std::string(18, ' ') + "8\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("6排"), std::string::npos) << text;
}

// A case saved in the heating mode is reported as the window reports it, on the heating sheet: the
// heating check of its panels with steam at the case's 0.2 MPa (133.232 °C by the heat-source
// window's polynomial), judged on the physical basis alone; a PDF of it is one page.
TEST_F(CaseReportCli, HeatingCaseGivesTheHeatingSheet) {
    Json c = CurrentCase(Json::object(), {{"project", "新风预热"}});
    c["version"] = 6;
    c["mode"] = "heating";
    c["heat_source"] = "steam";
    c["steam_pressure_mpa"] = 0.2;
    c["state1"]["texts"][0] = "5";
    // The after-coil panel as the window's heating check leaves it: the wanted dry bulb and a
    // moisture content, ticked (the heating check writes the entering air's again).
    c["state2"] = {{"texts", {"30", "", "", "", "3.5", ""}},
                   {"known", {true, false, false, false, true, false}}};
    const std::string path = Write("heating.json", c.dump());
    CliOutput r = RunCli("check --case '" + path + "' --report '" + Path("sheet.txt") + "'");
    // The case's mode chooses the heating check: its output, no cooling failure.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("Heating condition"), std::string::npos) << r.out;
    CliOutput j = RunCli("check --case '" + path + "' --json");
    EXPECT_EQ(j.exitCode, 0) << j.err;
    EXPECT_NE(j.out.find("\"mode\":\"heating\""), std::string::npos) << j.out;
    // --mode cooling over the case checks it as a cooling coil.
    CliOutput cooling = RunCli("check --case '" + path + "' --mode cooling --json");
    EXPECT_EQ(cooling.out.find("\"mode\":\"heating\""), std::string::npos) << cooling.out;
    const std::string text = Read(Path("sheet.txt"));
    EXPECT_EQ(text.rfind("加热盘管校核计算书\n", 0), 0u) << text;
    // Captions in a column of 22 display columns (an ideograph two, "（" and "）" two).
    auto at = [](const std::string& label, size_t width, const std::string& value) {
        return "\n  " + label + std::string(22 - width, ' ') + value + "\n";
    };
    for (const std::string& line : {at("项目名称", 8, "新风预热"), at("热源", 4, "蒸汽"),
                                    at("蒸汽压力（表压）", 16, "0.2 MPa"), at("饱和温度", 8, "133.2 ℃"),
                                    std::string("\n  加热工况仅按物理模型计算（经验公式为表冷关联式）。\n"),
                                    std::string("\n判定（物理模型）\n")})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    for (const char* gone : {"表冷器", "总冷量", "交叉校核"})
        EXPECT_EQ(text.find(gone), std::string::npos) << gone << "\n" << text;
#ifdef QUELVANE_CLI_HAS_PDF
    CliOutput pdf = RunCli("check --case '" + path + "' --report '" + Path("sheet.pdf") + "'");
    EXPECT_NE(pdf.exitCode, 2) << pdf.err;
    FILE* p = popen(("pdftotext -enc UTF-8 '" + Path("sheet.pdf") + "' - 2>/dev/null").c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\f'), 1) << out;
    EXPECT_EQ(out.rfind("加热盘管校核计算书", 0), 0u) << out;
#endif
}

// The construction block describes the coil checked.
TEST_F(CaseReportCli, ConstructionIsTheCheckedCoil) {
    CliOutput r =
        RunCli("check --rows 6 --width 1400 --height 836 --fin-pitch 2.1 --circuits 0.5 --report '" +
               Path("s.txt") + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string text = Read(Path("s.txt"));
    // Caption column of 22 display columns, an ideograph two wide: "排数" 4, "片距 × 片厚" 11,
    // "宽 × 高 × 台数" 14; 836 mm over the 38 mm pitch is 22 tubes a row, half a circuit each.
    auto line = [](const std::string& label, size_t width, const std::string& rest) {
        return "\n  " + label + std::string(22 - width, ' ') + rest + "\n";
    };
    for (const std::string& expected :
         {line("排数", 4, "6"), line("片距 × 片厚", 11, "2.1 × 0.15 mm"),
          line("宽 × 高 × 台数", 14, "1400 × 836 mm × 1"), line("水路数", 6, "11  (0.5倍水通路)")})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST_F(CaseReportCli, SheetProblems) {
    // A name that is neither .pdf nor .txt, a folder that does not exist: exit 2, nothing written.
    CliOutput name = RunCli("check --report '" + Path("sheet.doc") + "'");
    EXPECT_EQ(name.exitCode, 2);
    EXPECT_NE(name.err.find("--report: the name must end in .pdf or .txt"), std::string::npos) << name.err;
    CliOutput folder = RunCli("check --report '" + Path("missing/sheet.txt") + "'");
    EXPECT_EQ(folder.exitCode, 2);
    EXPECT_NE(
        folder.err.find("error: --report: " + Path("missing/sheet.txt") + ": No such file or directory"),
        std::string::npos)
        << folder.err;
    // A check that stops writes no sheet; an old sheet stays as it was.
    Write("old.txt", "old sheet");
    CliOutput stopped = RunCli("check --t2 34 --report '" + Path("old.txt") + "'");
    EXPECT_EQ(stopped.exitCode, 3);
    EXPECT_NE(stopped.err.find("no rating sheet written"), std::string::npos) << stopped.err;
    EXPECT_EQ(Read(Path("old.txt")), "old sheet");
    EXPECT_EQ(Files(), std::vector<std::string>{"old.txt"});
    // A sheet replaces an old one whole.
    ASSERT_EQ(RunCli("check --report '" + Path("old.txt") + "'").exitCode, 0);
    EXPECT_EQ(Read(Path("old.txt")).rfind("表冷器校核计算书\n", 0), 0u);
    EXPECT_EQ(Files(), std::vector<std::string>{"old.txt"});
}

// The sheet replaces the file a link names (the link stays a link), keeps that file's mode, and an
// empty name is refused rather than taken for no sheet.
TEST_F(CaseReportCli, SheetThroughALinkKeepsTheFilesMode) {
    Write("kept.txt", "old sheet");
    ::chmod(Path("kept.txt").c_str(), 0600);
    ::symlink("kept.txt", Path("link.txt").c_str());
    CliOutput r = RunCli("check --report '" + Path("link.txt") + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Read(Path("kept.txt")).rfind("表冷器校核计算书\n", 0), 0u);
    struct stat st {};
    ASSERT_EQ(::lstat(Path("link.txt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(Path("kept.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(Files(), (std::vector<std::string>{"kept.txt", "link.txt"}));

    CliOutput empty = RunCli("check --report ''");
    EXPECT_EQ(empty.exitCode, 2);
    EXPECT_TRUE(empty.out.empty());
    EXPECT_NE(empty.err.find("--report: a file name is required"), std::string::npos) << empty.err;
}

#ifdef QUELVANE_CLI_HAS_PDF
// The text of a PDF as pdftotext (poppler-utils, installed by the set-up) reads it, in the order the
// page draws it (-raw: the two columns are not interleaved line by line).
std::string PdfText(const std::string& pdf) {
    std::string out;
    FILE* p = popen(("pdftotext -raw -enc UTF-8 '" + pdf + "' - 2>/dev/null").c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    pclose(p);
    return out;
}

std::string WithoutLineBreaks(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '\n'), s.end());
    return s;
}

// The sheet of the default duty is one A4 page; --report-chart adds the chart on a second. The PDF
// carries the text sheet's blocks in the same order.
TEST_F(CaseReportCli, PdfPagesAndBlocks) {
    ASSERT_EQ(RunCli("check --report '" + Path("one.pdf") + "'").exitCode, 0);
    ASSERT_EQ(RunCli("check --report '" + Path("two.pdf") + "' --report-chart").exitCode, 0);
    ASSERT_EQ(RunCli("check --report '" + Path("one.txt") + "'").exitCode, 0);
    const std::string one = PdfText(Path("one.pdf")), two = PdfText(Path("two.pdf"));
    EXPECT_EQ(std::count(one.begin(), one.end(), '\f'), 1) << one;
    EXPECT_EQ(std::count(two.begin(), two.end(), '\f'), 2);
    // pdftotext -raw reads the page in painting order: the header, the left column, the right,
    // then across the page; each title on a line of its own.
    const std::vector<std::string> titles = BlockTitles(Read(Path("one.txt")));
    ASSERT_EQ(titles.size(), 7u);
    EXPECT_EQ(BlockTitles(one), titles) << one;
    // --report-chart needs a PDF sheet.
    CliOutput txt = RunCli("check --report '" + Path("c.txt") + "' --report-chart");
    EXPECT_EQ(txt.exitCode, 2);
    EXPECT_NE(txt.err.find("--report-chart"), std::string::npos) << txt.err;
}

// Nothing on the sheet is cut: a remark far longer than a line, and the finding of the default
// check, come out whole (wrapped over lines, which pdftotext reads back in order); the date is ISO.
TEST_F(CaseReportCli, PdfSheetCutsNothing) {
    std::string remark;
    for (int i = 1; i <= 12; ++i)
        remark += "第" + std::to_string(i) + "段说明：冷水机房北楼改造，表冷器按夏季工况校核；";
    remark += "完";
    const std::string sheet = Path("long.pdf");
    CliOutput r = RunCli("check --report '" + sheet + "' --remark '" + remark + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string text = PdfText(sheet);
    const std::string joined = WithoutLineBreaks(text);
    EXPECT_NE(joined.find(remark), std::string::npos) << text;
    EXPECT_NE(joined.find("安全系数0.99<1：可达出风温度13.3℃，比要求的13℃高0.3K"), std::string::npos) << text;
    EXPECT_EQ(text.find("…"), std::string::npos) << text;
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char iso[16];
    std::strftime(iso, sizeof iso, "%Y-%m-%d", &tm);
    EXPECT_NE(text.find(iso), std::string::npos) << iso << "\n" << text;
}
#endif

TEST_F(CaseReportCli, PdfSheet) {
    const std::string sheet = Path("sheet.pdf");
    CliOutput r = RunCli("check --report '" + sheet + "' --project '冷水机房 North Tower'");
#ifdef QUELVANE_CLI_HAS_PDF
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Read(sheet).rfind("%PDF-", 0), 0u);
    // pdftotext (poppler-utils, installed by the set-up) reads the project and the capacity back.
    CliOutput text;
    {
        FILE* p = popen(("pdftotext -raw -enc UTF-8 '" + sheet + "' - 2>/dev/null").c_str(), "r");
        ASSERT_NE(p, nullptr);
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            text.out.append(buf, n);
        ASSERT_EQ(pclose(p), 0) << "pdftotext failed";
    }
    // 水 and 目 share their glyphs with radicals in CJK fonts: the text names the ideographs.
    EXPECT_NE(text.out.find("冷水机房 North Tower"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("项目名称"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("总冷量"), std::string::npos) << text.out;
    EXPECT_EQ(Files(), std::vector<std::string>{"sheet.pdf"});
#else
    // Built without Qt's painting: a PDF name is refused before the check runs.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("this build writes no PDF"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
    EXPECT_TRUE(Files().empty());
#endif
}
