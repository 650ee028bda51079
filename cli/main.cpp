// quelvane-cli: the calculations of Quelvane from the command line.
#include <iostream>

#include "CliSupport.h"

int main(int argc, char** argv) {
    using namespace quelvane::cli;
    CLI::App app{
        "Quelvane calculations from the command line: moist-air states and chilled-water coil checks."};
    app.set_version_flag("--version", "quelvane-cli 1.0.0");
    app.require_subcommand(1);
    CommandResult result;
    RegisterState(app, result);
    RegisterCoil(app, result);
    RegisterCheck(app, result);
    RegisterMix(app, result);
    RegisterSteam(app, result);
    RegisterConvert(app, result);
#ifdef QUELVANE_HAVE_RENDER
    RegisterChart(app, result);
#endif
    for (CLI::App* sub : app.get_subcommands({}))
        sub->set_version_flag("--version", "quelvane-cli 1.0.0");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "error: " << e.what() << "\n";
        return kExitUsage;
    } catch (const UsageError& e) {
        std::cerr << "error: " << e.what() << "\n";
        return kExitUsage;
    }
    return result.exitCode;
}
