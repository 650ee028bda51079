/*
 * Reads and writes a design case as JSON, and compares cases and requirement texts. ReadCase
 * refuses oversize input, parses with a callback that refuses deep nesting and repeated keys, and
 * checks "format" and "version" before anything else. Only then does ReadAll walk the file, and
 * each version has its own key set. The Reader methods stop at the first problem, which they
 * record in the CaseProblem in English and Chinese. Choices are stored as indexes into the caption
 * arrays defined here, and WriteCase turns them back into captions. WriteCase always writes the
 * newest version with every key.
 */
#include "documents/CaseFile.h"

#include "coil/CoilSettings.h"
#include "numbers/NumText.h"
#include "selection/Selection.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>
#include <nlohmann/json.hpp>

namespace quelvane {

namespace {

using Json = nlohmann::ordered_json;

// These are the inclusive bounds of the water-velocity scroll bar; Scroll refuses values outside
// them with OutOfRange.
constexpr int kScrollMin = 1;
constexpr int kScrollMax = 30;

// UTF-16 code units of a UTF-8 text (the parser has already refused ill-formed UTF-8): one for
// every character, two for one beyond the basic plane.
size_t Utf16Units(const std::string& s) {
    // A UTF-8 text such as "é" (bytes C3 A9) counts 1 unit, because the continuation byte A9 is
    // skipped.
    size_t n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) == 0x80) continue; // continuation byte
        // A lead byte of 0xF0 or above starts a four-byte sequence beyond the basic plane, which
        // UTF-16 holds as a surrogate pair.
        n += (c >= 0xF0) ? 2 : 1;
    }
    return n;
}

// Every byte of a multi-byte UTF-8 character is 0x80 or above, so non-ASCII text never trips this
// test.
bool HasControlCharacter(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7F) return true;
    return false;
}

// This gives the found type's name for WrongType messages; floating-point values and any other
// type fall to "a number".
const char* TypeName(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "a list";
    case Json::value_t::string:
        return "a text";
    case Json::value_t::boolean:
        return "true/false";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "a whole number";
    default:
        return "a number";
    }
}

// Walks the JSON value along the format, filling a case; stops at the first problem.
class Reader {
  public:
    explicit Reader(CaseProblem* problem) : problem_(problem) {}

    // Fail always returns false, so each check can end with `return Fail(...)`. With no
    // CaseProblem, the failure is only reported by that false.
    bool Fail(CaseError e, const std::string& key, const std::string& en, const std::string& zh) {
        if (problem_) {
            problem_->error = e;
            problem_->key = key;
            problem_->en = en;
            problem_->zh = zh;
        }
        return false;
    }

