// quelvane-cli convert: an enthalpy between kcal and kJ with the factor 4.18 kJ per kcal.
#include <iostream>
#include <optional>

#include "CliSupport.h"
#include "air/EnthalpyConvert.h"
#include "numbers/NumText.h"

namespace quelvane::cli {

namespace {

struct ConvertOptions {
    std::optional<std::string> kcal, kj;
    bool json = false;
};

void RunConvert(const ConvertOptions& o) {
    if (o.kcal.has_value() == o.kj.has_value()) throw UsageError("give exactly one of --kcal, --kj");
    double kcal = 0, kj = 0;
    if (o.kcal) {
        kcal = OptDbl("--kcal", *o.kcal);
        auto r = KcalToKj(kcal);
        if (!r) throw UsageError("--kcal: " + *o.kcal + " kcal in kJ lies beyond the double-precision range");
        kj = *r;
    } else {
        kj = OptDbl("--kj", *o.kj);
        kcal = KjToKcal(kj).value_or(0); // a finite value divided by 4.18 stays finite
    }
    if (o.json) {
        nlohmann::json j;
        j["kcal"] = JsonDbl(kcal);
        j["kj"] = JsonDbl(kj);
        j["text"] = DblStr(o.kcal ? kj : kcal);
        std::cout << j.dump() << "\n";
    } else if (o.kcal) {
        std::cout << DblStr(kcal) << " kcal = " << DblStr(kj) << " kJ\n";
    } else {
        std::cout << DblStr(kj) << " kJ = " << DblStr(kcal) << " kcal\n";
    }
}

} // namespace

void RegisterConvert(CLI::App& app, CommandResult&) {
    auto opts = std::make_shared<ConvertOptions>();
    CLI::App* cmd = app.add_subcommand("convert", "Enthalpy between kcal and kJ (4.18 kJ per kcal)");
    cmd->footer("The result has up to 15 significant digits. Example:\n  quelvane-cli convert --kcal 25");
    cmd->add_option("--kcal", opts->kcal, "value in kcal, converted to kJ");
    cmd->add_option("--kj", opts->kj, "value in kJ, converted to kcal");
    cmd->add_flag("--json", opts->json, "print one JSON object");
    cmd->callback([opts] { RunConvert(*opts); });
}

} // namespace quelvane::cli
