#include "BatchCheck.h"

#include "analysis/HeatingRun.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include <csv.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "CheckInputs.h"
#include "RequirementOptions.h"
#include "CliSupport.h"
#include "air/Altitude.h"
#include "files/SafeFile.h"
#include "coil/CheckSequence.h"
#include "numbers/NumText.h"
#include "analysis/Review.h"
#include "analysis/Process.h"
#include "PhysicalOutput.h"
#include "physics/PhysicalRating.h"
#include "ProcessOutput.h"

namespace quelvane::cli {

namespace {

using Record = std::vector<std::string>;

// ---------------------------------------------------------------------------------------------
// Input

// The whole input as bytes, read by the rules of case files: a regular file (a folder, a FIFO or
// a device such as /dev/zero is refused without waiting on it) or standard input by "-", and at
// most kBatchMaxBytes either way. It is read at once so that its syntax and header can be checked
// before any row runs; a UTF-8 byte-order mark (spreadsheet exports) is dropped.
bool ReadInput(const std::string& path, std::string& data, std::string& why) {
    const bool read = path == "-"
                          ? files::ReadToEnd(STDIN_FILENO, "standard input", kBatchMaxBytes, &data, &why)
                          : files::ReadRegularFile(path, kBatchMaxBytes, &data, &why);
    if (!read) return false;
    if (data.compare(0, 3, "\xEF\xBB\xBF") == 0) data.erase(0, 3);
    return true;
}

// RFC 4180 records through libcsv in strict mode: a quote inside an unquoted field, text after a
// closing quote or a quoted field that never ends is a syntax error. Unquoted fields lose their
// surrounding blanks; blank lines are skipped.
class CsvReader {
  public:
    // keep: hold the parsed records for Take(); otherwise only the first record is kept.
    explicit CsvReader(bool keep) : keep_(keep) {
        initialised_ = csv_init(&parser_, CSV_STRICT | CSV_STRICT_FINI | CSV_APPEND_NULL) == 0;
        ok_ = initialised_;
    }
    ~CsvReader() {
        if (initialised_) csv_free(&parser_);
    }
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    bool Parse(const char* s, size_t n) {
        if (!ok_) return false;
        if (csv_parse(&parser_, s, n, OnField, OnRecord, this) != n) ok_ = false;
        return ok_;
    }
    bool Finish() {
        if (!ok_) return false;
        if (csv_fini(&parser_, OnField, OnRecord, this) != 0) ok_ = false;
        return ok_;
    }
    // Records completed so far (the header included).
    size_t Count() const { return count_; }
    const Record& First() const { return first_; }
    std::vector<Record> Take() { return std::exchange(records_, {}); }
    size_t Pending() const { return records_.size(); }

  private:
    static void OnField(void* s, size_t n, void* self) {
        auto* r = static_cast<CsvReader*>(self);
        r->fields_.emplace_back(s ? static_cast<const char*>(s) : "", s ? n : 0);
    }
    static void OnRecord(int, void* self) {
        auto* r = static_cast<CsvReader*>(self);
        if (r->count_++ == 0) r->first_ = r->fields_;
        if (r->keep_) r->records_.push_back(std::move(r->fields_));
        r->fields_.clear();
    }