    // An object with exactly the given keys: unknown keys first (in file order), then missing ones
    // (in format order).
    bool Object(const Json& j, const std::string& path, std::initializer_list<const char*> keys,
                std::initializer_list<const char*> optional = {}) {
        // All unknown keys are looked for before any missing key, so a misspelt key is reported as
        // unknown and not as the missing one it was meant to be.
        if (!j.is_object()) return Type(j, path, "an object", "对象");
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (const char* k : keys)
                known = known || it.key() == k;
            for (const char* k : optional)
                known = known || it.key() == k;
            if (!known) {
                const std::string key = Join(path, it.key());
                return Fail(CaseError::UnknownKey, key, "unknown key '" + key + "'", "未知项目 " + key);
            }
        }
        for (const char* k : keys) {
            if (!j.contains(k)) {
                const std::string key = Join(path, k);
                return Fail(CaseError::MissingKey, key, "missing key '" + key + "'", "缺少项目 " + key);
            }
        }
        return true;
    }

    // Length is tested before control characters, so a text that is too long and also holds a line
    // break reports TooLong.
    bool Text(const Json& j, const std::string& key, std::string& out) {
        if (!j.is_string()) return Type(j, key, "a text", "文字");
        const std::string& s = j.get_ref<const std::string&>();
        const size_t units = Utf16Units(s);
        // The limit is counted in UTF-16 units, so a Chinese character counts 1, while the same
        // character takes 3 bytes in the file.
        if (units > kCaseMaxTextUnits)
            return Fail(CaseError::TooLong, key,
                        key + ": a text of " + std::to_string(units) +
                            " characters is longer than its box holds (" + std::to_string(kCaseMaxTextUnits) +
                            ")",
                        key + " 的文字太长（" + std::to_string(units) + " 个字符，文本框最多 " +
                            std::to_string(kCaseMaxTextUnits) + " 个）");
        if (HasControlCharacter(s))
            return Fail(CaseError::ControlCharacter, key,
                        key + ": a one-line box holds no line break or other control character",
                        key + " 的文字含有换行或其他控制字符");
        out = s;
        return true;
    }

    bool Bool(const Json& j, const std::string& key, bool& out) {
        if (!j.is_boolean()) return Type(j, key, "true or false", "true 或 false");
        out = j.get<bool>();
        return true;
    }

    // The list must have exactly n entries. Both too few and too many give WrongCount, with the
    // found and expected counts in the message.
    bool Count(const Json& j, const std::string& key, size_t n) {
        if (!j.is_array()) return Type(j, key, "a list", "列表");
        if (j.size() != n)
            return Fail(CaseError::WrongCount, key,
                        key + ": " + std::to_string(j.size()) + " entries where " + std::to_string(n) +
                            " are expected",
                        key + " 有 " + std::to_string(j.size()) + " 项，应为 " + std::to_string(n) + " 项");
        return true;
    }

    // Each entry's problem is reported under a path such as "coil[3]", and earlier entries are
    // already stored in out when a later one fails.
    template <size_t N> bool Texts(const Json& j, const std::string& key, std::array<std::string, N>& out) {
        if (!Count(j, key, N)) return false;
        for (size_t i = 0; i < N; ++i)
            if (!Text(j[i], key + "[" + std::to_string(i) + "]", out[i])) return false;
        return true;
    }

    template <size_t N> bool Bools(const Json& j, const std::string& key, std::array<bool, N>& out) {
        if (!Count(j, key, N)) return false;
        for (size_t i = 0; i < N; ++i)
            if (!Bool(j[i], key + "[" + std::to_string(i) + "]", out[i])) return false;
        return true;
    }

    // The match is exact and case-sensitive against the captions, and the stored value is the
    // matching caption's index. The list of options in the message is complete only because the
    // loop finishes without a match.
    template <size_t N>
    bool Choice(const Json& j, const std::string& key, const std::array<const char*, N>& captions, int& out) {
        std::string s;
        if (!Text(j, key, s)) return false;
        std::string all;
        for (size_t i = 0; i < N; ++i) {
            if (s == captions[i]) {
                out = static_cast<int>(i);
                return true;
            }
            all += (i ? ", " : "") + std::string(captions[i]);
        }
        return Fail(CaseError::UnknownChoice, key,
                    key + ": '" + s + "' is not one of the window's options (" + all + ")",
                    key + " 的值“" + s + "”不是可选项（" + all + "）");
    }

    bool Scroll(const Json& j, const std::string& key, int& out) {
        // The library treats both signed and unsigned whole numbers as integers, while 3.0 is a
        // float and fails here as the wrong type.
        if (!j.is_number_integer()) return Type(j, key, "a whole number", "整数");
        // A value beyond 64 bits signed is stored unsigned; either way it is out of range.
        const bool inRange = !j.is_number_unsigned() || j.get<uint64_t>() <= uint64_t(kScrollMax);
        // A value above the int64 range (for example 18446744073709551615) is held unsigned and
        // refused without being read as int64_t. A negative value such as -5 is signed and fails
        // the v < kScrollMin test.
        const int64_t v = inRange ? j.get<int64_t>() : 0;
        if (!inRange || v < kScrollMin || v > kScrollMax)
            return Fail(CaseError::OutOfRange, key, key + ": the scroll bar runs from 1 to 30",
                        key + " 应在 1 至 30 之间");
        out = static_cast<int>(v);
        return true;
    }

    bool Type(const Json& j, const std::string& key, const char* expected, const char* expectedZh) {
        return Fail(CaseError::WrongType, key,
                    key + ": " + TypeName(j) + " where " + expected + " is expected",
                    key + " 应为" + expectedZh);
    }

    // Root keys stay bare ("pressure"), and nested ones join with dots ("selection.water").
    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

  private:
    CaseProblem* problem_;
};

// Both lists are read completely before the density flag is tested, so a type or count problem is
// reported ahead of a ticked known[5].
bool ReadState(Reader& r, const Json& j, const std::string& key, std::array<std::string, 6>& texts,
               std::array<bool, 6>& known) {
    if (!r.Object(j, key, {"texts", "known"})) return false;
    if (!r.Texts(j["texts"], key + ".texts", texts)) return false;
    if (!r.Bools(j["known"], key + ".known", known)) return false;
    // The density box is an output: its check box is disabled for good.
    if (known[5])
        return r.Fail(CaseError::OutOfRange, key + ".known[5]",
                      key + ".known[5]: the density is never a known property",
                      key + ".known[5] 密度不能勾选");
    return true;
}

