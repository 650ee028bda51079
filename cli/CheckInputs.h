// The inputs of a coil check as named values (command-line options without their dashes, batch
// columns), turned into the main window's panel texts.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "coil/CheckSequence.h"

namespace quelvane::cli {

struct CheckInput {
    const char* name; // option name without dashes, batch column name
    const char* help;
};

// Every input in option order: patm, altitude, t1, ts1, i1, rh1, d1, t2, ts2, i2, rh2, d2, width, height,
// qty, rows, fin-pitch, fin-thickness, circuits, od, wall, tube-pitch, row-pitch, airflow, tw1, vw.
const std::vector<CheckInput>& CheckInputs();
bool IsCheckInput(const std::string& name);
// The inputs that describe the duty rather than the coil: pressure or altitude, both states, air
// flow and water inlet temperature.
bool IsDutyInput(const std::string& name);
// The duty inputs that give these panel texts again through ApplyCheckInputs: the pressure, each
// state's dry bulb and its one ticked property, the air flow and the water inlet temperature.
std::map<std::string, std::string> DutyInputsOf(const MainPanelTexts& p);
// The text an input takes when it is not given (the main window's design text); empty for a
// state's wet bulb, enthalpy and moisture content, which are used only when given.
std::string CheckInputDefault(const std::string& name);

// Fills the panel texts from the given values (a missing or empty value keeps the window's design
// text). Each state takes its dry bulb and at most one of wet bulb, enthalpy, humidity and
// moisture (none given: the humidity, as the window starts). Every value must be a number. An
// altitude gives the pressure by the standard atmosphere and cannot come with a pressure.
// Returns the problem, naming the input, or nothing when the inputs are usable.
std::optional<std::string> ApplyCheckInputs(const std::map<std::string, std::string>& given,
                                            MainPanelTexts& p);

// The inputs as options of a command (check, chart): each with its help and its default, and read
// back as the values the command line gave.
struct CheckInputOptions {
    std::map<std::string, std::string> values;
    std::map<std::string, CLI::Option*> options;
    // dutyOnly: the duty inputs alone (IsDutyInput), for commands that choose the coil themselves.
    void AddTo(CLI::App& cmd, bool dutyOnly = false);
    std::map<std::string, std::string> Given() const;
};

} // namespace quelvane::cli
