#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <sys/mount.h>
#include <thread>

#include "CliRun.h"
#include "../TestWorkload.h"

namespace {

// A CSV file that lives as long as the test.
class TempCsv {
  public:
    explicit TempCsv(const std::string& text) {
        static int counter = 0;
        path_ = "/tmp/quelvane_batch_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) +
                ".csv";
        if (FILE* f = std::fopen(path_.c_str(), "wb")) {
            std::fwrite(text.data(), 1, text.size(), f);
            std::fclose(f);
        }
    }
    ~TempCsv() { std::remove(path_.c_str()); }
    const std::string& Path() const { return path_; }

  private:
    std::string path_;
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<nlohmann::json> JsonLines(const std::string& text) {
    std::vector<nlohmann::json> rows;
    for (const auto& line : Lines(text))
        rows.push_back(nlohmann::json::parse(line));
    return rows;
}

// Most columns are missing and take the window's design texts. Rows: 1 all defaults; 2 a coil that
// checks; 3 a water temperature that is not a number; 4 equal dry bulbs (the check stops); 5 a row
// count without a correlation (the check fails); 6 two properties for state 1; 7 too few cells.
const char* const kPlant = "t1,rh1,d1,rows,tw1\n"
                           ",,,,\n"
                           "35,60,,6,\n"
                           "34,,20,8,seven\n"
                           "13,,,,\n"
                           "34,65,,5,7\n"
                           "34,65,21,,\n"
                           "34\n";

const char* const kHeader =
    "row,patm,altitude,t1,ts1,i1,rh1,d1,t2,ts2,i2,rh2,d2,width,height,qty,rows,fin-pitch,fin-thickness,"
    "circuits,od,"
    "wall,"
    "tube-pitch,row-pitch,airflow,tw1,vw,fouling-water,fouling-air,state1_t,state1_ts,state1_i,state1_rh,"
    "state1_d,state1_rou,state2_t,"
    "state2_ts,state2_i,state2_rh,state2_d,state2_rou,state2_dew_point,state2_vapour_pressure,face_area,"
    "face_velocity,exchange_area,water_flow_area,wet_coefficient,required_efficiency,achievable_efficiency,"
    "achievable_temperature,capacity,safety_factor,water_leaving_temperature,water_flow,pipe,air_resistance,"
    "water_resistance,adp_c,adp_d_g_kg,adp_i_kj_kg,bypass_factor,contact_factor,contact_factor_e,shr,"
    "sensible_kw,latent_kw,required_kw,condensate_kg_h,achievable_t_c,achievable_d_g_kg,achievable_i_kj_kg,"
    "delivered_kw,air_mass_kg_s,adp_note,physical_t2_c,physical_d2_g_kg,physical_rh2_pct,physical_ts2_c,"
    "physical_q_total_kw,physical_q_sensible_kw,physical_shr,physical_condensate_kg_h,physical_tw2_c,"
    "physical_wet_fraction,physical_dp_air_pa,physical_dp_water_kpa,physical_ua_w_k,physical_air_h_w_m2k,"
    "physical_water_h_w_m2k,physical_fin_efficiency,physical_notes,findings,messages,error,verdict_basis,"
    "verdict,verdict_missed";

// The design row: the inputs the window starts with and the results it shows after "计算", then
// the process analysis (worked out by hand in tests/core/test_process.cpp, DefaultCheckByHand: no
// apparatus dew point, E′ 0.929825, SHR 0.399456, 41.5460 + 62.4604 kW, 103.960 kW required,
// 89.0553 kg/h, 13.25684 °C / 9.01965 g/kg / 36.1751 kJ/kg reached, 102.689 kW delivered,
// 1.883333 kg/s), each a single written with 7 significant digits.
const char* const kDesignRow =
    "1,101325,,34,,,65,,13,,,95,,1000,760,1,8,2.6,0.15,1.0,15.88,0.45,38,32.91,6000,7,1.5,0,0,"
    "34,28.3,90.7,65,21.994,1.13,13,12.6,35.5,95,8.859,1.23,12.2,1423,"
    "0.76,2.19,72.4,3523.1,2.602546,0.7777778,0.7682652,13.3,104,0.99,11.7,19,DN50,182,"
    "44.2,,,,,,0.9298247,0.3994564,41.54605,62.46041,103.96,89.0553,13.25684,9.019646,36.17512,102.6885,"
    "1.883333,\"continued beyond the leaving state, the process line reaches zero moisture content without "
    "meeting saturation\"";
// After the physical rating's columns (the figures of check --json's "physical", compared in
// PhysicalColumnsAreThoseOfCheckJson): the findings, no messages, no error. The design coil lies
// outside the air-side correlation's data range (16.18 mm collars, 8 rows). Then the verdict on the
// physical basis: 13.03 °C and 9.353 g/kg leave warmer and wetter than 13 °C / 8.859 g/kg, and
// 99.78 kW is short of 103.96 kW.
const char* const kDesignRowEnd = ",leaving-unreachable;safety-below-1;physical-range,,,physical,fail,"
                                  "leaving-dry-bulb;leaving-moisture;capacity";

// The design row's cells before and after its physical columns.
void ExpectDesignRow(const std::string& line) {
    EXPECT_EQ(line.substr(0, std::strlen(kDesignRow)), kDesignRow);
    ASSERT_GE(line.size(), std::strlen(kDesignRowEnd));
    EXPECT_EQ(line.substr(line.size() - std::strlen(kDesignRowEnd)), kDesignRowEnd);
}

} // namespace

TEST(BatchCli, CsvHasOneRecordPerRowInOrderAndBrokenRowsOnlyFillTheirErrorCell) {
    TempCsv plant(kPlant);
    CliOutput r = RunCli("check --batch '" + plant.Path() + "'");
    EXPECT_EQ(r.exitCode, 3) << r.err;
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 8u) << r.out;
    EXPECT_EQ(lines[0], kHeader);
    ExpectDesignRow(lines[1]);
    for (size_t k = 1; k < lines.size(); ++k)
        EXPECT_EQ(lines[k].substr(0, 2), std::to_string(k) + ",") << lines[k];
    // Completed rows have empty message and error cells before the verdict's; the others carry the
    // reason.
    EXPECT_NE(lines[2].find(",,,physical,"), std::string::npos) << lines[2];
    EXPECT_NE(lines[3].find(",\"row 3, column tw1: 'seven' is not a number\""), std::string::npos)
        << lines[3];
    EXPECT_NE(lines[4].find("row 4: stopped: the entering and leaving dry bulbs are equal"),
              std::string::npos);
    EXPECT_NE(lines[5].find("\"row 5: failed: row count 5 has no correlation"), std::string::npos)
        << lines[5];
    EXPECT_NE(lines[6].find(",row 6: state 1: give only one of rh1 and d1"), std::string::npos) << lines[6];
    EXPECT_NE(lines[7].find(",row 7: 1 cell where the header has 5 columns"), std::string::npos) << lines[7];
    EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST(BatchCli, JsonLinesCarryInputsResultsMessagesAndErrors) {
    TempCsv plant(kPlant);
    CliOutput r = RunCli("check --batch '" + plant.Path() + "' --format jsonl");
    EXPECT_EQ(r.exitCode, 3) << r.err;
    auto rows = JsonLines(r.out);
    ASSERT_EQ(rows.size(), 7u);
    for (size_t k = 0; k < rows.size(); ++k)
        EXPECT_EQ(rows[k]["row"], k + 1);

    EXPECT_TRUE(rows[0]["error"].is_null());
    EXPECT_EQ(rows[0]["airflow"], "6000"); // a missing column: the design text
    EXPECT_EQ(rows[0]["safety_factor"], "0.99");
    EXPECT_TRUE(rows[0]["messages"].empty());

    // The bad cell is echoed as given and nothing of that row is computed.
    EXPECT_EQ(rows[2]["tw1"], "seven");
    EXPECT_EQ(rows[2]["d1"], "20");
    EXPECT_EQ(rows[2]["rh1"], ""); // the row chose the moisture content
    EXPECT_EQ(rows[2]["state1_ts"], "");
    EXPECT_EQ(rows[2]["error"], "row 3, column tw1: 'seven' is not a number");

    // The stop: the states are shown, the working-condition results stay empty, and the window's
    // message is kept.
    EXPECT_EQ(rows[3]["state1_ts"], "9.7");
    EXPECT_EQ(rows[3]["capacity"], "");
    ASSERT_EQ(rows[3]["messages"].size(), 1u);
    EXPECT_EQ(rows[3]["messages"][0], "换热器前后空气干球温度相同，不进行表冷器校核计算。");

    // The failure: the geometry was refreshed before the check failed.
    EXPECT_EQ(rows[4]["exchange_area"], "45.2");
    EXPECT_EQ(rows[4]["pipe"], "");
    EXPECT_EQ(rows[4]["messages"].size(), 1u);
    EXPECT_NE(rows[4]["error"].get<std::string>().find("row 5: failed:"), std::string::npos);
}

TEST(BatchCli, ARowGivesWhatThePlainCheckGives) {
    TempCsv plant("patm,t1,i1,t2,ts2,width,height,qty,rows,fin-pitch,airflow,tw1,vw\n"
                  "100000,32,85,14,13.2,1200,800,2,6,2.4,9000,6.5,1.2\n");
    CliOutput batch = RunCli("check --batch '" + plant.Path() + "' --format jsonl");
    ASSERT_EQ(batch.exitCode, 0) << batch.err;
    auto rows = JsonLines(batch.out);
    ASSERT_EQ(rows.size(), 1u);
    const auto& b = rows[0];
    CliOutput plain =
        RunCli("check --patm 100000 --t1 32 --i1 85 --t2 14 --ts2 13.2 --width 1200 --height 800 "
               "--qty 2 --rows 6 --fin-pitch 2.4 --airflow 9000 --tw1 6.5 --vw 1.2 --json");
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    auto p = nlohmann::json::parse(plain.out);
    for (const char* k : {"t", "ts", "i", "rh", "d", "rou"}) {
        EXPECT_EQ(b[std::string("state1_") + k], p["state1"][k]) << k;
        EXPECT_EQ(b[std::string("state2_") + k], p["state2"][k]) << k;
    }
    EXPECT_EQ(b["face_area"], p["coil"]["face_area"]);
    EXPECT_EQ(b["face_velocity"], p["coil"]["face_velocity"]);
    EXPECT_EQ(b["exchange_area"], p["coil"]["exchange_area"]);
    EXPECT_EQ(b["water_flow_area"], p["coil"]["water_flow_area"]);
    for (const char* k : {"wet_coefficient", "required_efficiency", "achievable_efficiency",
                          "achievable_temperature", "capacity", "safety_factor"})
        EXPECT_EQ(b[k], p["working"][k]) << k;
    EXPECT_EQ(b["water_leaving_temperature"], p["water"]["leaving_temperature"]);
    EXPECT_EQ(b["water_flow"], p["water"]["flow"]);
    EXPECT_EQ(b["pipe"], p["water"]["pipe"]);
    EXPECT_EQ("露点温度: " + b["state2_dew_point"].get<std::string>() + "℃", p["list"][0]);
    EXPECT_EQ("蒸汽分压: " + b["state2_vapour_pressure"].get<std::string>() + "Pa", p["list"][2]);
    EXPECT_EQ("空气阻力: " + b["air_resistance"].get<std::string>() + "Pa", p["list"][3]);
    EXPECT_EQ("水 阻 力: " + b["water_resistance"].get<std::string>() + "KPa", p["list"][4]);
    EXPECT_EQ(b["ts1"], "");
    EXPECT_EQ(b["i1"], "85");
    EXPECT_EQ(b["rh1"], "");
    EXPECT_EQ(b["ts2"], "13.2");
}

TEST(BatchCli, StandardInputAndAFileGiveTheSameRecords) {
    TempCsv plant(kPlant);
    CliOutput file = RunCli("check --batch '" + plant.Path() + "'");
    CliOutput piped = RunCli("check --batch -", kPlant);
    EXPECT_EQ(piped.exitCode, 3);
    EXPECT_EQ(piped.out, file.out);
    // Quoting, CRLF line ends, blank lines and a spreadsheet's byte-order mark are read as CSV.
    CliOutput crlf = RunCli("check --batch -", "\xEF\xBB\xBF\"t1\",rh1\r\n\r\n\"34\", 65 \r\n");
    EXPECT_EQ(crlf.exitCode, 0) << crlf.err;
    auto lines = Lines(crlf.out);
    ASSERT_EQ(lines.size(), 2u);
    ExpectDesignRow(lines[1]);
}

TEST(BatchCli, PhysicalColumnsAreThoseOfCheckJson) {
    CliOutput json = RunCli("check --json");
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const auto physical = nlohmann::json::parse(json.out)["physical"];
    // The cells as the batch writes them: each figure with DblStr, then the notes joined and quoted.
    std::string cells;
    for (const char* key : {"t2_c", "d2_g_kg", "rh2_pct", "ts2_c", "q_total_kw", "q_sensible_kw", "shr",
                            "condensate_kg_h", "tw2_c", "wet_fraction", "dp_air_pa", "dp_water_kpa", "ua_w_k",
                            "air_h_w_m2k", "water_h_w_m2k", "fin_efficiency"}) {
        char buf[32];
        const auto end = std::to_chars(buf, buf + sizeof buf, physical.at(key).get<double>()).ptr;
        cells += "," + std::string(buf, end);
    }
    ASSERT_EQ(physical["notes"].size(), 1u);
    cells += ",\"" + physical["notes"][0].get<std::string>() + "\"";
    CliOutput batch = RunCli("check --batch -", "t1\n34\n");
    auto lines = Lines(batch.out);
    ASSERT_EQ(lines.size(), 2u) << batch.err;
    EXPECT_EQ(lines[1], std::string(kDesignRow) + cells + kDesignRowEnd);
    // JSON lines: the same figures under physical_ keys. A row whose method stops (t1 = t2) or fails
    // (10 rows) is rated all the same; one whose inputs cannot be read has nulls.
    CliOutput jsonl = RunCli("check --batch - --format jsonl",
                             "t1,t2,rows,width\n34,13,,\n34,34,,\n34,13,10,\n34,13,,1e39\n");
    auto records = Lines(jsonl.out);
    ASSERT_EQ(records.size(), 4u) << jsonl.err;
    const auto done = nlohmann::json::parse(records[0]), stopped = nlohmann::json::parse(records[1]),
               tenRows = nlohmann::json::parse(records[2]), unread = nlohmann::json::parse(records[3]);
    EXPECT_EQ(done["physical_q_total_kw"], physical["q_total_kw"]);
    EXPECT_EQ(done["physical_notes"], physical["notes"]);
    EXPECT_EQ(stopped["physical_q_total_kw"], physical["q_total_kw"]);
    EXPECT_FALSE(tenRows["error"].is_null());
    EXPECT_GT(tenRows["physical_q_total_kw"].get<double>(), physical["q_total_kw"].get<double>());
    EXPECT_TRUE(unread["physical_q_total_kw"].is_null());
    EXPECT_EQ(unread["physical_notes"], nlohmann::json::array());
    // Fouling columns reach the rating.
    CliOutput fouled = RunCli("check --batch - --format jsonl", "fouling-water\n0.000176\n");
    EXPECT_LT(nlohmann::json::parse(Lines(fouled.out).at(0))["physical_q_total_kw"].get<double>(),
              physical["q_total_kw"].get<double>());
}

TEST(BatchCli, ManyRowsKeepTheirOrderOnEveryThreadCount) {
    // Dry bulbs that differ from row to row, so that a record out of place shows. (A fifth of the
    // rows under the sanitizers' light workload: still many per thread.)
    std::string csv = "t1,rh1,airflow\n";
    const int n = quelvane::testing::Workload(600, 120);
    for (int k = 0; k < n; ++k)
        csv += std::to_string(24 + k % 13) + "." + std::to_string(k % 10) + "," +
               std::to_string(45 + k % 50) + "," + std::to_string(3000 + 7 * k) + "\n";
    TempCsv many(csv);
    ::setenv("QUELVANE_BATCH_THREADS", "1", 1);
    CliOutput one = RunCli("check --batch '" + many.Path() + "' --format jsonl");
    ::setenv("QUELVANE_BATCH_THREADS", "7", 1);
    CliOutput seven = RunCli("check --batch '" + many.Path() + "' --format jsonl");
    ::unsetenv("QUELVANE_BATCH_THREADS");
    CliOutput all = RunCli("check --batch '" + many.Path() + "' --format jsonl");
    EXPECT_EQ(all.exitCode, 0) << all.err;
    EXPECT_TRUE(all.err.empty()) << all.err; // no progress line on a file
    EXPECT_EQ(one.out, all.out);
    EXPECT_EQ(seven.out, all.out);
    auto rows = JsonLines(all.out);
    ASSERT_EQ(rows.size(), static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        EXPECT_EQ(rows[k]["row"], k + 1);
        EXPECT_EQ(rows[k]["airflow"], std::to_string(3000 + 7 * k));
        EXPECT_EQ(std::stod(rows[k]["state1_t"].get<std::string>()),
                  std::stod(rows[k]["t1"].get<std::string>()));
    }
}

TEST(BatchCli, AFileThatCannotBeReadOrAWrongHeaderStopsBeforeAnyRow) {
    struct Case {
        const char* csv;
        const char* says;
    } cases[] = {
        {"t1,rh1,capacity\n34,65,1\n",
         "column 'capacity' is not an input and has the name of a result column"},
        {"error,t1\nx,34\n", "column 'error' is not an input"},
        {"tag,t1,tag\nA,34,B\n", "column 'tag' appears twice"},
        {"t1,rh1,t1\n34,65,35\n", "column 't1' appears twice"},
        {"t1,,rh1\n34,,65\n", "column 2 of the header has no name"},
        {"", "no header row"},
        {"t1,rh1\n34,65\n35,\"60\n", "not well-formed CSV in data row 2"},
        {"t1,rh1\n34,6\"5\n", "not well-formed CSV in data row 1"},
    };
    for (const auto& c : cases) {
        TempCsv bad(c.csv);
        CliOutput r = RunCli("check --batch '" + bad.Path() + "'");
        EXPECT_EQ(r.exitCode, 2) << c.csv;
        EXPECT_TRUE(r.out.empty()) << c.csv << r.out;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.csv << ": " << r.err;
    }
    CliOutput missing = RunCli("check --batch /nonexistent/plant.csv");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.out.empty());
    EXPECT_NE(missing.err.find("cannot read /nonexistent/plant.csv"), std::string::npos) << missing.err;
}