// The selection window's inputs (version 2 on; its filters, casing and basis version 4 on).
bool ReadSelection(Reader& r, const Json& j, SelectionTexts& s, int version) {
    // Keys new to a version are accepted only from that version on, so a version 4 file carrying
    // "shape" fails as an unknown key.
    if (version >= 4) {
        // Version 5's shapes and 10 / 12 rows may be absent (files written before them).
        const std::initializer_list<const char*> optional = {"shape", "moreRows"};
        if (!r.Object(j, "selection",
                      {"altitude", "waterSide", "water", "limits", "rows", "rank", "finPitches", "circuits",
                       "tubes", "casing", "basis"},
                      version >= 5 ? optional : std::initializer_list<const char*>{}))
            return false;
        // An absent "shape" or "moreRows" leaves the defaults of the fresh case in s.
        if (j.contains("shape") && !r.Texts(j["shape"], "selection.shape", s.shape)) return false;
        if (j.contains("moreRows") && !r.Bools(j["moreRows"], "selection.moreRows", s.moreRows)) return false;
        if (!r.Bools(j["finPitches"], "selection.finPitches", s.finPitches) ||
            !r.Bools(j["circuits"], "selection.circuits", s.circuits) ||
            !r.Bools(j["tubes"], "selection.tubes", s.tubes) ||
            !r.Choice(j["basis"], "selection.basis", SelectionBasisNames(), s.basis))
            return false;
        // A null casing means no casing was set and leaves s.casing as the fresh case has it;
        // anything else must be a list of exactly two texts.
        if (!j["casing"].is_null()) {
            std::array<std::string, 2> casing;
            if (!r.Texts(j["casing"], "selection.casing", casing)) return false;
            s.casing = casing;
        }
    } else if (!r.Object(j, "selection", {"altitude", "waterSide", "water", "limits", "rows", "rank"})) {
        return false;
    }
    return r.Text(j["altitude"], "selection.altitude", s.altitude) &&
           r.Choice(j["waterSide"], "selection.waterSide", WaterSideNames(), s.waterSide) &&
           r.Texts(j["water"], "selection.water", s.water) &&
           r.Texts(j["limits"], "selection.limits", s.limits) &&
           r.Bools(j["rows"], "selection.rows", s.rows) &&
           r.Choice(j["rank"], "selection.rank", SelectionRankNames(), s.rank);
}

// The duty's requirements and the customer block (version 5 on).
bool ReadRequirements(Reader& r, const Json& j, DesignCase& c) {
    // The root's key check has already run in ReadAll, so "requirements" and "customer" are both
    // present when they are reached here.
    const Json& q = j["requirements"];
    RequirementTexts& t = c.requirements;
    if (!r.Object(q, "requirements",
                  {"capacityMargin", "airDropMax", "waterDropMax", "vyMax", "casingWidth", "casingHeight"}) ||
        !r.Text(q["capacityMargin"], "requirements.capacityMargin", t.capacityMargin) ||
        !r.Text(q["airDropMax"], "requirements.airDropMax", t.airDropMax) ||
        !r.Text(q["waterDropMax"], "requirements.waterDropMax", t.waterDropMax) ||
        !r.Text(q["vyMax"], "requirements.vyMax", t.vyMax) ||
        !r.Text(q["casingWidth"], "requirements.casingWidth", t.casingWidth) ||
        !r.Text(q["casingHeight"], "requirements.casingHeight", t.casingHeight))
        return false;
    const Json& cu = j["customer"];
    SheetCustomer& k = c.customer;
    return r.Object(cu, "customer", {"customer", "project", "remark", "tag"}) &&
           r.Text(cu["customer"], "customer.customer", k.customer) &&
           r.Text(cu["project"], "customer.project", k.project) &&
           r.Text(cu["remark"], "customer.remark", k.remark) && r.Text(cu["tag"], "customer.tag", k.tag);
}

// The operating mode and the heat source (version 6 on).
bool ReadHeating(Reader& r, const Json& j, HeatingChoice& h) {
    // The mode and source are read as captions and converted to enums only after the steam
    // pressure passes. A failure at any of the three steps therefore leaves h as it was.
    int mode = 0, source = 0;
    if (!r.Choice(j["mode"], "mode", CaseModeNames(), mode) ||
        !r.Choice(j["heat_source"], "heat_source", HeatSourceNames(), source))
        return false;
    const Json& p = j["steam_pressure_mpa"];
    const std::string key = "steam_pressure_mpa";
    // Any JSON number is accepted here, whole or not, so 0 and 0.4 both pass the type check.
    if (!p.is_number()) return r.Type(p, key, "a number", "数值");
    const double mpa = p.get<double>();
    // The range is inclusive at both ends, and the negated test refuses any value outside it.
    if (!(mpa >= 0 && mpa <= kCaseSteamGaugeMax))
        return r.Fail(CaseError::OutOfRange, key,
                      key + ": the steam's gauge pressure runs from 0 to " + DblStr(kCaseSteamGaugeMax) +
                          " MPa",
                      key + " 蒸汽表压应在 0 至 " + DblStr(kCaseSteamGaugeMax) + " MPa 之间");
    h.mode = static_cast<CaseMode>(mode);
    h.source = static_cast<physics::HeatSource>(source);
    h.steamGauge = mpa;
    return true;
}

