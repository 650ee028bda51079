// quelvane-cli: the calculations of Quelvane from the command line.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>

#include "CliSupport.h"

#ifdef _WIN32
#include <vector>
#include <windows.h>

#include <shellapi.h> // after windows.h
#endif

namespace {

#ifdef _WIN32
// Windows hands main() its arguments in the ANSI code page, which cannot hold every name or text;
// the program takes them as UTF-8 from the UTF-16 command line instead, as it does on Linux, and
// the console shows its UTF-8 output (the captions, °C, the Chinese result list) as such.
class Utf8Arguments {
  public:
    Utf8Arguments(int* argc, char*** argv) {
        SetConsoleOutputCP(CP_UTF8);
        int n = 0;
        wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n);
        if (!wide) return;
        for (int k = 0; k < n; ++k) {
            const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide[k], -1, nullptr, 0, nullptr, nullptr);
            std::string arg(bytes > 0 ? static_cast<size_t>(bytes - 1) : 0, '\0');
            if (bytes > 1) WideCharToMultiByte(CP_UTF8, 0, wide[k], -1, arg.data(), bytes, nullptr, nullptr);
            args_.push_back(std::move(arg));
        }
        LocalFree(wide);
        for (std::string& a : args_)
            pointers_.push_back(a.data());
        pointers_.push_back(nullptr);
        *argc = n;
        *argv = pointers_.data();
    }

  private:
    std::vector<std::string> args_;
    std::vector<char*> pointers_;
};
#endif

// The first example line of a command's help footer ("  quelvane-cli ..."), empty when it has none.
std::string FirstExample(const CLI::App& cmd) {
    std::istringstream footer(cmd.get_footer());
    for (std::string line; std::getline(footer, line);) {
        const auto at = line.find("quelvane-cli ");
        if (at != std::string::npos && line.find_first_not_of(' ') == at) return line.substr(at);
    }
    return {};
}

// The program's usage: every command with its purpose and one example, taken from the commands
// themselves so that a new command appears here as soon as it is registered.
std::string CommandList(CLI::App& app) {
    std::string text = "Commands, one example each (quelvane-cli COMMAND --help shows its options):\n";
    for (const CLI::App* sub : app.get_subcommands({})) {
        text += "  " + sub->get_name();
        text += std::string(sub->get_name().size() < 9 ? 9 - sub->get_name().size() : 1, ' ');
        text += sub->get_description() + "\n";
        const std::string example = FirstExample(*sub);
        if (!example.empty()) text += "           " + example + "\n";
    }
    return text;
}

// The exit code once standard output has reached its file: output that could not be written (a
// full disk, a closed pipe) is an error of its own, whatever the command found. Commands that
// write much (the batch) check every row themselves and stop at the first failed write.
int Finished(int code) {
    errno = 0;
    std::cout.flush();
    const bool flushed = std::fflush(stdout) == 0;
    const int err = errno;
    if (flushed && !std::ferror(stdout) && std::cout) return code;
    std::cerr << "error: standard output could not be written"
              << (err != 0 ? std::string(": ") + std::strerror(err) : std::string()) << "\n";
    return quelvane::cli::kExitUsage;
}

} // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
    const Utf8Arguments utf8(&argc, &argv);
#endif
    using namespace quelvane::cli;
    CLI::App app{
        "Quelvane calculations from the command line: moist-air states and chilled-water coil checks."};
    app.name("quelvane-cli");
    app.set_version_flag("--version", "quelvane-cli 1.0.0");
    app.require_subcommand(1);
    CommandResult result;
    RegisterState(app, result);
    RegisterCoil(app, result);
    RegisterCheck(app, result);
    RegisterRate(app, result);
    RegisterSelect(app, result);
    RegisterFluid(app, result);
    RegisterMix(app, result);
    RegisterSteam(app, result);
    RegisterConvert(app, result);
#ifdef QUELVANE_HAVE_RENDER
    RegisterChart(app, result);
#endif
    for (CLI::App* sub : app.get_subcommands({}))
        sub->set_version_flag("--version", "quelvane-cli 1.0.0");
    app.footer(CommandList(app));
    for (CLI::App* sub : app.get_subcommands({}))
        sub->group(""); // listed by the footer instead
    if (argc <= 1) {
        // No command: the usage, the commands and their examples instead of a bare complaint. It is
        // still a usage error, so it goes to stderr with exit code 2 and stdout stays empty.
        std::cerr << app.help() << "error: a command is required\n";
        return kExitUsage;
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return Finished(app.exit(e));
    } catch (const CLI::CallForAllHelp& e) {
        return Finished(app.exit(e));
    } catch (const CLI::CallForVersion& e) {
        return Finished(app.exit(e));
    } catch (const CLI::ParseError& e) {
        std::cerr << "error: " << e.what() << "\n";
        return kExitUsage;
    } catch (const UsageError& e) {
        std::cerr << "error: " << e.what() << "\n";
        return kExitUsage;
    }
    return Finished(result.exitCode);
}