TEST(BatchCli, EveryRowCompletedExitsWithZero) {
    CliOutput r = RunCli("check --batch -", "rows,tw1\n8,7\n6,6\n4,\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Lines(r.out).size(), 4u);
    CliOutput header = RunCli("check --batch - --format jsonl", "rows,tw1\n");
    EXPECT_EQ(header.exitCode, 0);
    EXPECT_TRUE(header.out.empty());
}

// Each record carries its check's finding codes; a row with air that cannot exist is not checked
// and says why in its error cell; --strict exits 4 when a completed row has an error finding.
TEST(BatchCli, FindingsColumnAndImpossibleStates) {
    const char* const input = "t1,rh1,t2,rh2,airflow\n27,50,13.5,,\n,,,,60000\n,,,150,\n";
    CliOutput r = RunCli("check --batch - --format jsonl", input);
    EXPECT_EQ(r.exitCode, 3) << r.err;
    auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u);
    auto plausible = nlohmann::json::parse(lines[0]), tooMuchAir = nlohmann::json::parse(lines[1]),
         impossible = nlohmann::json::parse(lines[2]);
    // The check finds nothing; the physical rating gives the plausible coil more than 20 % more
    // capacity than required, and the design coil lies outside its air-side correlation's range.
    EXPECT_EQ(plausible["findings"], "physical-oversized;physical-range");
    EXPECT_EQ(tooMuchAir["findings"], "water-above-air;leaving-unreachable;safety-below-1;face-velocity-high;"
                                      "coil-partly-dry;physical-range");
    EXPECT_TRUE(tooMuchAir["error"].is_null());
    EXPECT_EQ(impossible["error"], "row 3: not checked: --rh2 150 is outside 0 .. 100 %: no such air exists");
    EXPECT_EQ(impossible["capacity"], "");

    EXPECT_EQ(RunCli("check --batch - --strict", "airflow\n6000\n60000\n").exitCode, 4);
    EXPECT_EQ(RunCli("check --batch - --strict", "t1,rh1\n27,50\n").exitCode, 0);
}