// Each version's root key set is checked once, by the newest block that applies: version 6 in the
// first block, 5 only when below 6, 3 and 4 only when below 5. The later blocks then read the
// parts common to older versions. Parts a file's version lacks keep the fresh case's defaults; for
// example, a version 2 file keeps the fouling texts, fluid and glycol defaults.
bool ReadAll(Reader& r, const Json& j, DesignCase& c, int version) {
    if (version >= 6) {
        if (!r.Object(j, "",
                      {"format", "version", "pressure", "state1", "state2", "coil", "airflow", "water",
                       "coilSettings", "selection", "fouling", "requirements", "customer", "mode",
                       "heat_source", "steam_pressure_mpa"}))
            return false;
        if (!ReadHeating(r, j, c.heating)) return false;
    }
    if (version >= 5) {
        if (version < 6 &&
            !r.Object(j, "",
                      {"format", "version", "pressure", "state1", "state2", "coil", "airflow", "water",
                       "coilSettings", "selection", "fouling", "requirements", "customer"}))
            return false;
        if (!ReadRequirements(r, j, c)) return false;
    }
    if (version >= 3) {
        if (version < 5 && !r.Object(j, "",
                                     {"format", "version", "pressure", "state1", "state2", "coil", "airflow",
                                      "water", "coilSettings", "selection", "fouling"}))
            return false;
        // Version 3 and newer files pass their version on, so ReadSelection can choose between the
        // version 3 and version 4+ key sets.
        if (!ReadSelection(r, j["selection"], c.selection, version)) return false;
        // The physical rating's fouling resistances (version 3 on; older files: none, "0").
        const Json& f = j["fouling"];
        if (!r.Object(f, "fouling", {"water", "air"}) ||
            !r.Text(f["water"], "fouling.water", c.panels.foulingWater) ||
            !r.Text(f["air"], "fouling.air", c.panels.foulingAir))
            return false;
    } else if (version >= 2) {
        if (!r.Object(j, "",
                      {"format", "version", "pressure", "state1", "state2", "coil", "airflow", "water",
                       "coilSettings", "selection"}))
            return false;
        if (!ReadSelection(r, j["selection"], c.selection, version)) return false;
    } else if (!r.Object(j, "",
                         {"format", "version", "pressure", "state1", "state2", "coil", "airflow", "water",
                          "coilSettings"})) {
        return false;
    }
    // These parts exist in every version, so they are read last, after the version-specific
    // checks.
    MainPanelTexts& p = c.panels;
    if (!r.Text(j["pressure"], "pressure", p.patm)) return false;
    if (!ReadState(r, j["state1"], "state1", p.state1, p.known1)) return false;
    if (!ReadState(r, j["state2"], "state2", p.state2, p.known2)) return false;
    if (!r.Texts(j["coil"], "coil", p.coil)) return false;

    const Json& air = j["airflow"];
    if (!r.Object(air, "airflow", {"flow", "casingWidth", "casingHeight", "casingPanel"})) return false;
    if (!r.Text(air["flow"], "airflow.flow", p.airflow) ||
        !r.Text(air["casingWidth"], "airflow.casingWidth", c.casing.width) ||
        !r.Text(air["casingHeight"], "airflow.casingHeight", c.casing.height) ||
        !r.Text(air["casingPanel"], "airflow.casingPanel", c.casing.panel))
        return false;

    const Json& water = j["water"];
    // The fluid and its glycol share are present only from version 3 on; older files keep the
    // fresh case's fluid and glycol.
    if (version >= 3) {
        if (!r.Object(water, "water",
                      {"velocity", "velocityScroll", "inletTemperature", "fluid", "glycolPct"}))
            return false;
        int fluid = 0;
        if (!r.Choice(water["fluid"], "water.fluid", FluidNames(), fluid) ||
            !r.Text(water["glycolPct"], "water.glycolPct", p.glycol))
            return false;
        // The caption index becomes the enum, so entry i of FluidNames must name the kind whose
        // value is i.
        p.fluid = static_cast<physics::FluidKind>(fluid);
    } else if (!r.Object(water, "water", {"velocity", "velocityScroll", "inletTemperature"})) {
        return false;
    }
    if (!r.Text(water["velocity"], "water.velocity", p.vw) ||
        !r.Scroll(water["velocityScroll"], "water.velocityScroll", c.velocityScroll) ||
        !r.Text(water["inletTemperature"], "water.inletTemperature", p.tw1))
        return false;

    const Json& cs = j["coilSettings"];
    CoilSettingsChoices& s = c.coilSettings;
    if (!r.Object(
            cs, "coilSettings",
            {"brand", "finPitch", "waterCircuits", "rows", "width", "height", "quantity", "velocities"}))
        return false;
    // The four choices are stored as caption indexes, which WriteCase turns back into captions
    // with the same arrays. The lists and velocities are kept as texts.
    return r.Choice(cs["brand"], "coilSettings.brand", BrandCaptions(), s.brand) &&
           r.Choice(cs["finPitch"], "coilSettings.finPitch", FinPitchCaptions(), s.finPitch) &&
           r.Choice(cs["waterCircuits"], "coilSettings.waterCircuits", WaterCircuitCaptions(),
                    s.waterCircuits) &&
           r.Choice(cs["rows"], "coilSettings.rows", RowCaptions(), s.rows) &&
           r.Text(cs["width"], "coilSettings.width", s.lists[0]) &&
           r.Text(cs["height"], "coilSettings.height", s.lists[1]) &&
           r.Text(cs["quantity"], "coilSettings.quantity", s.lists[2]) &&
           r.Texts(cs["velocities"], "coilSettings.velocities", s.velocity);
}

} // namespace

