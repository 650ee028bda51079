// Design case files: the exact text of the design case, round trips of every field, and a table of
// broken files, each with its named problem and the caller's case left alone.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "documents/CaseFile.h"

using namespace quelvane;
using Json = nlohmann::ordered_json;

namespace {

// The design case as the file holds it: the main window's design texts and ticks, the scroll bar
// at 15 (1.5 m/s), the coil settings window's design selections and the selection window's
// defaults.
const char* const kDesignCaseText = R"({
  "format": "quelvane-case",
  "version": 6,
  "pressure": "101325",
  "state1": {
    "texts": [
      "34",
      "28.2",
      "90.7",
      "65",
      "21.994",
      "1.15"
    ],
    "known": [
      true,
      false,
      false,
      true,
      false,
      false
    ]
  },
  "state2": {
    "texts": [
      "13",
      "12.5",
      "35.5",
      "95",
      "8.859",
      "1.23"
    ],
    "known": [
      true,
      false,
      false,
      true,
      false,
      false
    ]
  },
  "coil": [
    "1000",
    "760",
    "1",
    "8",
    "2.6",
    "0.15",
    "",
    "",
    "",
    "1.0",
    "",
    "15.88",
    "0.45",
    "38",
    "32.91",
    ""
  ],
  "airflow": {
    "flow": "6000",
    "casingWidth": "1150",
    "casingHeight": "1150",
    "casingPanel": "40"
  },
  "water": {
    "velocity": "1.5",
    "velocityScroll": 15,
    "inletTemperature": "7",
    "fluid": "water",
    "glycolPct": "30"
  },
  "coilSettings": {
    "brand": "RK",
    "finPitch": "2.6",
    "waterCircuits": "1.0倍水通路",
    "rows": "8排",
    "width": "1000",
    "height": "760",
    "quantity": "1",
    "velocities": [
      "1.5",
      "3.0"
    ]
  },
  "selection": {
    "altitude": "",
    "waterSide": "leaving-temperature",
    "water": [
      "12",
      "5",
      "",
      "1.5"
    ],
    "limits": [
      "1.5",
      "2.5",
      "0.6",
      "2.0",
      "",
      "",
      "1.0",
      "",
      "",
      "2"
    ],
    "rows": [
      true,
      true,
      true,
      true,
      true,
      true
    ],
    "rank": "weight",
    "finPitches": [
      true,
      true,
      true,
      true,
      true,
      true,
      true,
      true
    ],
    "circuits": [
      true,
      true,
      true,
      true
    ],
    "tubes": [
      true,
      false,
      false
    ],
    "casing": null,
    "basis": "physical",
    "shape": [
      "4",
      "300"
    ],
    "moreRows": [
      true,
      true
    ]
  },
  "fouling": {
    "water": "0",
    "air": "0"
  },
  "requirements": {
    "capacityMargin": "",
    "airDropMax": "",
    "waterDropMax": "",
    "vyMax": "",
    "casingWidth": "",
    "casingHeight": ""
  },
  "customer": {
    "customer": "",
    "project": "",
    "remark": "",
    "tag": ""
  },
  "mode": "cooling",
  "heat_source": "hot_water",
  "steam_pressure_mpa": 0.2
}
)";

// A case unlike the design case in every field, to see that the caller's case stays untouched.
DesignCase Sentinel() {
    // Each assignment moves one part of the case off its default: the pressure text, the last of
    // the 16 coil boxes, the scroll bar, the brand index and the heating choice. A read that
    // wrongly keeps the caller's values, or writes only some of them, then leaves something
    // SameCase can tell apart from both the design case and this one.
    DesignCase c;
    c.panels.patm = "sentinel";
    c.panels.coil[15] = "x";
    c.velocityScroll = 7;
    c.coilSettings.brand = 2;
    // The brace order is mode, source, then steam gauge in MPa; 0.6 lies inside the 0 to 1.4 range
    // the reader accepts, so the sentinel is itself a case the file could hold.
    c.heating = {CaseMode::Heating, physics::HeatSource::Steam, 0.6};
    return c;
}

// The text is parsed afresh on every call, so each edit works on its own copy. ordered_json keeps
// the keys in the file's order, so a dump with indent 2 of an unedited copy keeps the design
// text's layout.
Json DesignJson() {
    return Json::parse(kDesignCaseText);
}

// The design case as an older version of the format wrote it, without the keys added since.
Json DesignJsonOf(int version) {
    // The removals add up as the version falls, because each later `if` also holds for every lower
    // version. For example, version 3 loses version 6's three keys, the requirements, the
    // customer, shape and moreRows, and the five filter keys, but keeps the fluid, glycolPct and
    // fouling.
    Json j = DesignJson();
    j["version"] = version;
    // Keys first written by version 6 of the format; any lower version lacks them.
    if (version < 6)
        for (const char* key : {"mode", "heat_source", "steam_pressure_mpa"})
            j.erase(key);
    // Version 5 brought the requirements, the customer block and the selection's shape and extra
    // rows.
    if (version < 5) {
        j.erase("requirements");
        j.erase("customer");
        j["selection"].erase("shape");
        j["selection"].erase("moreRows");
    }
    // Version 4 brought the selection window's filters, its casing and its basis.
    if (version < 4)
        for (const char* key : {"finPitches", "circuits", "tubes", "casing", "basis"})
            j["selection"].erase(key);
    // Version 3 brought the water's fluid and glycol share and the fouling block.
    if (version < 3) {
        j["water"].erase("fluid");
        j["water"].erase("glycolPct");
        j.erase("fouling");
    }
    // Version 1 has no selection at all, so the subkey removals above make no difference to it.
    if (version < 2) j.erase("selection");
    return j;
}

} // namespace