// Columns the check does not know (a tag, a remark, a misspelt input) come out unchanged where they
// stood: each after the input column that precedes it in the file, or first when none does. They
// are named once on stderr and change nothing in the check.
TEST(BatchCli, UnknownColumnsPassThroughInTheirPlaceAndAreNamedOnce) {
    const std::string csv = "tag,t1,rh1,remark,rows,rh2x\n"
                            "AHU-1,35,60,\"north, roof\",6,80\n"
                            "AHU-2,34,65,,8,\n";
    TempCsv file(csv);
    CliOutput r = RunCli("check --batch '" + file.Path() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u);
    const std::string header = lines[0];
    EXPECT_EQ(header.rfind("row,tag,patm,altitude,t1,ts1,i1,rh1,remark,d1,", 0), 0u) << header;
    EXPECT_NE(header.find(",rows,rh2x,fin-pitch,"), std::string::npos) << header;
    EXPECT_EQ(lines[1].rfind("1,AHU-1,101325,,35,,,60,\"north, roof\",,", 0), 0u) << lines[1];
    EXPECT_NE(lines[1].find(",6,80,2.6,"), std::string::npos) << lines[1];
    EXPECT_NE(lines[2].find(",8,,2.6,"), std::string::npos) << lines[2];
    // Named once, in file order, however many rows there are.
    const std::string note = "not check inputs, passed through unchanged: tag, remark, rh2x";
    ASSERT_NE(r.err.find(note), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(note), r.err.rfind(note)) << r.err;

    // The misspelt "rh2x" is not the humidity: row 1 is the same check as one without the extras.
    TempCsv plain("t1,rh1,rows\n35,60,6\n34,65,8\n");
    CliOutput q = RunCli("check --batch '" + plain.Path() + "' --format jsonl");
    CliOutput j = RunCli("check --batch '" + file.Path() + "' --format jsonl");
    ASSERT_EQ(q.exitCode, 0) << q.err;
    ASSERT_EQ(j.exitCode, 0) << j.err;
    const auto withExtras = JsonLines(j.out), without = JsonLines(q.out);
    ASSERT_EQ(withExtras.size(), 2u);
    ASSERT_EQ(without.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
        nlohmann::json a = withExtras[k];
        for (const char* extra : {"tag", "remark", "rh2x"}) {
            ASSERT_TRUE(a.contains(extra)) << extra;
            a.erase(extra);
        }
        EXPECT_EQ(a, without[k]);
    }
    EXPECT_EQ(withExtras[0]["remark"], "north, roof");
    EXPECT_EQ(withExtras[1]["tag"], "AHU-2");
    // JSON lines keep the same order of keys as the CSV columns.
    std::vector<std::string> keys;
    const auto first = nlohmann::ordered_json::parse(Lines(j.out)[0]);
    for (auto it = first.begin(); keys.size() < 10 && it != first.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"row", "tag", "patm", "altitude", "t1", "ts1", "i1", "rh1",
                                              "remark", "d1"}));
}