// The entries are the FluidKey texts in the order the water read casts back to FluidKind.
const std::array<const char*, 3>& FluidNames() {
    static const std::array<const char*, 3> c = {physics::FluidKey(physics::FluidKind::Water),
                                                 physics::FluidKey(physics::FluidKind::EthyleneGlycol),
                                                 physics::FluidKey(physics::FluidKind::PropyleneGlycol)};
    return c;
}

// The selection's water side is stored as an index into these names, both when it is read and when
// it is written.
const std::array<const char*, 4>& WaterSideNames() {
    static const std::array<const char*, 4> c = {"leaving-temperature", "rise", "flow", "velocity"};
    return c;
}

// The order fixes the index stored in the selection's basis.
const std::array<const char*, 2>& SelectionBasisNames() {
    // The selection's own names, as `select --basis` takes them.
    static const std::array<const char*, 2> c = {BasisName(SelectionBasis::Physical),
                                                 BasisName(SelectionBasis::Method)};
    return c;
}

const std::array<const char*, 5>& SelectionRankNames() {
    // The selection's own names, as `select --rank` takes them, in the window's order.
    static const std::array<const char*, 5> c = {RankName(RankBy::Weight), RankName(RankBy::Surface),
                                                 RankName(RankBy::AirDrop), RankName(RankBy::WaterDrop),
                                                 RankName(RankBy::Safety)};
    return c;
}

// The index is cast to CaseMode when read and back to size_t when written, so the order follows
// the enum.
const std::array<const char*, 2>& CaseModeNames() {
    static const std::array<const char*, 2> c = {"cooling", "heating"};
    return c;
}

const std::array<const char*, 2>& HeatSourceNames() {
    static const std::array<const char*, 2> c = {"hot_water", "steam"};
    return c;
}

// The steam gauges are compared exactly as doubles, so a value reread from the file equals the one
// written only if the JSON round trip kept every bit.
bool operator==(const HeatingChoice& a, const HeatingChoice& b) {
    return a.mode == b.mode && a.source == b.source && a.steamGauge == b.steamGauge;
}

// Compares, field by field, the texts and choices that ReadCase fills and WriteCase writes. A
// field left out here would make two cases compare equal while they differ in that field.
bool SameCase(const DesignCase& a, const DesignCase& b) {
    const MainPanelTexts &p = a.panels, &q = b.panels;
    const CoilSettingsChoices &s = a.coilSettings, &t = b.coilSettings;
    return p.patm == q.patm && p.state1 == q.state1 && p.state2 == q.state2 && p.known1 == q.known1 &&
           p.known2 == q.known2 && p.airflow == q.airflow && p.coil == q.coil && p.tw1 == q.tw1 &&
           p.vw == q.vw && p.fluid == q.fluid && p.glycol == q.glycol && p.foulingWater == q.foulingWater &&
           p.foulingAir == q.foulingAir && a.casing.width == b.casing.width &&
           a.casing.height == b.casing.height && a.casing.panel == b.casing.panel &&
           a.velocityScroll == b.velocityScroll && s.brand == t.brand && s.finPitch == t.finPitch &&
           s.waterCircuits == t.waterCircuits && s.rows == t.rows && s.lists == t.lists &&
           s.velocity == t.velocity && a.selection.altitude == b.selection.altitude &&
           a.selection.waterSide == b.selection.waterSide && a.selection.water == b.selection.water &&
           a.selection.limits == b.selection.limits && a.selection.rows == b.selection.rows &&
           a.selection.rank == b.selection.rank && a.selection.finPitches == b.selection.finPitches &&
           a.selection.circuits == b.selection.circuits && a.selection.tubes == b.selection.tubes &&
           a.selection.casing == b.selection.casing && a.selection.basis == b.selection.basis &&
           a.selection.shape == b.selection.shape && a.selection.moreRows == b.selection.moreRows &&
           a.requirements == b.requirements && a.customer == b.customer && a.heating == b.heating;
}