TEST(CaseFile, DesignCaseText) {
    // The default case must be written byte for byte as the text above, with its two-space indent,
    // key order and final newline. A change to WriteCase's layout shows up here even when the file
    // still reads back.
    EXPECT_EQ(WriteCase(DesignCase{}), kDesignCaseText);
    DesignCase c = Sentinel();
    CaseProblem problem;
    // ASSERT stops the test on failure, so SameCase is never run on a half-read case; the English
    // message is printed with the failure.
    ASSERT_TRUE(ReadCase(kDesignCaseText, &c, &problem)) << problem.en;
    EXPECT_TRUE(SameCase(c, DesignCase{}));
}

// Each field changed on its own: the change is seen by SameCase, written, and read back.
TEST(CaseFile, EveryFieldRoundTrips) {
    // Each change has a name to tag failures with, and a mutation applied to a fresh default case.
    struct Change {
        const char* name;
        std::function<void(DesignCase&)> apply;
    };
    // A text of '9's exactly kCaseMaxTextUnits long. Each ASCII character is one unit, so this
    // sits at the limit for counting by bytes or by units alike.
    const std::string longest(kCaseMaxTextUnits, '9');
    // 16383 characters beyond the basic plane take two UTF-16 units each, plus one: 32767 units.
    std::string astral;
    // Each emoji is four UTF-8 bytes but two UTF-16 units, so the string is 65533 bytes and 32767
    // units. Only a limit counted in UTF-16 units accepts it while refusing the 16384-emoji text
    // in the broken table.
    for (int i = 0; i < 16383; ++i)
        astral += "\xF0\x9F\x98\x80"; // U+1F600
    // The single ASCII character adds one unit, giving an odd total that lands on the limit rather
    // than one below it.
    astral += "x";
    // Every change moves one field away from its default, so the first check in the loop shows
    // that SameCase compares that field.
    const std::vector<Change> changes = {
        {"pressure", [](DesignCase& c) { c.panels.patm = "100000"; }},
        {"state1 text", [](DesignCase& c) { c.panels.state1[4] = "18.5"; }},
        {"state1 tick", [](DesignCase& c) { c.panels.known1[4] = true; }},
        {"state2 text", [](DesignCase& c) { c.panels.state2[0] = "12.5"; }},
        {"state2 tick", [](DesignCase& c) { c.panels.known2[3] = false; }},
        {"coil first", [](DesignCase& c) { c.panels.coil[0] = "1200"; }},
        {"coil spare", [](DesignCase& c) { c.panels.coil[15] = "备"; }},
        {"air flow", [](DesignCase& c) { c.panels.airflow = "8000"; }},
        {"casing width", [](DesignCase& c) { c.casing.width = "1300"; }},
        {"casing height", [](DesignCase& c) { c.casing.height = "900"; }},
        {"casing panel", [](DesignCase& c) { c.casing.panel = "50"; }},
        {"water velocity", [](DesignCase& c) { c.panels.vw = "2"; }},
        {"scroll bar", [](DesignCase& c) { c.velocityScroll = 30; }},
        {"scroll bar low", [](DesignCase& c) { c.velocityScroll = 1; }},
        {"water inlet", [](DesignCase& c) { c.panels.tw1 = "6.5"; }},
        {"fluid", [](DesignCase& c) { c.panels.fluid = physics::FluidKind::PropyleneGlycol; }},
        {"glycol",
         [](DesignCase& c) {
             // The percent is set together with a glycol fluid, so the round trip carries both the
             // fluid and its share.
             c.panels.fluid = physics::FluidKind::EthyleneGlycol;
             c.panels.glycol = "35.5";
         }},
        {"brand", [](DesignCase& c) { c.coilSettings.brand = 3; }},
        {"fin pitch", [](DesignCase& c) { c.coilSettings.finPitch = 7; }},
        {"water circuits", [](DesignCase& c) { c.coilSettings.waterCircuits = 0; }},
        {"rows", [](DesignCase& c) { c.coilSettings.rows = 0; }},
        {"settings width", [](DesignCase& c) { c.coilSettings.lists[0] = "1200"; }},
        {"settings height", [](DesignCase& c) { c.coilSettings.lists[1] = "988"; }},
        {"settings quantity", [](DesignCase& c) { c.coilSettings.lists[2] = "2"; }},
        {"face velocity", [](DesignCase& c) { c.coilSettings.velocity[1] = "2.5"; }},
        {"site altitude", [](DesignCase& c) { c.selection.altitude = "1890"; }},
        {"water side", [](DesignCase& c) { c.selection.waterSide = 3; }},
        {"water side value", [](DesignCase& c) { c.selection.water[2] = "18"; }},
        {"selection limit", [](DesignCase& c) { c.selection.limits[9] = "6"; }},
        {"shape aspect", [](DesignCase& c) { c.selection.shape[0] = "3"; }},
        {"shape least height", [](DesignCase& c) { c.selection.shape[1] = ""; }},
        {"12 rows", [](DesignCase& c) { c.selection.moreRows[1] = false; }},
        {"row tick", [](DesignCase& c) { c.selection.rows[0] = false; }},
        {"ranking", [](DesignCase& c) { c.selection.rank = 3; }},
        {"fin pitch filter", [](DesignCase& c) { c.selection.finPitches[7] = false; }},
        {"circuit filter", [](DesignCase& c) { c.selection.circuits[0] = false; }},
        {"tube filter",
         [](DesignCase& c) {
             // All three tube ticks change at once, including the two that are false by default.
             c.selection.tubes = {false, true, true};
         }},
        {"casing typed",
         [](DesignCase& c) {
             // The design file holds null for the casing. Here a typed casing is set, and the next
             // row sets a casing of two empty texts, which must come back engaged and empty rather
             // than as null.
             c.selection.casing = std::array<std::string, 2>{"2000", "900"};
         }},
        {"casing without limits", [](DesignCase& c) { c.selection.casing = std::array<std::string, 2>{}; }},
        {"basis", [](DesignCase& c) { c.selection.basis = 1; }},
        {"water-side fouling", [](DesignCase& c) { c.panels.foulingWater = "0.000176"; }},
        {"air-side fouling", [](DesignCase& c) { c.panels.foulingAir = "0.0001"; }},
        {"texts as typed", [](DesignCase& c) { c.panels.state1[0] = " 3 4,5 \"quoted\" \\ ×"; }},
        {"empty text", [](DesignCase& c) { c.panels.patm = ""; }},
        {"longest text", [&](DesignCase& c) { c.panels.coil[3] = longest; }},
        {"longest astral text", [&](DesignCase& c) { c.coilSettings.velocity[0] = astral; }},
        {"heating mode", [](DesignCase& c) { c.heating.mode = CaseMode::Heating; }},
        {"steam", [](DesignCase& c) { c.heating.source = physics::HeatSource::Steam; }},
        {"highest steam pressure", [](DesignCase& c) { c.heating.steamGauge = 1.4; }},
        {"steam at atmospheric pressure", [](DesignCase& c) { c.heating.steamGauge = 0; }},
        {"steam pressure between the list's", [](DesignCase& c) { c.heating.steamGauge = 0.35; }},
    };
    // Each change starts from a fresh default case. Reading into the sentinel means that a field
    // the reader skipped would keep the sentinel's value and fail SameCase.
    for (const Change& ch : changes) {
        DesignCase c;
        ch.apply(c);
        EXPECT_FALSE(SameCase(c, DesignCase{})) << ch.name;
        DesignCase back = Sentinel();
        CaseProblem problem;
        // ASSERT inside the loop ends the whole test at the first change that fails to read, and
        // names that change.
        ASSERT_TRUE(ReadCase(WriteCase(c), &back, &problem)) << ch.name << ": " << problem.en;
        EXPECT_TRUE(SameCase(back, c)) << ch.name;
    }
}