    csv_parser parser_{};
    bool keep_;
    bool initialised_ = false;
    bool ok_ = false; // no syntax error so far
    size_t count_ = 0;
    Record fields_, first_;
    std::vector<Record> records_;
};

bool IsOutputColumn(const std::string& name);

// Column names: none empty, none twice. A name that is not a check input (an equipment tag, a
// remark) is passed through, unless it would clash with a result column of the output.
std::optional<std::string> HeaderProblem(const Record& header) {
    std::set<std::string> seen;
    for (size_t k = 0; k < header.size(); ++k) {
        const std::string& name = header[k];
        if (name.empty()) return "column " + std::to_string(k + 1) + " of the header has no name";
        if (!IsCheckInput(name) && IsOutputColumn(name))
            return "column '" + name + "' is not an input and has the name of a result column";
        if (!seen.insert(name).second) return "column '" + name + "' appears twice";
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// One row

// The design text of an input, as the main window starts.
std::string DesignText(const std::string& name) {
    static const MainPanelTexts d;
    static const std::map<std::string, const std::string*> where = [] {
        std::map<std::string, const std::string*> m{{"patm", &d.patm},         {"airflow", &d.airflow},
                                                    {"tw1", &d.tw1},           {"vw", &d.vw},
                                                    {"width", &d.coil[0]},     {"height", &d.coil[1]},
                                                    {"qty", &d.coil[2]},       {"rows", &d.coil[3]},
                                                    {"fin-pitch", &d.coil[4]}, {"fin-thickness", &d.coil[5]},
                                                    {"circuits", &d.coil[9]},  {"od", &d.coil[11]},
                                                    {"wall", &d.coil[12]},     {"tube-pitch", &d.coil[13]},
                                                    {"row-pitch", &d.coil[14]}};
        m["fouling-water"] = &d.foulingWater;
        m["fouling-air"] = &d.foulingAir;
        const char* props[5] = {"t", "ts", "i", "rh", "d"};
        for (int k = 0; k < 5; ++k) {
            m[std::string(props[k]) + "1"] = &d.state1[k];
            m[std::string(props[k]) + "2"] = &d.state2[k];
        }
        return m;
    }();
    auto it = where.find(name);
    return it == where.end() ? std::string() : *it->second;
}

// The second property of a state panel (wet bulb, enthalpy, humidity, moisture) that a name is,
// with its state's digit; empty for every other input.
std::optional<char> StatePropertyOf(const std::string& name) {
    for (const char* p : {"ts", "i", "rh", "d"}) {
        size_t n = std::strlen(p);
        if (name.size() == n + 1 && name.compare(0, n, p) == 0 && (name[n] == '1' || name[n] == '2'))
            return name[n];
    }
    return std::nullopt;
}

// Where each input sits in a row and what it falls back to, worked out once from the header.
struct Layout {
    Record header;
    std::vector<int> cellOf;         // per input, in input order: its column, -1 when the file has none
    std::vector<std::string> design; // per input: the design text
    std::vector<int> stateOf;        // per input: 1 or 2 for a state's second property, else 0
    std::vector<bool> humidity;      // per input: the relative humidity of a state
    // Columns that are not inputs, passed through unchanged: per place in the output (0 before the
    // first input, k + 1 after input k), the file's columns that go there, in file order.
    std::vector<std::vector<int>> extrasAt;

    explicit Layout(const Record& h) : header(h) {
        PlaceExtras();
        for (const auto& in : CheckInputs()) {
            const std::string name = in.name;
            auto at = std::find(header.begin(), header.end(), name);
            cellOf.push_back(at == header.end() ? -1 : static_cast<int>(at - header.begin()));
            design.push_back(DesignText(name));
            auto s = StatePropertyOf(name);
            stateOf.push_back(s ? *s - '0' : 0);
            humidity.push_back(s && name[0] == 'r');
        }
    }

    // The column names that are not inputs, in file order.
    std::vector<std::string> ExtraNames() const {
        std::vector<std::string> names;
        for (const auto& name : header)
            // The fluid, the requirements, the water side and the heating columns are read as well.
            if (!IsCheckInput(name) && !IsRequirementInput(name) && name != "fluid" && name != "glycol_pct" &&
                name != "mode" && name != "steam-pressure" && name != "water-drop")
                names.push_back(name);
        return names;
    }

  private:
    // A column that is not an input keeps its place next to its neighbour in the file: it follows
    // the input column that comes before it there (or leads, right after `row`, when none does).
    void PlaceExtras() {
        const auto& inputs = CheckInputs();
        extrasAt.assign(inputs.size() + 1, {});
        size_t place = 0;
        for (size_t c = 0; c < header.size(); ++c) {
            auto in = std::find_if(inputs.begin(), inputs.end(),
                                   [&](const CheckInput& i) { return header[c] == i.name; });
            if (in != inputs.end())
                place = static_cast<size_t>(in - inputs.begin()) + 1;
            else
                extrasAt[place].push_back(static_cast<int>(c));
        }
    }
};

// The input texts a row works with, in input order: the cell where one is given, else the design
// text. A state's second property is the one its row gives, or the humidity when it gives none.
std::vector<std::string> EffectiveInputs(const Layout& layout, const Record& cells) {
    const size_t n = layout.cellOf.size();
    auto cell = [&](size_t k) -> const std::string* {
        int c = layout.cellOf[k];
        return c < 0 || static_cast<size_t>(c) >= cells.size() || cells[c].empty() ? nullptr : &cells[c];
    };
    bool anyProperty[3] = {false, false, false};
    for (size_t k = 0; k < n; ++k)
        if (layout.stateOf[k] && cell(k)) anyProperty[layout.stateOf[k]] = true;
    // A row that gives its altitude and no pressure was checked at the standard atmosphere's
    // pressure: the pressure column shows that one, not the design text.
    std::optional<std::string> altitudePressure;
    for (size_t k = 0; k < n; ++k)
        if (const std::string* c = cell(k); c && std::string(CheckInputs()[k].name) == "altitude") {
            const auto z = StrictDbl(*c);
            altitudePressure = z && !AltitudeProblem(*z) ? AltitudePressureText(*z) : std::string();
        }
    std::vector<std::string> v;
    v.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        if (const std::string* c = cell(k))
            v.push_back(*c);
        else if (altitudePressure && std::string(CheckInputs()[k].name) == "patm")
            v.push_back(*altitudePressure);
        else if (layout.stateOf[k])
            v.push_back(!anyProperty[layout.stateOf[k]] && layout.humidity[k] ? layout.design[k]
                                                                              : std::string());
        else
            v.push_back(layout.design[k]);
    }
    return v;
}

// The number of a result-list line ("空气阻力: 182Pa" gives "182"), empty when the list has none.
std::string ListValue(const MainPanelTexts& p, const std::string& prefix, const std::string& unit) {
    for (const auto& line : p.list)
        if (line.size() >= prefix.size() + unit.size() && line.compare(0, prefix.size(), prefix) == 0 &&
            line.compare(line.size() - unit.size(), unit.size(), unit) == 0)
            return line.substr(prefix.size(), line.size() - prefix.size() - unit.size());
    return {};
}

struct ResultColumn {
    const char* name;
    std::string (*get)(const MainPanelTexts&);
};

// What the main window shows after the check, by column.
const std::vector<ResultColumn>& ResultColumns() {
    static const std::vector<ResultColumn> columns = {
        {"state1_t", [](const MainPanelTexts& p) { return p.state1[0]; }},
        {"state1_ts", [](const MainPanelTexts& p) { return p.state1[1]; }},
        {"state1_i", [](const MainPanelTexts& p) { return p.state1[2]; }},
        {"state1_rh", [](const MainPanelTexts& p) { return p.state1[3]; }},
        {"state1_d", [](const MainPanelTexts& p) { return p.state1[4]; }},
        {"state1_rou", [](const MainPanelTexts& p) { return p.state1[5]; }},
        {"state2_t", [](const MainPanelTexts& p) { return p.state2[0]; }},
        {"state2_ts", [](const MainPanelTexts& p) { return p.state2[1]; }},
        {"state2_i", [](const MainPanelTexts& p) { return p.state2[2]; }},
        {"state2_rh", [](const MainPanelTexts& p) { return p.state2[3]; }},
        {"state2_d", [](const MainPanelTexts& p) { return p.state2[4]; }},
        {"state2_rou", [](const MainPanelTexts& p) { return p.state2[5]; }},
        {"state2_dew_point", [](const MainPanelTexts& p) { return ListValue(p, "露点温度: ", "℃"); }},
        {"state2_vapour_pressure", [](const MainPanelTexts& p) { return ListValue(p, "蒸汽分压: ", "Pa"); }},
        {"face_area", [](const MainPanelTexts& p) { return p.coil[6]; }},
        {"face_velocity", [](const MainPanelTexts& p) { return p.coil[7]; }},
        {"exchange_area", [](const MainPanelTexts& p) { return p.coil[8]; }},
        {"water_flow_area", [](const MainPanelTexts& p) { return p.coil[10]; }},
        {"wet_coefficient", [](const MainPanelTexts& p) { return p.results[0]; }},
        {"required_efficiency", [](const MainPanelTexts& p) { return p.results[1]; }},
        {"achievable_efficiency", [](const MainPanelTexts& p) { return p.results[2]; }},
        {"achievable_temperature", [](const MainPanelTexts& p) { return p.results[3]; }},
        {"capacity", [](const MainPanelTexts& p) { return p.results[4]; }},
        {"safety_factor", [](const MainPanelTexts& p) { return p.results[5]; }},
        {"water_leaving_temperature", [](const MainPanelTexts& p) { return p.tw2; }},
        {"water_flow", [](const MainPanelTexts& p) { return p.waterFlow; }},
        {"pipe", [](const MainPanelTexts& p) { return p.pipeClass; }},
        {"air_resistance", [](const MainPanelTexts& p) { return ListValue(p, "空气阻力: ", "Pa"); }},
        {"water_resistance", [](const MainPanelTexts& p) { return ListValue(p, "水 阻 力: ", "KPa"); }},
    };
    return columns;
}

// A CSV field: as it is where that reads back unchanged, else quoted by libcsv.
void AppendCsvField(std::string& line, const std::string& field) {
    bool plain = field.find_first_of(",\"\r\n") == std::string::npos &&
                 (field.empty() || (field.front() != ' ' && field.front() != '\t' && field.back() != ' ' &&
                                    field.back() != '\t'));
    if (plain) {
        line += field;
        return;
    }
    size_t need = csv_write(nullptr, 0, field.data(), field.size());
    size_t at = line.size();
    line.resize(at + need);
    csv_write(&line[at], need, field.data(), field.size());
}

// ---- Process analysis columns: the keys of check --json's "analysis", empty (CSV) or null
// (JSON lines) for a row whose check did not complete.
void AppendAnalysisHeader(std::string& line) {
    for (const auto& key : AnalysisKeys())
        line += "," + key;
}

void AppendAnalysisCsv(std::string& line, const ProcessAnalysis* a) {
    if (!a) {
        line.append(AnalysisKeys().size(), ',');
        return;
    }
    for (const auto& f : AnalysisFields(*a)) {
        line += ',';
        if (f.value) line += SngStr(*f.value);
    }
    line += ',';
    AppendCsvField(line, AdpNote(*a));
}

void AppendAnalysisJson(nlohmann::ordered_json& j, const ProcessAnalysis* a) {
    if (!a) {
        for (const auto& key : AnalysisKeys())
            j[key] = nullptr;
        return;
    }
    AddAnalysisJson(j, *a);
}

// ---- Physical rating columns: the keys of check --json's "physical" with the prefix physical_,
// empty (CSV) or null (JSON lines) for a row whose inputs could not be read; notes joined by "; ".
void AppendPhysicalHeader(std::string& line) {
    for (const auto& key : PhysicalKeys())
        line += ",physical_" + key;
}

void AppendPhysicalCsv(std::string& line, const physics::PhysicalRating* r) {
    if (!r) {
        line.append(PhysicalKeys().size(), ',');
        return;
    }
    for (const auto& f : PhysicalFields(*r)) {
        line += ',';
        if (f.value) line += DblStr(*f.value);
    }
    std::string notes;
    for (const auto& n : PhysicalNotes(*r))
        notes += (notes.empty() ? "" : "; ") + n;
    line += ',';
    AppendCsvField(line, notes);
}

void AppendPhysicalJson(nlohmann::ordered_json& j, const physics::PhysicalRating* r) {
    const nlohmann::ordered_json block = PhysicalJson(r);
    for (const auto& [key, value] : block.items())
        j["physical_" + key] = value;
}

bool IsOutputColumn(const std::string& name) {
    if (name == "row" || name == "findings" || name == "messages" || name == "error" ||
        name == "verdict_basis" || name == "verdict" || name == "verdict_missed")
        return true;
    if (name.rfind("physical_", 0) == 0) {
        const auto& physical = PhysicalKeys();
        if (std::find(physical.begin(), physical.end(), name.substr(9)) != physical.end()) return true;
    }
    const auto& analysis = AnalysisKeys();
    if (std::find(analysis.begin(), analysis.end(), name) != analysis.end()) return true;
    const auto& results = ResultColumns();
    return std::any_of(results.begin(), results.end(), [&](const ResultColumn& c) { return name == c.name; });
}

// The cell of a passed-through column, empty where a short row has none.
const std::string& ExtraCell(const Record& cells, int column) {
    static const std::string none;
    return static_cast<size_t>(column) < cells.size() ? cells[column] : none;
}

std::string CsvHeader(const Layout& layout) {
    std::string line = "row";
    const auto& inputs = CheckInputs();
    for (size_t k = 0; k <= inputs.size(); ++k) {
        if (k > 0) line += std::string(",") + inputs[k - 1].name;
        for (int c : layout.extrasAt[k]) {
            line += ',';
            AppendCsvField(line, layout.header[c]);
        }
    }
    for (const auto& c : ResultColumns())
        line += std::string(",") + c.name;
    AppendAnalysisHeader(line);
    AppendPhysicalHeader(line);
    line += ",findings,messages,error,verdict_basis,verdict,verdict_missed\n";
    return line;
}

struct RowResult {
    std::string text; // the output record, with its line end
    bool completed = false;
    bool impossible = false; // a finding of level error
};

// The findings column: the codes of a completed check's findings, joined by ';'.
std::string FindingCodes(const std::vector<Finding>& findings) {
    std::string codes;
    for (const auto& f : findings)
        codes += (codes.empty() ? "" : ";") + f.code;
    return codes;
}

RowResult FormatRow(size_t number, const Layout& layout, const Record& cells,
                    const std::vector<std::string>& inputs, const MainPanelTexts* p,
                    const std::vector<std::string>& messages, const std::string& error, bool jsonl,
                    const std::vector<Finding>& findings = {}, const ProcessAnalysis* analysis = nullptr,
                    const physics::PhysicalRating* physical = nullptr,
                    const CheckAssessment* verdict = nullptr) {
    // The verdict's columns: the basis, "pass" or "fail", the requirements missed (names joined by
    // ';'); empty where the row was not judged.
    std::string basis, pass, missed;
    if (verdict && verdict->judged) {
        basis = DesignBasisName(verdict->verdict.basis);
        pass = verdict->verdict.pass ? "pass" : "fail";
        for (const auto& q : verdict->verdict.requirements)
            if (!q.pass) missed += (missed.empty() ? "" : ";") + std::string(q.name);
    }
    RowResult r;
    r.completed = error.empty();
    r.impossible = HasErrorFinding(findings);
    const auto& results = ResultColumns();
    if (jsonl) {
        nlohmann::ordered_json j;
        j["row"] = number;
        const auto& names = CheckInputs();
        for (size_t k = 0; k <= names.size(); ++k) {
            if (k > 0) j[names[k - 1].name] = inputs[k - 1];
            for (int c : layout.extrasAt[k])
                j[layout.header[c]] = ExtraCell(cells, c);
        }
        for (const auto& c : results)
            j[c.name] = p ? c.get(*p) : std::string();
        AppendAnalysisJson(j, analysis);
        AppendPhysicalJson(j, physical);
        j["findings"] = FindingCodes(findings);
        j["messages"] = messages;
        j["error"] = error.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(error);
        j["verdict_basis"] = basis;
        j["verdict"] = pass;
        j["verdict_missed"] = missed;
        // Cells are echoed as given: bytes that are not UTF-8 are replaced rather than refused.
        r.text = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        r.text += '\n';
        return r;
    }
    std::string& line = r.text;
    line = std::to_string(number);
    for (size_t k = 0; k <= inputs.size(); ++k) {
        if (k > 0) {
            line += ',';
            AppendCsvField(line, inputs[k - 1]);
        }
        for (int c : layout.extrasAt[k]) {
            line += ',';
            AppendCsvField(line, ExtraCell(cells, c));
        }
    }
    for (const auto& c : results) {
        line += ',';
        if (p) AppendCsvField(line, c.get(*p));
    }
    AppendAnalysisCsv(line, analysis);
    AppendPhysicalCsv(line, physical);
    line += ',';
    AppendCsvField(line, FindingCodes(findings));
    std::string joined;
    for (const auto& m : messages)
        joined += (joined.empty() ? "" : " / ") + m;
    line += ',';
    AppendCsvField(line, joined);
    line += ',';
    AppendCsvField(line, error);
    line += "," + basis + "," + pass + "," + missed;
    line += '\n';
    return r;
}

// The fluid of a row: the columns `fluid` (water, eg, pg) and `glycol_pct` (% by mass), passed
// through to the output as given; a row without them (or with empty cells) is water.
std::optional<std::string> ApplyFluidCells(const Record& header, const Record& cells, MainPanelTexts& p) {
    auto cell = [&](const char* name) -> const std::string* {
        auto at = std::find(header.begin(), header.end(), name);
        const size_t c = static_cast<size_t>(at - header.begin());
        return at == header.end() || c >= cells.size() || cells[c].empty() ? nullptr : &cells[c];
    };
    physics::Fluid f;
    if (auto problem = ParseFluidTexts(cell("fluid"), cell("glycol_pct"), {}, "fluid", "glycol_pct", f))
        return problem;
    p.fluid = f.kind;
    if (f.kind != physics::FluidKind::Water) p.glycol = DblStr(f.glycolPct);
    return std::nullopt;
}

// A row whose `mode` column says "heating": the main window's heating check of the row's panels,
// hot water (its flow by `vw`, `tw2`, `water-drop` or `water-flow`) or steam (`steam-pressure`,
// MPa gauge). The result columns carry the heating frame's figures: `capacity` the heat delivered
// (kW), `safety_factor` delivered over required, `water_leaving_temperature` the leaving water (steam:
// its saturation temperature), `water_flow` the hot water or condensate in t/h, `pipe` the
// connection by velocity; the verdict is on the physical basis.
RowResult HeatingRow(size_t number, const Layout& layout, const Record& cells,
                     const std::vector<std::string>& inputs, MainPanelTexts p,
                     const std::map<std::string, std::string>& asked, bool jsonl) {
    const Record& header = layout.header;
    std::vector<std::string> messages;
    const std::string column = "row " + std::to_string(number) + ", column ";
    auto refuse = [&](const std::string& why) {
        return FormatRow(number, layout, cells, inputs, nullptr, messages, why, jsonl);
    };
    auto cell = [&](const char* name) -> const std::string* {
        auto at = std::find(header.begin(), header.end(), name);
        const size_t c = static_cast<size_t>(at - header.begin());
        return at == header.end() || c >= cells.size() || cells[c].empty() ? nullptr : &cells[c];
    };
    for (const char* leaving : {"ts2", "i2", "rh2", "d2"})
        if (cell(leaving))
            return refuse(column + leaving +
                          ": in heating mode the leaving moisture follows the entering air");
    HeatingSettings settings;
    std::map<std::string, std::string> limits = asked;
    int sides = 0;
    auto side = [&](const char* name, HeatingWaterBy by) -> std::optional<std::string> {
        const std::string* text = cell(name);
        if (!text) return std::nullopt;
        const auto v = StrictDbl(*text);
        if (!v || !std::isfinite(*v)) return column + name + ": '" + *text + "' is not a number";
        settings.waterBy = by;
        settings.waterValue = *v;
        ++sides;
        return std::nullopt;
    };
    if (cell("water-rise"))
        return refuse(column + "water-rise: in heating mode the water cools: give water-drop");
    if (const std::string* b = cell("basis"); b && *b != "physical")
        return refuse(column + "basis: a heating coil is judged on the physical basis only");
    for (auto [name, by] :
         {std::pair{"tw2", HeatingWaterBy::LeavingTemperature}, std::pair{"water-drop", HeatingWaterBy::Drop},
          std::pair{"water-flow", HeatingWaterBy::Flow}})
        if (auto problem = side(name, by)) return refuse(*problem);
    if (cell("vw")) ++sides;
    if (sides > 1)
        return refuse("row " + std::to_string(number) +
                      ": give only one of vw, tw2, water-drop and water-flow");
    if (const std::string* steam = cell("steam-pressure")) {
        const auto v = StrictDbl(*steam);
        if (!v || !std::isfinite(*v))
            return refuse(column + "steam-pressure: '" + *steam + "' is not a number");
        if (sides > 0) return refuse(column + "steam-pressure: a steam coil has no water side");
        settings.source = physics::HeatSource::Steam;
        settings.steamGauge = *v;
    }
    limits.erase("tw2");
    limits.erase("water-flow");
    CheckRequirements req;
    if (auto problem = ReadRequirements(limits, DesignCase{}, false, req)) return refuse(column + *problem);
    SequenceHooks hooks;
    hooks.message = [&](const std::string& prompt, const std::string&) { messages.push_back(prompt); };
    DesignVars dv;
    const HeatingRun run = RunHeatingCheck(dv, p, settings, hooks);
    if (!run.ok)
        return FormatRow(number, layout, cells, inputs, nullptr, messages,
                         "row " + std::to_string(number) +
                             (run.inputRefused ? ": not checked: " : ": failed: ") +
                             (run.input.empty() ? "" : run.input + ": ") + run.error,
                         jsonl);
    const HeatingResultTexts shown = ShowHeatingResults(run);
    const bool steam = settings.source == physics::HeatSource::Steam;
    p.results[4] = shown.delivered;
    p.results[5] = shown.safety;
    p.tw2 = shown.tw2;
    p.waterFlow = steam ? RoundStr(run.result.flowTph, 3) : shown.flowTph;
    p.pipeClass = run.result.pipe.dn;
    const CheckAssessment verdict = AssessHeating(run, req.limits);
    return FormatRow(number, layout, cells, inputs, &p, messages, std::string(), jsonl, run.result.findings,
                     nullptr, nullptr, &verdict);
}

// One data row through the main window's check sequence, on its own design record. Messages that
// the window would show in a box are collected; nothing here waits for anyone.
RowResult CheckRow(size_t number, const Layout& layout, const Record& cells, bool jsonl) {
    const Record& header = layout.header;
    const std::string row = "row " + std::to_string(number) + ": ";
    std::map<std::string, std::string> given;
    for (size_t k = 0; k < header.size() && k < cells.size(); ++k)
        if (IsCheckInput(header[k])) given[header[k]] = cells[k];
    std::vector<std::string> inputs = EffectiveInputs(layout, cells);
    std::vector<std::string> messages;
    try {
        if (cells.size() != header.size()) {
            const size_t n = cells.size();
            return FormatRow(number, layout, cells, inputs, nullptr, messages,
                             row + std::to_string(n) + (n == 1 ? " cell" : " cells") +
                                 " where the header has " + std::to_string(header.size()) + " columns",
                             jsonl);
        }
        MainPanelTexts p;
        if (auto problem = ApplyCheckInputs(given, p)) {
            // A bad cell is named by its column; other problems concern the row as a whole.
            const std::string lead = problem->substr(0, problem->find(':'));
            const std::string where =
                IsCheckInput(lead) ? "row " + std::to_string(number) + ", column " : row;
            return FormatRow(number, layout, cells, inputs, nullptr, messages, where + *problem, jsonl);
        }
        if (auto problem = ApplyFluidCells(header, cells, p))
            return FormatRow(number, layout, cells, inputs, nullptr, messages,
                             "row " + std::to_string(number) + ", column " + *problem, jsonl);
        // The row's requirements and basis (columns named as check's options), and the tube
        // velocity its water side gives on that basis.
        std::map<std::string, std::string> asked;
        for (size_t k = 0; k < header.size() && k < cells.size(); ++k)
            if (IsRequirementInput(header[k]) && !cells[k].empty()) asked[header[k]] = cells[k];
        // A `mode` column: "cooling" (or empty) the coil check, "heating" the heating check.
        if (auto at = std::find(header.begin(), header.end(), "mode"); at != header.end()) {
            const std::string& mode = cells[static_cast<size_t>(at - header.begin())];
            if (mode == "heating") return HeatingRow(number, layout, cells, inputs, p, asked, jsonl);
            if (!mode.empty() && mode != "cooling")
                return FormatRow(number, layout, cells, inputs, nullptr, messages,
                                 "row " + std::to_string(number) + ", column mode: '" + mode +
                                     "' is neither cooling nor heating",
                                 jsonl);
        }
        CheckRequirements requirements;
        if (auto problem = ReadRequirements(asked, DesignCase{}, false, requirements))
            return FormatRow(number, layout, cells, inputs, nullptr, messages,
                             "row " + std::to_string(number) + ", column " + *problem, jsonl);
        const bool vwGiven = given.count("vw") > 0 && !given.at("vw").empty();
        if (auto problem = ApplyWaterSide(requirements, vwGiven, p, false))
            return FormatRow(number, layout, cells, inputs, nullptr, messages, row + *problem, jsonl);
        SequenceHooks hooks;
        hooks.message = [&](const std::string& prompt, const std::string&) { messages.push_back(prompt); };
        DesignVars dv;
        CheckRun run = RunCoilCheck(dv, p, hooks);
        std::string error;
        if (run.outcome == CheckOutcome::Stopped) error = row + "stopped: " + run.error;
        if (run.outcome == CheckOutcome::Failed)
            error = row + (run.inputRefused ? "not checked: " : "failed: ") + run.error;
        std::optional<ProcessAnalysis> analysis;
        std::optional<physics::PhysicalRating> physical;
        if (run.outcome == CheckOutcome::Completed) analysis = AnalyseProcess(run.vars, run.result);
        // The physical rating needs the inputs alone: a row whose method failed is rated as well.
        if (run.inputsRead) physical = physics::RateRun(run);
        const CheckAssessment verdict = AssessCheck(run, p, physical ? *physical : physics::PhysicalRating{},
                                                    requirements.limits, requirements.basis);
        return FormatRow(number, layout, cells, inputs, &p, messages, error, jsonl, ReviewRun(run),
                         analysis ? &*analysis : nullptr, physical ? &*physical : nullptr, &verdict);
    } catch (const std::exception& e) {
        // One row's trouble (memory, say) never ends the batch.
        return FormatRow(number, layout, cells, inputs, nullptr, messages, row + "not checked: " + e.what(),
                         jsonl);
    }
}

// ---------------------------------------------------------------------------------------------
// Rows in parallel

// A progress line on standard error when it is a terminal and the batch has run for a second.
class Progress {
  public:
    Progress(std::ostream& err, size_t total)
        : err_(err), total_(total), enabled_(&err == &std::cerr && ::isatty(STDERR_FILENO) == 1),
          start_(Clock::now()), last_(start_) {}

    void Update(size_t done, bool final = false) {
        if (!enabled_) return;
        auto now = Clock::now();
        if (!final &&
            (now - start_ < std::chrono::seconds(1) || now - last_ < std::chrono::milliseconds(250)))
            return;
        if (final && !shown_) return;
        last_ = now;
        double seconds = std::chrono::duration<double>(now - start_).count();
        double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0;
        char buf[128];
        std::snprintf(buf, sizeof buf, "\r%zu of %zu rows checked, %.0f rows/s", done, total_, rate);
        err_ << buf << (final ? "\n" : "") << std::flush;
        shown_ = true;
    }

  private:
    using Clock = std::chrono::steady_clock;
    std::ostream& err_;
    size_t total_;
    bool enabled_;
    bool shown_ = false;
    Clock::time_point start_, last_;
};

// Checks a block of rows on `threads` workers; results keep the rows' order.
std::vector<RowResult> RunBlock(const Layout& layout, const std::vector<Record>& rows, size_t firstNumber,
                                bool jsonl, unsigned threads, Progress& progress, size_t doneBefore) {
    std::vector<RowResult> results(rows.size());
    std::atomic<size_t> next{0}, done{0};
    std::mutex m;
    std::condition_variable cv;
    auto work = [&] {
        for (size_t k; (k = next.fetch_add(1)) < rows.size();) {
            results[k] = CheckRow(firstNumber + k, layout, rows[k], jsonl);
            if (done.fetch_add(1) + 1 == rows.size()) {
                std::lock_guard<std::mutex> lock(m);
                cv.notify_one();
            }
        }
    };
    unsigned n = static_cast<unsigned>(std::min<size_t>(threads, rows.size()));
    std::vector<std::thread> workers;
    workers.reserve(n);
    for (unsigned k = 0; k < n; ++k)
        workers.emplace_back(work);
    {
        std::unique_lock<std::mutex> lock(m);
        while (done.load() < rows.size()) {
            cv.wait_for(lock, std::chrono::milliseconds(250));
            progress.Update(doneBefore + done.load());
        }
    }
    for (auto& w : workers)
        w.join();
    return results;
}

// The workers: one per core unless QUELVANE_BATCH_THREADS asks for fewer. More workers than cores
// check no faster, and each block holds 1024 rows per worker before it is written, so a larger
// setting would only delay the first output and hold more rows in memory: it is clamped.
unsigned ThreadCount(std::ostream& err) {
    unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const char* env = std::getenv("QUELVANE_BATCH_THREADS");
    if (!env || !*env) return cores;
    char* end = nullptr;
    errno = 0;
    unsigned long n = std::strtoul(env, &end, 10);
    if (errno == 0 && *end == '\0' && n >= 1 && env[0] != '-') {
        if (n <= cores) return static_cast<unsigned>(n);
        err << "warning: QUELVANE_BATCH_THREADS='" << env << "' is more than the machine's " << cores
            << (cores == 1 ? " core" : " cores") << "; using " << cores << "\n";
        return cores;
    }
    err << "warning: QUELVANE_BATCH_THREADS='" << env << "' is not a whole number from 1 to " << cores
        << "; using " << cores << "\n";
    return cores;
}

} // namespace

int RunBatchCheck(const std::string& path, bool jsonl, std::ostream& out, std::ostream& err, bool strict) {
    return RunBatchCheckOn(path, jsonl, out, err, ThreadCount(err), strict);
}

int RunBatchCheckOn(const std::string& path, bool jsonl, std::ostream& out, std::ostream& err,
                    unsigned threads, bool strict) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    const std::string name = path == "-" ? std::string("standard input") : path;
    std::string data;
    std::string why;
    if (path.empty()) {
        err << "error: --batch: no file name given (- reads standard input)\n";
        return 2;
    }
    if (!ReadInput(path, data, why)) {
        err << "error: cannot read " << why << "\n";
        return 2;
    }