// Rows shorter than the header: every cell beyond a row's end is empty (a passed-through column) or
// the design text (an input), never read from past the row.
TEST(BatchCli, ShortRowsReadNothingPastTheirEnd) {
    TempCsv file("tag,t1,remark,rows\nA\nB,35\n");
    CliOutput r = RunCli("check --batch '" + file.Path() + "' --format jsonl");
    EXPECT_EQ(r.exitCode, 3) << r.err;
    const auto rows = JsonLines(r.out);
    ASSERT_EQ(rows.size(), 2u) << r.out;
    const struct {
        const char* tag;
        const char* t1; // the cell, or the design's 34 where the row has none
        const char* error;
    } expected[] = {{"A", "34", "row 1: 1 cell where the header has 4 columns"},
                    {"B", "35", "row 2: 2 cells where the header has 4 columns"}};
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_EQ(rows[k]["tag"], expected[k].tag);
        EXPECT_EQ(rows[k]["t1"], expected[k].t1);
        EXPECT_EQ(rows[k]["remark"], "");
        EXPECT_EQ(rows[k]["rows"], "8"); // the design's row count
        EXPECT_EQ(rows[k]["error"], expected[k].error);
    }
}

// A thread count beyond the machine's cores is clamped to them, and said so; the records are
// those of the default count.
TEST(BatchCli, ThreadsBeyondTheCoresAreClamped) {
    TempCsv file("t1,rh1\n34,65\n30,50\n");
    ::setenv("QUELVANE_BATCH_THREADS", "1000000", 1);
    CliOutput many = RunCli("check --batch '" + file.Path() + "'");
    ::unsetenv("QUELVANE_BATCH_THREADS");
    CliOutput plain = RunCli("check --batch '" + file.Path() + "'");
    ASSERT_EQ(many.exitCode, 0) << many.err;
    EXPECT_EQ(many.out, plain.out);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    EXPECT_EQ(many.err, "warning: QUELVANE_BATCH_THREADS='1000000' is more than the machine's " +
                            std::to_string(cores) + (cores == 1 ? " core" : " cores") + "; using " +
                            std::to_string(cores) + "\n");
}