bool operator==(const RequirementTexts& a, const RequirementTexts& b) {
    return a.capacityMargin == b.capacityMargin && a.airDropMax == b.airDropMax &&
           a.waterDropMax == b.waterDropMax && a.vyMax == b.vyMax && a.casingWidth == b.casingWidth &&
           a.casingHeight == b.casingHeight;
}

bool operator==(const SheetCustomer& a, const SheetCustomer& b) {
    return a.customer == b.customer && a.project == b.project && a.remark == b.remark && a.tag == b.tag;
}

// Converts the requirement texts to limits. An empty text means that limit is not given. The first
// text that is not a number in range names the problem and makes the result empty.
std::optional<RequirementLimits> RequirementLimitsFromTexts(const RequirementTexts& t, std::string* problemEn,
                                                            std::string* problemZh) {
    RequirementLimits L;
    bool ok = true;
    // One text: empty (not given) or a finite number within lo .. hi (lo exclusive when positive).
    auto read = [&](const std::string& text, const char* en, const char* zh, double lo, double hi,
                    bool positive) -> std::optional<double> {
        // Once a text has failed, the later reads return at once, so the messages name only the
        // first bad text.
        if (!ok || text.empty()) return std::nullopt;
        const auto v = StrictDbl(text);
        // The capacity margin allows its lower bound of −50 itself. The other limits must be
        // strictly above 0, so an air drop of "0" fails with "above 0 to 10000".
        const bool inRange = v && std::isfinite(*v) && (positive ? *v > lo : *v >= lo) && *v <= hi;
        if (inRange) return v;
        ok = false;
        const std::string range = (positive ? "above " : "from ") + DblStr(lo) + " to " + DblStr(hi);
        if (problemEn) *problemEn = std::string(en) + ": '" + text + "' is not a number " + range;
        if (problemZh)
            *problemZh = std::string(zh) + "应为" + (positive ? "大于" : "") + DblStr(lo) +
                         (positive ? "且不大于" : "至") + DblStr(hi) + "的数值";
        return std::nullopt;
    };
    const auto margin = read(t.capacityMargin, "capacity margin", "冷量裕量", -50, 100, false);
    // A margin of "10" gives a factor of 1.1 and "-50" gives 0.5. An empty margin gives 1, which
    // means no margin.
    L.capacityFactor = margin ? 1 + *margin / 100 : 1;
    L.airDropMax = read(t.airDropMax, "largest air drop", "空气阻力上限", 0, 10000, true);
    L.waterDropMax = read(t.waterDropMax, "largest water drop", "水阻力上限", 0, 10000, true);
    L.vyMax = read(t.vyMax, "largest face velocity", "迎面风速上限", 0, 20, true);
    L.casingWidth = read(t.casingWidth, "casing width", "箱体内宽", 0, 100000, true);
    L.casingHeight = read(t.casingHeight, "casing height", "箱体内高", 0, 100000, true);
    if (!ok) return std::nullopt;
    return L;
}

// Turns limits back into texts; a limit that is not given becomes an empty text.
RequirementTexts RequirementTextsOf(const RequirementLimits& L) {
    RequirementTexts t;
    auto text = [](const std::optional<double>& v) { return v ? DblStr(*v) : std::string(); };
    // Rounding to six decimals removes the binary residue: a factor of 1.1 gives (1.1 − 1) × 100 =
    // 10.000000000000009 before rounding. A factor of exactly 1 leaves the text empty, which reads
    // back as factor 1.
    if (L.capacityFactor != 1) t.capacityMargin = RoundStr((L.capacityFactor - 1) * 100, 6);
    t.airDropMax = text(L.airDropMax);
    t.waterDropMax = text(L.waterDropMax);
    t.vyMax = text(L.vyMax);
    t.casingWidth = text(L.casingWidth);
    t.casingHeight = text(L.casingHeight);
    return t;
}

// These are the stable names of the errors; ControlCharacter and any unlisted value fall to the
// default.
const char* CaseErrorName(CaseError e) {
    switch (e) {
    case CaseError::NotJson:
        return "not-json";
    case CaseError::WrongFormat:
        return "wrong-format";
    case CaseError::WrongVersion:
        return "wrong-version";
    case CaseError::MissingKey:
        return "missing-key";
    case CaseError::UnknownKey:
        return "unknown-key";
    case CaseError::WrongType:
        return "wrong-type";
    case CaseError::WrongCount:
        return "wrong-count";
    case CaseError::UnknownChoice:
        return "unknown-choice";
    case CaseError::OutOfRange:
        return "out-of-range";
    case CaseError::TooLong:
        return "too-long";
    case CaseError::TooLarge:
        return "too-large";
    case CaseError::TooDeep:
        return "too-deep";
    case CaseError::DuplicateKey:
        return "duplicate-key";
    default:
        return "control-character";
    }
}