    // First pass: the whole file must be well-formed CSV with a valid header before any row runs.
    size_t total = 0;
    Record header;
    {
        CsvReader scan(false);
        if (!scan.Parse(data.data(), data.size()) || !scan.Finish()) {
            size_t at = scan.Count();
            err << "error: " << name << ": not well-formed CSV in "
                << (at == 0 ? std::string("the header") : "data row " + std::to_string(at))
                << " (a quote inside an unquoted cell, text after a closing quote, or a quoted cell that "
                   "never "
                   "ends)\n";
            return 2;
        }
        if (scan.Count() == 0) {
            err << "error: " << name << ": no header row\n";
            return 2;
        }
        header = scan.First();
        total = scan.Count() - 1;
    }
    if (auto problem = HeaderProblem(header)) {
        err << "error: " << name << ": " << *problem << "\n";
        return 2;
    }

    const Layout layout(header);
    if (const auto extras = layout.ExtraNames(); !extras.empty()) {
        // Named once, so that a misspelt input column is seen even though it is not refused.
        err << "note: " << name << ": not check inputs, passed through unchanged:";
        for (size_t k = 0; k < extras.size(); ++k)
            err << (k ? ", " : " ") << extras[k];
        err << "\n";
    }
    // Every write is checked: a failed one (a full disk, a closed pipe) stops the batch at once
    // rather than checking rows that can no longer be written.
    bool writeFailed = false;
    auto written = [&](size_t rowsDone) {
        out.flush();
        if (out) return true;
        writeFailed = true;
        err << "error: the results could not be written"
            << (rowsDone ? " after row " + std::to_string(rowsDone) : std::string())
            << "; the batch stopped\n";
        return false;
    };
    if (!jsonl) {
        out << CsvHeader(layout);
        if (!written(0)) return 2;
    }
    Progress progress(err, total);
    bool allCompleted = true;
    bool anyImpossible = false;
    size_t done = 0;
    // Second pass: rows in blocks, each block spread over the workers and written in order.
    const size_t blockRows = 1024 * static_cast<size_t>(threads);
    const size_t chunk = 1 << 18;
    CsvReader reader(true);
    bool headerSkipped = false;
    auto runPending = [&] {
        std::vector<Record> rows = reader.Take();
        if (!headerSkipped && !rows.empty()) {
            rows.erase(rows.begin());
            headerSkipped = true;
        }
        if (rows.empty()) return;
        std::vector<RowResult> results = RunBlock(layout, rows, done + 1, jsonl, threads, progress, done);
        for (const auto& r : results) {
            out.write(r.text.data(), static_cast<std::streamsize>(r.text.size()));
            if (!out) {
                written(done);
                return;
            }
            ++done;
            allCompleted = allCompleted && r.completed;
            anyImpossible = anyImpossible || r.impossible;
        }
        written(done);
    };
    for (size_t at = 0; at < data.size() && !writeFailed; at += chunk) {
        reader.Parse(data.data() + at, std::min(chunk, data.size() - at));
        if (reader.Pending() >= blockRows) runPending();
    }
    if (!writeFailed) {
        reader.Finish();
        runPending();
    }
    if (writeFailed) return 2;
    progress.Update(done, true);
    if (!allCompleted) return 3;
    return strict && anyImpossible ? 4 : 0;
}

} // namespace quelvane::cli