// A write that fails stops the batch: on /dev/full at the header, before any row; on a small file
// system that fills up, at the row whose record no longer fits, long before the last row.
TEST(BatchCli, AFailedWriteStopsTheBatch) {
    std::string csv = "t1,rh1\n";
    const int n = 3000;
    for (int k = 0; k < n; ++k)
        csv += std::to_string(25 + k % 10) + ",60\n";
    TempCsv file(csv);
    CliOutput full = RunCli("check --batch '" + file.Path() + "' >/dev/full");
    EXPECT_EQ(full.exitCode, 2);
    EXPECT_NE(full.err.find("error: the results could not be written; the batch stopped\n"),
              std::string::npos)
        << full.err;

    char name[] = "/tmp/quelvane-batch-full-XXXXXX";
    ASSERT_TRUE(::mkdtemp(name));
    const std::string folder = name;
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
        ::rmdir(folder.c_str());
        GTEST_SKIP() << "this machine does not let the test mount a file system";
    }
    CliOutput r = RunCli("check --batch '" + file.Path() + "' >'" + folder + "/out.csv'");
    ::umount2(folder.c_str(), MNT_DETACH);
    ::rmdir(folder.c_str());
    EXPECT_EQ(r.exitCode, 2);
    // Each record is some 400 bytes: 64 KB holds fewer than 200 of the 3000.
    const std::string lead = "error: the results could not be written after row ";
    const size_t at = r.err.find(lead);
    ASSERT_NE(at, std::string::npos) << r.err;
    const int after = std::stoi(r.err.substr(at + lead.size()));
    EXPECT_GT(after, 0) << r.err;
    EXPECT_LT(after, 200) << r.err;
}

