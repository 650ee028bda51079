// The main window's findings strip and the out-of-date marking of its results.
#include "Form1.h"
#include <algorithm>

namespace quelvane {

using namespace ui;

namespace {

constexpr OleColor kErrorColour = Rgb(192, 0, 0);
constexpr OleColor kWarningColour = Rgb(160, 96, 0); // dark amber, readable on the window's grey
constexpr OleColor kNoteColour = Rgb(0, 64, 128);
constexpr OleColor kPlausibleColour = Rgb(0, 128, 0);

OleColor ColourOf(FindingLevel level) {
    switch (level) {
    case FindingLevel::Error:
        return kErrorColour;
    case FindingLevel::Warning:
        return kWarningColour;
    default:
        return kNoteColour;
    }
}

const char* LevelCaption(FindingLevel level) {
    switch (level) {
    case FindingLevel::Error:
        return "错误";
    case FindingLevel::Warning:
        return "警告";
    default:
        return "提示";
    }
}

} // namespace

void Form1::SetFouling(const std::string& water, const std::string& air) {
    if (water == foulingWater_ && air == foulingAir_) return;
    foulingWater_ = water;
    foulingAir_ = air;
    InputChanged();
}

void Form1::InputChanged() {
    if (writingPanels_) return;
    const bool freshLines = stateLinesFresh_;
    stateLinesFresh_ = false;
    if (resultsState_ == ResultsState::Current)
        SetResults(ResultsState::OutOfDate);
    else if (resultsState_ == ResultsState::OutOfDate && freshLines)
        ShowReview(); // the state's lines are out of date now too
}

void Form1::ShowReview() {
    // The check on show: the cooling check, or in the heating mode the heating check (its verdict
    // on the physical basis and its frost findings).
    const CheckAssessment& assessment = heating_ ? heatingAssessment_ : assessment_;
    const std::vector<Finding>& findings = heating_ ? lastHeating_.result.findings : findings_;
    // The result boxes and the list: grey while out of date, otherwise in the window's text colour
    // unless a finding concerns the box.
    std::vector<Control*> results;
    for (int k = 0; k < 6; ++k)
        results.push_back(heating_ ? static_cast<Control*>(Text8(k)) : Text4(k));
    for (int k = 1; k <= 3; ++k)
        results.push_back(Text5(k));
    results.push_back(Text3(7));
    results.push_back(List1);
    const bool outOfDate = resultsState_ == ResultsState::OutOfDate;
    for (Control* c : results)
        c->SetForeColor(outOfDate ? vbGrayText : vbWindowText);
    // A state computed since the inputs last changed has written its own fresh lines into the list.
    if (outOfDate && stateLinesFresh_) List1->SetForeColor(vbWindowText);

    if (resultsState_ == ResultsState::Current) {
        // Findings come most severe first: the first one to name a box gives its colour.
        std::vector<FindingSubject> coloured;
        for (const Finding& f : findings) {
            Control* box = nullptr;
            switch (f.subject) {
            case FindingSubject::RequiredEfficiency:
                box = Text4(1);
                break;
            case FindingSubject::SafetyFactor:
                box = Text4(5);
                break;
            case FindingSubject::WaterLeaving:
                box = Text5(1);
                break;
            case FindingSubject::FaceVelocity:
                box = Text3(7);
                break;
            default:
                break;
            }
            if (!box || std::find(coloured.begin(), coloured.end(), f.subject) != coloured.end()) continue;
            coloured.push_back(f.subject);
            box->SetForeColor(ColourOf(f.level));
        }
    }

    QString text;
    OleColor colour = vbWindowText;
    switch (resultsState_) {
    case ResultsState::None:
        break;
    case ResultsState::Failed:
        // The reason stays on show after its message box has gone: the last thing the check told.
        text = Q(heating_ ? "加热计算未完成，没有结果。" : "校核未完成，没有结果。");
        if (!checkMessages_.empty())
            text =
                Q((heating_ ? "加热计算未完成：" : "校核未完成：") + checkMessages_.back() + "（单击查看）");
        colour = kErrorColour;
        break;
    case ResultsState::OutOfDate:
        text = Q("输入已更改，以上结果已过期，请重新计算。");
        colour = vbGrayText;
        break;
    case ResultsState::Current:
        // The verdict first (满足 in green, the first requirement missed in red), then how many
        // findings the click lists.
        // A heating check's findings are few (frost): the first is written out after the verdict.
        if (assessment.judged) {
            text = Q(VerdictLineZh(assessment.verdict));
            colour = assessment.verdict.pass ? kPlausibleColour : kErrorColour;
            if (!findings.empty() && heating_) {
                const Finding& first = findings.front();
                text += Q(std::string("；") + LevelCaption(first.level) + "：" + first.zh);
                if (findings.size() > 1)
                    text += Q("（另有" + std::to_string(findings.size() - 1) + "条，单击查看）");
            } else if (!findings.empty()) {
                text += Q("（另有" + std::to_string(findings.size()) + "条审查提示，单击查看）");
            }
        } else if (findings.empty()) {
            text = Q(heating_ ? "加热审查：未发现问题。" : "校核审查：结果合理，未发现问题。");
            colour = kPlausibleColour;
        } else {
            const Finding& first = findings.front();
            text = Q(std::string(LevelCaption(first.level)) + "：" + first.zh);
            if (findings.size() > 1)
                text += Q("（另有" + std::to_string(findings.size() - 1) + "条，单击查看）");
            colour = ColourOf(first.level);
        }
        break;
    }
    Label40->SetCaption(text);
    Label40->SetForeColor(colour);
}

void Form1::Label40_Click() {
    if (resultsState_ == ResultsState::None) return;
    if (resultsState_ == ResultsState::Failed) {
        std::string all;
        for (const std::string& m : checkMessages_)
            all += (all.empty() ? "" : "\n") + m;
        MsgBox(Q(all.empty() ? std::string("校核未完成，没有结果。") : all), Q("校核未完成"));
        return;
    }
    // The verdict's requirements, each with the required value, the basis' value and 合格/不合格
    // (of the heating check in the heating mode).
    const CheckAssessment& assessment = heating_ ? heatingAssessment_ : assessment_;
    const std::vector<Finding>& findings = heating_ ? lastHeating_.result.findings : findings_;
    std::string all;
    if (assessment.judged) {
        const Verdict& v = assessment.verdict;
        all = std::string(OverallZh(v.pass)) + "工况（" + DesignBasisZh(v.basis) + "）";
        for (const auto& r : v.requirements)
            all += "\n" + std::string(r.zh) + "：要求" + RequiredText(r) + "，" + ValueText(r) + "，" +
                   PassZh(r.pass);
        if (!assessment.crossCheckZh.empty()) all += "\n" + assessment.crossCheckZh;
    }
    if (findings.empty() && all.empty()) {
        if (resultsState_ == ResultsState::Current) MsgBox(Q("校核结果合理，未发现问题。"), Q("校核审查"));
        return;
    }
    for (const Finding& f : findings)
        all += std::string(all.empty() ? "" : "\n") + "【" + LevelCaption(f.level) + "】" + f.zh;
    if (resultsState_ == ResultsState::OutOfDate) all = "（以下为上次计算的结果，输入已更改）\n" + all;
    MsgBox(Q(all), Q("校核审查"));
}

} // namespace quelvane