namespace {

// A limit of the reading path met while parsing (not a fault of the JSON syntax).
struct ParseLimit {
    // Thrown from inside the parser callback and caught in ReadCase. It unwinds Json::parse before
    // the rest of the input is read.
    CaseError error;
    std::string key; // the duplicate key as a path, empty for the depth
};

// Parses with the reading limits: the parser calls back at every value, so nesting deeper than
// kCaseMaxDepth is refused before it is built, and every object's keys are kept to refuse a
// second use of one (the parser would otherwise keep the last value without a word).
Json ParseLimited(std::string_view bytes) {
    // The keys seen in each open object, innermost last, and the path of every open value.
    std::vector<std::vector<std::string>> keys;
    // Each object_start or array_start pushes a path and each matching end pops it. Only objects
    // push a key list, so object_end pops both stacks and array_end pops the path alone.
    std::vector<std::string> path;
    std::string lastKey;
    Json::parser_callback_t limit = [&](int depth, nlohmann::detail::parse_event_t event, Json& parsed) {
        using Event = nlohmann::detail::parse_event_t;
        // The depth is refused as soon as the parser reports it, before any deeper value is built.
        if (depth > kCaseMaxDepth) throw ParseLimit{CaseError::TooDeep, std::string()};
        switch (event) {
        case Event::object_start:
        case Event::array_start:
            path.push_back(path.empty() || lastKey.empty() ? (path.empty() ? std::string() : path.back())
                                                           : Reader::Join(path.back(), lastKey));
            // Clearing the key stops it from naming a container opened later at this level.
            lastKey.clear();
            if (event == Event::object_start) keys.emplace_back();
            break;
        case Event::key: {
            std::string key = parsed.get<std::string>();
            auto& seen = keys.back();
            // The search covers only the innermost open object's keys, so the same key in sibling
            // or nested objects is allowed.
            if (std::find(seen.begin(), seen.end(), key) != seen.end())
                throw ParseLimit{CaseError::DuplicateKey, Reader::Join(path.back(), key)};
            seen.push_back(key);
            lastKey = std::move(key);
            break;
        }
        case Event::object_end:
            keys.pop_back();
            path.pop_back();
            break;
        case Event::array_end:
            path.pop_back();
            break;
        case Event::value:
            break;
        }
        // Returning true keeps every parsed value; the callback only refuses input by throwing.
        return true;
    };
    return Json::parse(bytes.begin(), bytes.end(), limit);
}

} // namespace

// Checks run in this order: size, parse limits and syntax, format, version, contents. *out is
// assigned only when everything passes, so a failed read leaves it unchanged. A null out only
// validates the bytes.
bool ReadCase(std::string_view bytes, DesignCase* out, CaseProblem* problem) {
    Reader r(problem);
    if (bytes.size() > kCaseMaxBytes) {
        const std::string n = std::to_string(bytes.size()), max = std::to_string(kCaseMaxBytes);
        return r.Fail(CaseError::TooLarge, "",
                      n + " bytes is larger than a design case can be (" + max + " bytes)",
                      "文件太大（" + n + " 字节，方案文件最多 " + max + " 字节）");
    }
    Json j;
    try {
        j = ParseLimited(bytes);
    } catch (const ParseLimit& limit) {
        if (limit.error == CaseError::TooDeep)
            return r.Fail(CaseError::TooDeep, "",
                          "lists and objects nested deeper than " + std::to_string(kCaseMaxDepth) + " levels",
                          "列表和对象嵌套超过 " + std::to_string(kCaseMaxDepth) + " 层");
        return r.Fail(CaseError::DuplicateKey, limit.key, "duplicate key '" + limit.key + "'",
                      "重复的项目 " + limit.key);
    } catch (const Json::parse_error& e) {
        // The library's byte position of the syntax error is passed into the Chinese message; the
        // English message carries the library's own text.
        const std::string at = std::to_string(e.byte);
        return r.Fail(CaseError::NotJson, "", std::string("not JSON: ") + e.what(),
                      "不是有效的 JSON 文件（第 " + at + " 字节）");
    } catch (const Json::exception& e) {
        // A number beyond the range of any JSON number type the parser holds (out_of_range).
        return r.Fail(CaseError::NotJson, "", std::string("not JSON: ") + e.what(),
                      "不是有效的 JSON 文件（数值超出范围）");
    }
    // The format and its version come first: a file of another kind is named as such, not by the
    // first key it lacks.
    const auto format = j.is_object() ? j.find("format") : j.end();
    // The format is checked before the version so that any other JSON, including a non-object, is
    // reported as not a design case.
    if (!j.is_object() || format == j.end() || !format->is_string() || *format != kCaseFormat)
        return r.Fail(CaseError::WrongFormat, "format",
                      std::string("not a design case (\"format\": \"") + kCaseFormat + "\" is missing)",
                      "不是 Quelvane 方案文件");
    const auto version = j.find("version");
    if (version == j.end())
        return r.Fail(CaseError::MissingKey, "version", "missing key 'version'", "缺少项目 version");
    // A version written as 5.0 is a float and fails here as the wrong type.
    if (!version->is_number_integer()) return r.Type(*version, "version", "a whole number", "整数");
    if (*version < kCaseOldestVersion || *version > kCaseVersion) {
        const std::string v = version->dump();
        const std::string read = std::to_string(kCaseOldestVersion) + " to " + std::to_string(kCaseVersion);
        const std::string readZh = std::to_string(kCaseOldestVersion) + "至" + std::to_string(kCaseVersion);
        return r.Fail(CaseError::WrongVersion, "version",
                      "version " + v + " of the case format is not supported (this program reads versions " +
                          read + ")",
                      "方案文件版本 " + v + " 不受支持（本程序读取版本 " + readZh + "）");
    }
    DesignCase c;
    // The range test above ensures the version fits in an int.
    if (!ReadAll(r, j, c, version->get<int>())) return false;
    if (out) *out = std::move(c);
    return true;
}