// The requirements as columns named as check's options: each row judged on its basis with its
// limits, as check judges the same options; a bad requirement cell is named by its column.
TEST(BatchCli, RequirementColumnsGiveTheVerdict) {
    TempCsv plant("t2,rh2,basis,air-drop-max,casing-width,tw2\n"
                  "16,90,physical,,,\n"
                  "16,90,physical,,999,\n"
                  "16,90,method,1,,\n"
                  "16,90,physical,-5,,\n"
                  "16,90,method,,,12\n");
    CliOutput r = RunCli("check --batch '" + plant.Path() + "' --format jsonl");
    auto rows = JsonLines(r.out);
    ASSERT_EQ(rows.size(), 5u) << r.err;
    EXPECT_EQ(rows[0]["verdict_basis"], "physical");
    EXPECT_EQ(rows[0]["verdict"], "pass");
    EXPECT_EQ(rows[0]["verdict_missed"], "");
    EXPECT_EQ(rows[1]["verdict"], "fail");
    EXPECT_EQ(rows[1]["verdict_missed"], "casing-width");
    EXPECT_EQ(rows[2]["verdict_basis"], "method");
    EXPECT_EQ(rows[2]["verdict_missed"], "air-drop");
    EXPECT_EQ(rows[3]["verdict"], "");
    EXPECT_NE(rows[3]["error"].get<std::string>().find("row 4, column air-drop-max:"), std::string::npos)
        << rows[3]["error"];
    // The leaving water asked of the method: its velocity solved, the check's own Tw2 within 0.1 K.
    EXPECT_TRUE(rows[4]["error"].is_null()) << rows[4]["error"];
    EXPECT_NEAR(std::stod(rows[4]["water_leaving_temperature"].get<std::string>()), 12, 0.1);
    // The same row through check gives the same verdict.
    const auto j = nlohmann::json::parse(RunCli("check --json --t2 16 --rh2 90 --casing-width 999").out);
    EXPECT_EQ(j["verdict"]["pass"], false);
}