// Every broken file names its problem and the key, and leaves the caller's case as it was.
namespace {

// A case with the key "a" holding `levels` nested empty lists.
std::string Nested(size_t levels) {
    // Version 1 is used so that no later key is required. At the allowed depth the parse succeeds
    // and the first complaint is the unknown key "a"; one level more must be refused as too deep
    // before any key is looked at.
    return "{\"format\": \"quelvane-case\", \"version\": 1, \"a\": " + std::string(levels, '[') +
           std::string(levels, ']') + "}";
}

// The design case followed by spaces up to `size` bytes (JSON allows white space after the value).
std::string Padded(size_t size) {
    // resize pads with spaces up to `size`. The text stays valid JSON, and only its byte count
    // changes.
    std::string s = kDesignCaseText;
    s.resize(size, ' ');
    return s;
}

std::string Replaced(std::string s, const std::string& from, const std::string& to) {
    // Only the first occurrence of `from` is replaced.
    const size_t at = s.find(from);
    // A missing anchor is recorded as a non-fatal failure and the text comes back unchanged. A row
    // whose anchor has vanished from the design text therefore fails, rather than quietly reading
    // the design file.
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

} // namespace

// The size limit counts bytes: a case of exactly kCaseMaxBytes is read.
TEST(CaseFile, CaseOfExactlyTheSizeLimitIsRead) {
    DesignCase c = Sentinel();
    CaseProblem problem;
    // A file of exactly the limit is accepted. The "one byte beyond" row in the broken table
    // refuses limit plus one, which pins the comparison to "greater than" and not "at least".
    EXPECT_TRUE(ReadCase(Padded(kCaseMaxBytes), &c, &problem)) << problem.en;
    // 1048576 is 1024 × 1024 bytes; the check fixes the limit's value as well as its meaning.
    EXPECT_EQ(kCaseMaxBytes, 1048576u);
}

TEST(CaseFile, BrokenFiles) {
    // Each row gives a name for messages, a generator of the file's bytes, the expected error and
    // the expected key path. The key is empty for errors that concern the whole file rather than
    // one key.
    struct Broken {
        const char* name;
        std::function<std::string()> bytes;
        CaseError error;
        const char* key;
    };
    // edit turns a mutation of the parsed design file into a byte generator. Each call reparses
    // the design text, applies the mutation and dumps with indent 2, so the rows share nothing.
    auto edit = [](std::function<void(Json&)> f) {
        return [f] {
            Json j = DesignJson();
            f(j);
            return j.dump(2);
        };
    };
    // text wraps fixed bytes, for files that are not valid JSON or whose exact spelling matters,
    // such as duplicate keys that a JSON object could not hold.
    auto text = [](std::string s) { return [s] { return s; }; };
    // A std::string copy of the text, so substr and Replaced can cut and edit it.
    const std::string design = kDesignCaseText;
    const std::vector<Broken> table = {
        {"truncated", text(design.substr(0, design.size() / 2)), CaseError::NotJson, ""},
        {"truncated by one byte", text(design.substr(0, design.size() - 3)), CaseError::NotJson, ""},
        {"empty file", text(""), CaseError::NotJson, ""},
        {"not JSON", text("pressure = 101325\n"), CaseError::NotJson, ""},
        {"binary", text(std::string("\xFF\xFE\x00\x01", 4)), CaseError::NotJson, ""},
        {"ill-formed UTF-8 in a text", text("{\"format\": \"quelvane-case\", \"pressure\": \"\xC3\x28\"}"),
         CaseError::NotJson, ""},
        {"a list, not an object", text("[1, 2]"), CaseError::WrongFormat, "format"},
        {"no format", edit([](Json& j) { j.erase("format"); }), CaseError::WrongFormat, "format"},
        {"another format", edit([](Json& j) { j["format"] = "quelvane-chart"; }), CaseError::WrongFormat,
         "format"},
        {"format not a text", edit([](Json& j) { j["format"] = 1; }), CaseError::WrongFormat, "format"},
        {"newer version", edit([](Json& j) { j["version"] = 7; }), CaseError::WrongVersion, "version"},
        {"unknown mode", edit([](Json& j) { j["mode"] = "warming"; }), CaseError::UnknownChoice, "mode"},
        {"mode in Chinese", edit([](Json& j) { j["mode"] = "加热"; }), CaseError::UnknownChoice, "mode"},
        {"unknown heat source", edit([](Json& j) { j["heat_source"] = "electric"; }),
         CaseError::UnknownChoice, "heat_source"},
        {"heat source as written in the window", edit([](Json& j) { j["heat_source"] = "蒸汽"; }),
         CaseError::UnknownChoice, "heat_source"},
        {"steam pressure as text", edit([](Json& j) { j["steam_pressure_mpa"] = "0.2"; }),
         CaseError::WrongType, "steam_pressure_mpa"},
        {"steam pressure beyond 1.4", edit([](Json& j) { j["steam_pressure_mpa"] = 1.41; }),
         CaseError::OutOfRange, "steam_pressure_mpa"},
        {"steam pressure below 0", edit([](Json& j) { j["steam_pressure_mpa"] = -0.1; }),
         CaseError::OutOfRange, "steam_pressure_mpa"},
        {"version 6 without the mode", edit([](Json& j) { j.erase("mode"); }), CaseError::MissingKey, "mode"},
        {"version 6 without the steam pressure", edit([](Json& j) { j.erase("steam_pressure_mpa"); }),
         CaseError::MissingKey, "steam_pressure_mpa"},
        {"version 5 with a mode", edit([](Json& j) {
             // The whole object is replaced by the version-5 file, and then a key of version 6 is
             // added; a key newer than the file's version counts as unknown.
             j = DesignJsonOf(5);
             j["mode"] = "heating";
         }),
         CaseError::UnknownKey, "mode"},
        {"version 2 with a fluid", edit([](Json& j) {
             // Version 2 has no fluid. An added one is reported with its dotted path, water.fluid.
             j = DesignJsonOf(2);
             j["water"]["fluid"] = "water";
         }),
         CaseError::UnknownKey, "water.fluid"},
        {"version 4 without the fluid", edit([](Json& j) { j["water"].erase("fluid"); }),
         CaseError::MissingKey, "water.fluid"},
        {"unknown fluid", edit([](Json& j) { j["water"]["fluid"] = "brine"; }), CaseError::UnknownChoice,
         "water.fluid"},
        {"glycol as number", edit([](Json& j) { j["water"]["glycolPct"] = 30; }), CaseError::WrongType,
         "water.glycolPct"},
        {"version 4 without the selection", edit([](Json& j) { j.erase("selection"); }),
         CaseError::MissingKey, "selection"},
        {"version 4 without the fouling", edit([](Json& j) { j.erase("fouling"); }), CaseError::MissingKey,
         "fouling"},
        {"fouling as a number", edit([](Json& j) { j["fouling"]["water"] = 0.0001; }), CaseError::WrongType,
         "fouling.water"},
        {"fouling without the air side", edit([](Json& j) { j["fouling"].erase("air"); }),
         CaseError::MissingKey, "fouling.air"},
        {"version 2 with the fouling", edit([](Json& j) {
             // The design file's fouling block is put into a version-2 file; fouling is version
             // 3's, so the key is unknown there.
             j = DesignJsonOf(2);
             j["fouling"] = DesignJson()["fouling"];
         }),
         CaseError::UnknownKey, "fouling"},
        {"version 1 with a selection", edit([](Json& j) {
             // The selection as versions 2 and 3 hold it, without later subkeys, is put into a
             // version-1 file, which has no selection at all.
             j = DesignJsonOf(1);
             j["selection"] = DesignJsonOf(2)["selection"];
         }),
         CaseError::UnknownKey, "selection"},
        {"version 3 with the selection's basis", edit([](Json& j) {
             // The basis arrived with version 4, so a version-3 file naming it is refused at
             // selection.basis.
             j = DesignJsonOf(3);
             j["selection"]["basis"] = "physical";
         }),
         CaseError::UnknownKey, "selection.basis"},
        {"version 4 without the tube filter", edit([](Json& j) { j["selection"].erase("tubes"); }),
         CaseError::MissingKey, "selection.tubes"},
        {"unknown basis", edit([](Json& j) { j["selection"]["basis"] = "cheapest"; }),
         CaseError::UnknownChoice, "selection.basis"},
        {"casing as numbers", edit([](Json& j) {
             // Two numbers where texts are expected; the key names the first bad element,
             // selection.casing[0].
             j["selection"]["casing"] = Json::array({2000, 900});
         }),
         CaseError::WrongType, "selection.casing[0]"},
        {"casing with one text", edit([](Json& j) { j["selection"]["casing"] = Json::array({"2000"}); }),
         CaseError::WrongCount, "selection.casing"},
        {"fin pitch ticks long", edit([](Json& j) { j["selection"]["finPitches"].push_back(true); }),
         CaseError::WrongCount, "selection.finPitches"},
        {"unknown water side", edit([](Json& j) { j["selection"]["waterSide"] = "pressure"; }),
         CaseError::UnknownChoice, "selection.waterSide"},
        {"unknown ranking", edit([](Json& j) { j["selection"]["rank"] = "cost"; }), CaseError::UnknownChoice,
         "selection.rank"},
        {"row ticks short", edit([](Json& j) { j["selection"]["rows"].erase(5); }), CaseError::WrongCount,
         "selection.rows"},
        {"limit as number", edit([](Json& j) { j["selection"]["limits"][0] = 1.5; }), CaseError::WrongType,
         "selection.limits[0]"},
        {"version zero", edit([](Json& j) { j["version"] = 0; }), CaseError::WrongVersion, "version"},
        {"version as text", edit([](Json& j) { j["version"] = "1"; }), CaseError::WrongType, "version"},
        {"version as fraction", edit([](Json& j) { j["version"] = 1.0; }), CaseError::WrongType, "version"},
        {"no version", edit([](Json& j) { j.erase("version"); }), CaseError::MissingKey, "version"},
        {"missing key", edit([](Json& j) { j.erase("water"); }), CaseError::MissingKey, "water"},
        {"missing nested key", edit([](Json& j) { j["coilSettings"].erase("rows"); }), CaseError::MissingKey,
         "coilSettings.rows"},
        {"missing tick list", edit([](Json& j) { j["state2"].erase("known"); }), CaseError::MissingKey,
         "state2.known"},
        {"unknown key", edit([](Json& j) { j["results"] = Json::array(); }), CaseError::UnknownKey,
         "results"},
        {"unknown nested key", edit([](Json& j) { j["state1"]["colour"] = "red"; }), CaseError::UnknownKey,
         "state1.colour"},
        {"pressure as number", edit([](Json& j) { j["pressure"] = 101325; }), CaseError::WrongType,
         "pressure"},
        {"texts null", edit([](Json& j) { j["state1"]["texts"] = nullptr; }), CaseError::WrongType,
         "state1.texts"},
        {"tick as text", edit([](Json& j) { j["state2"]["known"][3] = "yes"; }), CaseError::WrongType,
         "state2.known[3]"},
        {"coil text as number", edit([](Json& j) { j["coil"][4] = 2.6; }), CaseError::WrongType, "coil[4]"},
        {"air flow as list", edit([](Json& j) { j["airflow"] = Json::array({"6000"}); }),
         CaseError::WrongType, "airflow"},
        {"scroll as text", edit([](Json& j) { j["water"]["velocityScroll"] = "15"; }), CaseError::WrongType,
         "water.velocityScroll"},
        {"scroll as fraction", edit([](Json& j) { j["water"]["velocityScroll"] = 1.5; }),
         CaseError::WrongType, "water.velocityScroll"},
        {"coil one box short", edit([](Json& j) { j["coil"].erase(15); }), CaseError::WrongCount, "coil"},
        {"seven ticks", edit([](Json& j) { j["state1"]["known"].push_back(false); }), CaseError::WrongCount,
         "state1.known"},
        {"brand QW", edit([](Json& j) { j["coilSettings"]["brand"] = "QW"; }), CaseError::UnknownChoice,
         "coilSettings.brand"},
        {"five rows", edit([](Json& j) { j["coilSettings"]["rows"] = "5排"; }), CaseError::UnknownChoice,
         "coilSettings.rows"},
        {"fin pitch as written elsewhere", edit([](Json& j) { j["coilSettings"]["finPitch"] = "3"; }),
         CaseError::UnknownChoice, "coilSettings.finPitch"},
        {"scroll beyond 30", edit([](Json& j) { j["water"]["velocityScroll"] = 31; }), CaseError::OutOfRange,
         "water.velocityScroll"},
        {"scroll zero", edit([](Json& j) { j["water"]["velocityScroll"] = 0; }), CaseError::OutOfRange,
         "water.velocityScroll"},
        {"scroll beyond 64 bits", edit([](Json& j) { j["water"]["velocityScroll"] = UINT64_MAX; }),
         CaseError::OutOfRange, "water.velocityScroll"},
        {"density ticked", edit([](Json& j) { j["state1"]["known"][5] = true; }), CaseError::OutOfRange,
         "state1.known[5]"},
        {"text one beyond its box",
         edit([](Json& j) { j["coil"][0] = std::string(kCaseMaxTextUnits + 1, '1'); }), CaseError::TooLong,
         "coil[0]"},
        {"astral text one unit beyond its box", edit([](Json& j) {
             // 16384 emoji are 32768 UTF-16 units, one beyond the 32767 that the round-trip test
             // reads.
             std::string s;
             for (int i = 0; i < 16384; ++i)
                 s += "\xF0\x9F\x98\x80";
             j["pressure"] = s;
         }),
         CaseError::TooLong, "pressure"},
        {"line break in a text", edit([](Json& j) { j["airflow"]["flow"] = "6000\n7000"; }),
         CaseError::ControlCharacter, "airflow.flow"},
        {"tab in a text", edit([](Json& j) { j["coilSettings"]["velocities"][1] = "\t3"; }),
         CaseError::ControlCharacter, "coilSettings.velocities[1]"},
        {"DEL in a text", edit([](Json& j) { j["water"]["inletTemperature"] = "7\x7f"; }),
         CaseError::ControlCharacter, "water.inletTemperature"},
        // Reading limits. The root object is level 0; each list opened inside it is one level more,
        // so "a" holding n nested lists reaches level n: 64 is the deepest allowed.
        {"lists nested to the depth limit", text(Nested(kCaseMaxDepth)), CaseError::UnknownKey, "a"},
        {"lists nested one beyond the depth limit", text(Nested(kCaseMaxDepth + 1)), CaseError::TooDeep, ""},
        {"lists nested 100000 deep", text(Nested(100000)), CaseError::TooDeep, ""},
        {"one byte beyond the size limit", text(Padded(kCaseMaxBytes + 1)), CaseError::TooLarge, ""},
        {"duplicate key",
         text(
             Replaced(design, "\"pressure\": \"101325\",", "\"pressure\": \"1\", \"pressure\": \"101325\",")),
         CaseError::DuplicateKey, "pressure"},
        {"duplicate nested key", text(Replaced(design, "\"state2\": {", "\"state2\": {\"known\": [], ")),
         CaseError::DuplicateKey, "state2.known"},
        {"same key in two objects is no duplicate",
         text(Replaced(design, "\"format\"", "\"x\": {\"format\": 1}, \"format\"")), CaseError::UnknownKey,
         "x"},
    };
    // Every row is read into a fresh sentinel. The checks cover refusal, the error, the exact key
    // path, a message in both languages, the key inside each message, and a caller's case left
    // unchanged.
    for (const Broken& b : table) {
        DesignCase c = Sentinel();
        CaseProblem problem;
        // bytes() builds the file only now, so a row whose generator records a failure, as
        // Replaced can, is reported during this loop.
        EXPECT_FALSE(ReadCase(b.bytes(), &c, &problem)) << b.name;
        // Errors are compared by their names, so a failure prints readable names instead of enum
        // numbers.
        EXPECT_EQ(CaseErrorName(problem.error), std::string(CaseErrorName(b.error)))
            << b.name << ": " << problem.en;
        EXPECT_EQ(problem.key, b.key) << b.name;
        EXPECT_FALSE(problem.en.empty()) << b.name;
        EXPECT_FALSE(problem.zh.empty()) << b.name;
        // The message names the key it is about (a file of another format or version is named
        // as a whole).
        if (b.error != CaseError::WrongFormat && b.error != CaseError::WrongVersion) {
            // For rows whose key is empty, find("") returns 0, so this check passes for them
            // without looking at the message.
            EXPECT_NE(problem.en.find(b.key), std::string::npos) << b.name << ": " << problem.en;
            EXPECT_NE(problem.zh.find(b.key), std::string::npos) << b.name << ": " << problem.zh;
        }
        // The sentinel must be unchanged after every refused file, so ReadCase may only write the
        // caller's case once the whole file has passed.
        EXPECT_TRUE(SameCase(c, Sentinel())) << b.name;
    }
}

// A null case pointer is passed, since each file here is refused and only the problem's exact
// wording is checked.
TEST(CaseFile, MessagesSayWhatIsWrong) {
    CaseProblem problem;
    Json j = DesignJson();
    // 7 is one past the highest version read, 6, which the message states as the range 1 to 6.
    j["version"] = 7;
    ASSERT_FALSE(ReadCase(j.dump(), nullptr, &problem));
    EXPECT_EQ(problem.zh, "方案文件版本 7 不受支持（本程序读取版本 1至6）");
    EXPECT_EQ(problem.en,
              "version 7 of the case format is not supported (this program reads versions 1 to 6)");
    j = DesignJson();
    // 2 is a JSON integer, yet the message is the range one, so an integer passes the number check
    // for the steam pressure and only its value is refused.
    j["steam_pressure_mpa"] = 2;
    ASSERT_FALSE(ReadCase(j.dump(), nullptr, &problem));
    EXPECT_EQ(problem.en, "steam_pressure_mpa: the steam's gauge pressure runs from 0 to 1.4 MPa");
    j = DesignJson();
    j["mode"] = "warming";
    ASSERT_FALSE(ReadCase(j.dump(), nullptr, &problem));
    EXPECT_EQ(problem.en, "mode: 'warming' is not one of the window's options (cooling, heating)");
    j = DesignJson();
    // Removing the first box leaves 15 of the 16.
    j["coil"].erase(0);
    ASSERT_FALSE(ReadCase(j.dump(), nullptr, &problem));
    EXPECT_EQ(problem.en, "coil: 15 entries where 16 are expected");
    j = DesignJson();
    j["coilSettings"]["brand"] = "QW";
    ASSERT_FALSE(ReadCase(j.dump(), nullptr, &problem));
    EXPECT_EQ(problem.en, "coilSettings.brand: 'QW' is not one of the window's options (RK, VN, HL, ZF)");
    // The object is cut off after the version, so the message is expected to carry the parser's
    // "unexpected end of input".
    ASSERT_FALSE(ReadCase("{\"format\": \"quelvane-case\", \"version\": 1,", nullptr, &problem));
    EXPECT_EQ(problem.error, CaseError::NotJson);
    EXPECT_NE(problem.en.find("unexpected end of input"), std::string::npos) << problem.en;
}

// Keys may come in any order, as a person editing the file may put them.
TEST(CaseFile, KeyOrderDoesNotMatter) {
    // ordered_json keeps insertion order, so walking the design object backwards dumps its
    // top-level keys in reverse. Nested objects keep their own order.
    Json j = DesignJson();
    Json reversed = Json::object();
    for (auto it = j.rbegin(); it != j.rend(); ++it)
        reversed[it.key()] = it.value();
    DesignCase c = Sentinel();
    CaseProblem problem;
    ASSERT_TRUE(ReadCase(reversed.dump(), &c, &problem)) << problem.en;
    EXPECT_TRUE(SameCase(c, DesignCase{}));
}

// A version-5 file written before the selection's shapes and 10 / 12 rows: read with their
// defaults; a file of version 4 that names them is refused (the keys are version 5's).
TEST(CaseFile, VersionFiveWithoutShapesReadsDefaults) {
    // The design file, at version 6, is given a shape and 10/12-row ticks that differ from the
    // defaults; both are read as written.
    Json j = DesignJson();
    j["selection"]["shape"] = {"3", "400"};
    j["selection"]["moreRows"] = {false, true};
    DesignCase c = Sentinel();
    CaseProblem problem;
    ASSERT_TRUE(ReadCase(j.dump(2), &c, &problem)) << problem.en;
    EXPECT_EQ(c.selection.shape, (std::array<std::string, 2>{"3", "400"}));
    EXPECT_EQ(c.selection.moreRows, (std::array<bool, 2>{false, true}));
    // With both keys removed, the case that already holds "3", "400" and the changed ticks reads
    // back as the default case, so missing keys set defaults rather than keep earlier values.
    j["selection"].erase("shape");
    j["selection"].erase("moreRows");
    ASSERT_TRUE(ReadCase(j.dump(2), &c, &problem)) << problem.en;
    EXPECT_TRUE(SameCase(c, DesignCase{}));
    // The same keys in a version-4 file are refused as unknown at selection.shape, the first of
    // the two added.
    Json four = DesignJsonOf(4);
    four["selection"]["shape"] = {"4", "300"};
    EXPECT_FALSE(ReadCase(four.dump(2), &c, &problem));
    EXPECT_EQ(problem.error, CaseError::UnknownKey);
    EXPECT_EQ(problem.key, "selection.shape");
}

// A file of the first version (no selection window yet) is read with the selection window's
// defaults, and saved again as the current version.
TEST(CaseFile, FirstVersionReadsWithSelectionDefaults) {
    // The air flow is changed so that fields outside the selection are still seen to be read from
    // a version-1 file.
    Json j = DesignJsonOf(1);
    j["airflow"]["flow"] = "8000";
    DesignCase c = Sentinel();
    // A rank differing from the default shows that the selection is reset, not left as the caller
    // had it.
    c.selection.rank = 2;
    CaseProblem problem;
    ASSERT_TRUE(ReadCase(j.dump(2), &c, &problem)) << problem.en;
    DesignCase expected;
    expected.panels.airflow = "8000";
    EXPECT_TRUE(SameCase(c, expected));
    EXPECT_EQ(c.selection.rank, 0);
    // Writing the case back stamps the current version, not the version it was read from.
    EXPECT_EQ(Json::parse(WriteCase(c))["version"], kCaseVersion);
}

// A file of version 2 (no fluid yet) is plain water, whatever the case held before, and is saved
// again as the current version with the fluid.
TEST(CaseFile, SecondVersionReadsAsWater) {
    Json j = DesignJsonOf(2);
    DesignCase c = Sentinel();
    // A glycol fluid and percent on the caller's case, which a version-2 read must replace with
    // water.
    c.panels.fluid = physics::FluidKind::EthyleneGlycol;
    c.panels.glycol = "40";
    CaseProblem problem;
    ASSERT_TRUE(ReadCase(j.dump(2), &c, &problem)) << problem.en;
    EXPECT_EQ(c.panels.fluid, physics::FluidKind::Water);
    EXPECT_TRUE(SameCase(c, DesignCase{}));
    // The written file is at the current version and names the fluid, which the version-2 file
    // lacked.
    const Json back = Json::parse(WriteCase(c));
    EXPECT_EQ(back["version"], kCaseVersion);
    EXPECT_EQ(back["water"]["fluid"], "water");
}

// A steam heating case as the file holds it: the three keys of version 6 in their words, read back
// the same.
TEST(CaseFile, SteamHeatingCaseRoundTrips) {
    DesignCase c;
    // Brace order: mode, source, then the steam's gauge pressure in MPa.
    c.heating = {CaseMode::Heating, physics::HeatSource::Steam, 0.4};
    c.panels.state1[0] = "-5";
    c.panels.state2[0] = "25";
    c.panels.known2 = {true, false, false, false, true, false};
    // The three version-6 keys are written as the words "heating" and "steam" and a plain number,
    // not as indices.
    const Json j = Json::parse(WriteCase(c));
    EXPECT_EQ(j["version"], 6);
    EXPECT_EQ(j["mode"], "heating");
    EXPECT_EQ(j["heat_source"], "steam");
    // The gauge is compared exactly: the number written to the JSON must read back as the same
    // double.
    EXPECT_EQ(j["steam_pressure_mpa"], 0.4);
    DesignCase back = Sentinel();
    CaseProblem problem;
    ASSERT_TRUE(ReadCase(j.dump(2), &back, &problem)) << problem.en;
    EXPECT_TRUE(SameCase(back, c));
    EXPECT_TRUE(back.heating.Heating());
    EXPECT_EQ(back.heating.source, physics::HeatSource::Steam);
    EXPECT_EQ(back.heating.steamGauge, 0.4);
    // A hot-water heating case keeps the gauge chosen last for the steam.
    c.heating.source = physics::HeatSource::HotWater;
    ASSERT_TRUE(ReadCase(WriteCase(c), &back, &problem)) << problem.en;
    EXPECT_EQ(back.heating, c.heating);
}

// Files before version 6 have no mode: every one of them is a cooling case, whatever the caller's
// case was, and is saved again as the current version in cooling.
TEST(CaseFile, OlderVersionsReadAsCooling) {
    // Each older version in turn is read into a sentinel set to steam heating at 1.0 MPa.
    for (int version = 1; version <= 5; ++version) {
        DesignCase c = Sentinel();
        c.heating = {CaseMode::Heating, physics::HeatSource::Steam, 1.0};
        CaseProblem problem;
        ASSERT_TRUE(ReadCase(DesignJsonOf(version).dump(2), &c, &problem)) << version << ": " << problem.en;
        // The default HeatingChoice is the cooling case; the next lines check it both by Heating()
        // and by the "cooling" written on save.
        EXPECT_EQ(c.heating, HeatingChoice{}) << version;
        EXPECT_FALSE(c.heating.Heating()) << version;
        EXPECT_EQ(Json::parse(WriteCase(c))["mode"], "cooling") << version;
    }
}

// A file of version 2 (before the physical rating's fouling) is read with no fouling.
TEST(CaseFile, SecondVersionReadsWithoutFouling) {
    Json j = DesignJsonOf(2);
    DesignCase c = Sentinel();
    // A fouling other than the default, which a version-2 read must clear.
    c.panels.foulingWater = "0.0002";
    CaseProblem problem;
    ASSERT_TRUE(ReadCase(j.dump(2), &c, &problem)) << problem.en;
    EXPECT_TRUE(SameCase(c, DesignCase{}));
    // "0" is the default fouling text, the same as in the design file.
    EXPECT_EQ(c.panels.foulingWater, "0");
}

// A file of version 3 (before the selection window's filters were kept) reads with the window's
// filters, a casing from the air-flow panel and the physical basis, whatever the case held before.
TEST(CaseFile, ThirdVersionReadsWithFilterDefaults) {
    // Every filter the version-3 file lacks is moved off its default: a fin pitch tick, the tube
    // ticks, a typed casing and the basis.
    DesignCase c = Sentinel();
    c.selection.finPitches[0] = false;
    c.selection.tubes = {false, false, true};
    c.selection.casing = std::array<std::string, 2>{"1", "2"};
    c.selection.basis = 1;
    CaseProblem problem;
    ASSERT_TRUE(ReadCase(DesignJsonOf(3).dump(2), &c, &problem)) << problem.en;
    EXPECT_TRUE(SameCase(c, DesignCase{}));
    // The casing comes back disengaged, as null in the design file, not as two empty texts.
    EXPECT_FALSE(c.selection.casing);
}

// The requirements and the customer block (version 5) round-trip; a file of version 4 reads with
// no limits and an empty customer block whatever the case held before.
TEST(CaseFile, RequirementsAndCustomerRoundTrip) {
    DesignCase c;
    // The order is capacity margin, air drop, water drop, vy limit, casing width and casing
    // height; the checks below pin the second one.
    c.requirements = {"5", "180", "50", "2.5", "2100", "1500"};
    // The order is customer, project, remark and tag, with Chinese texts to carry UTF-8 through
    // the file.
    c.customer = {"重庆某商场", "北楼空调", "第二版", "AHU-3"};
    DesignCase back = Sentinel();
    CaseProblem problem;
    ASSERT_TRUE(ReadCase(WriteCase(c), &back, &problem)) << problem.en;
    EXPECT_TRUE(SameCase(back, c));
    EXPECT_EQ(back.customer.tag, "AHU-3");
    EXPECT_EQ(back.requirements.airDropMax, "180");

    // A copy already holding the requirements and customer is read over by a version-4 file, which
    // lacks both blocks.
    DesignCase old = c;
    ASSERT_TRUE(ReadCase(DesignJsonOf(4).dump(2), &old, &problem)) << problem.en;
    EXPECT_TRUE(old.requirements == RequirementTexts{});
    EXPECT_TRUE(old.customer == SheetCustomer{});
}

// The limits the texts give: empty is no limit, a margin in % is a factor, and a text that is no
// number or outside its range names the key.
TEST(CaseFile, RequirementTextsToLimits) {
    // The air drop, vy and casing height texts are set; the water drop and casing width are left
    // empty, which means no limit.
    RequirementTexts t{"5", "180", "", "2.5", "", "1500"};
    std::string en, zh;
    // On success the limits come back; on failure the empty result comes with a message in each
    // language through the two pointers.
    const auto L = RequirementLimitsFromTexts(t, &en, &zh);
    ASSERT_TRUE(L) << en;
    // A 5 % margin gives the factor 1 + 5/100 = 1.05. That sum is not exact in binary, so the
    // comparison allows for rounding.
    EXPECT_DOUBLE_EQ(L->capacityFactor, 1.05);
    EXPECT_EQ(L->airDropMax, 180.0);
    EXPECT_FALSE(L->waterDropMax);
    EXPECT_EQ(L->casingHeight, 1500.0);
    // Converting the limits back gives the same texts; for example the factor 1.05 is shown again
    // as "5", and an empty limit as "".
    EXPECT_TRUE(RequirementTextsOf(*L) == t);
    // Zero and a negative value, a comma as the decimal sign, a non-number, a value too large and
    // "nan" are each refused.
    for (const char* bad : {"0", "-5", "2,5", "abc", "1e30", "nan"}) {
        RequirementTexts b;
        b.airDropMax = bad;
        EXPECT_FALSE(RequirementLimitsFromTexts(b, &en, &zh)) << bad;
        // The message names the field by its label in each language.
        EXPECT_NE(en.find("largest air drop"), std::string::npos) << bad << ": " << en;
        EXPECT_NE(zh.find("空气阻力上限"), std::string::npos) << bad;
    }
}