// Always writes kCaseVersion with every key of the version 6 root set, so every file it writes
// goes through the newest branch of ReadAll. `.at` throws std::out_of_range for a choice index
// outside its captions.
std::string WriteCase(const DesignCase& c) {
    const MainPanelTexts& p = c.panels;
    const CoilSettingsChoices& s = c.coilSettings;
    auto state = [](const std::array<std::string, 6>& texts, const std::array<bool, 6>& known) {
        Json j;
        j["texts"] = texts;
        j["known"] = known;
        return j;
    };
    Json j;
    j["format"] = kCaseFormat;
    j["version"] = kCaseVersion;
    j["pressure"] = p.patm;
    j["state1"] = state(p.state1, p.known1);
    j["state2"] = state(p.state2, p.known2);
    j["coil"] = p.coil;
    j["airflow"] = {{"flow", p.airflow},
                    {"casingWidth", c.casing.width},
                    {"casingHeight", c.casing.height},
                    {"casingPanel", c.casing.panel}};
    j["water"] = {{"velocity", p.vw},
                  {"velocityScroll", c.velocityScroll},
                  {"inletTemperature", p.tw1},
                  {"fluid", physics::FluidKey(p.fluid)},
                  {"glycolPct", p.glycol}};
    j["coilSettings"] = {{"brand", BrandCaptions().at(s.brand)},
                         {"finPitch", FinPitchCaptions().at(s.finPitch)},
                         {"waterCircuits", WaterCircuitCaptions().at(s.waterCircuits)},
                         {"rows", RowCaptions().at(s.rows)},
                         {"width", s.lists[0]},
                         {"height", s.lists[1]},
                         {"quantity", s.lists[2]},
                         {"velocities", s.velocity}};
    const SelectionTexts& sel = c.selection;
    j["selection"] = {{"altitude", sel.altitude},
                      {"waterSide", WaterSideNames().at(sel.waterSide)},
                      {"water", sel.water},
                      {"limits", sel.limits},
                      {"rows", sel.rows},
                      {"rank", SelectionRankNames().at(sel.rank)},
                      {"finPitches", sel.finPitches},
                      {"circuits", sel.circuits},
                      {"tubes", sel.tubes},
                      {"casing", sel.casing ? Json(*sel.casing) : Json(nullptr)},
                      {"basis", SelectionBasisNames().at(sel.basis)},
                      {"shape", sel.shape},
                      {"moreRows", sel.moreRows}};
    j["fouling"] = {{"water", p.foulingWater}, {"air", p.foulingAir}};
    const RequirementTexts& q = c.requirements;
    j["requirements"] = {{"capacityMargin", q.capacityMargin}, {"airDropMax", q.airDropMax},
                         {"waterDropMax", q.waterDropMax},     {"vyMax", q.vyMax},
                         {"casingWidth", q.casingWidth},       {"casingHeight", q.casingHeight}};
    j["customer"] = {{"customer", c.customer.customer},
                     {"project", c.customer.project},
                     {"remark", c.customer.remark},
                     {"tag", c.customer.tag}};
    j["mode"] = CaseModeNames().at(static_cast<size_t>(c.heating.mode));
    j["heat_source"] = HeatSourceNames().at(static_cast<size_t>(c.heating.source));
    j["steam_pressure_mpa"] = c.heating.steamGauge;
    // Writes with two-space indentation and no ASCII escaping, so Chinese text stays as UTF-8.
    // Invalid UTF-8 is replaced instead of throwing, and a final newline ends the file.
    return j.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

} // namespace quelvane