// A `mode` column: heating rows give what check --mode heating gives for the same inputs (hot water
// by its leaving temperature, steam by its pressure), cooling rows stay the coil check, and a mode
// that is neither is refused in its row alone.
TEST(BatchCli, ModeColumnChecksHeatingRows) {
    TempCsv rows("mode,t1,rh1,t2,airflow,rows,tw1,tw2,steam-pressure,air-drop-max\n"
                 "heating,-5,60,20,6000,2,60,50,,\n"
                 "heating,-5,60,20,6000,2,,,0.2,\n"
                 "heating,-5,60,20,6000,2,60,50,,1\n"
                 ",27,,14,,,,,,\n"
                 "boiling,27,,14,,,,,,\n");
    CliOutput batch = RunCli("check --batch '" + rows.Path() + "' --format jsonl");
    auto out = JsonLines(batch.out);
    ASSERT_EQ(out.size(), 5u) << batch.out << batch.err;
    const std::pair<size_t, std::string> plain[] = {
        {0, "check --mode heating --t1 -5 --rh1 60 --t2 20 --airflow 6000 --rows 2 --tw1 60 --tw2 50 --json"},
        {1, "check --mode heating --t1 -5 --rh1 60 --t2 20 --airflow 6000 --rows 2 --steam-pressure 0.2 "
            "--json"}};
    for (const auto& [k, args] : plain) {
        CliOutput one = RunCli(args);
        ASSERT_EQ(one.exitCode, 0) << one.err;
        const auto j = nlohmann::json::parse(one.out);
        const auto& b = out[k];
        EXPECT_EQ(b["error"], nullptr) << b.dump();
        EXPECT_EQ(b["state2_t"], j["state2"]["t"]);
        EXPECT_EQ(b["state2_d"], j["state1"]["d"]); // heating adds no moisture
        EXPECT_EQ(std::stod(b["capacity"].get<std::string>()),
                  std::round(j["heating"]["delivered_kw"].get<double>() * 10) / 10);
        EXPECT_EQ(b["verdict_basis"], "physical");
        EXPECT_EQ(b["verdict"], j["verdict"]["pass"].get<bool>() ? "pass" : "fail");
    }
    // An air drop of at most 1 Pa: the verdict misses that limit too (the first row, the same coil
    // without the limit, does not).
    EXPECT_EQ(out[2]["verdict"], "fail");
    EXPECT_NE(out[2]["verdict_missed"].get<std::string>().find("air-drop"), std::string::npos);
    EXPECT_EQ(out[0]["verdict_missed"].get<std::string>().find("air-drop"), std::string::npos);
    // An empty mode is cooling: the coil check's own columns.
    EXPECT_EQ(out[3]["error"], nullptr) << out[3].dump();
    EXPECT_NE(out[3]["wet_coefficient"], "");
    EXPECT_NE(out[4]["error"].get<std::string>().find("column mode"), std::string::npos) << out[4].dump();
}
