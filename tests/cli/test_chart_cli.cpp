// quelvane-cli chart: the 焓湿图 written headless (only where the program has Qt's painting).
#ifdef QUELVANE_HAVE_RENDER

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <algorithm>
#include <dirent.h>
#include <sys/mount.h>
#include <vector>

#include "CliRun.h"

namespace {

std::string TempPath(const std::string& ext) {
    static int counter = 0;
    return "/tmp/quelvane_chart_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "." +
           ext;
}

std::string ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The text an SVG shows, its <text> runs joined: the painter splits a label where the script
// changes (Latin and Han runs), so "Tw1 进水" comes as two runs that follow each other.
std::string ShownText(const std::string& svg) {
    std::string text;
    bool inTag = false;
    for (char c : svg) {
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag && c != '\n')
            text += c;
    }
    return text;
}

bool Exists(const std::string& path) {
    return ::access(path.c_str(), F_OK) == 0;
}

// A big-endian 32-bit number of the PNG header.
unsigned Be32(const std::string& b, size_t at) {
    return (unsigned(uint8_t(b[at])) << 24) | (unsigned(uint8_t(b[at + 1])) << 16) |
           (unsigned(uint8_t(b[at + 2])) << 8) | unsigned(uint8_t(b[at + 3]));
}

} // namespace

// The default check's chart: an SVG that holds the labelled points of the process (entering 34 °C,
// leaving 13 °C, achievable 13.3 °C, water inlet 7 °C) and the analysis.
TEST(ChartCli, SvgHoldsTheLabelledPoints) {
    const std::string path = TempPath("svg");
    CliOutput r = RunCli("chart --out '" + path + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string raw = ReadAll(path);
    std::remove(path.c_str());
    ASSERT_FALSE(raw.empty());
    EXPECT_NE(raw.find("<svg"), std::string::npos);
    const std::string svg = ShownText(raw);
    for (const char* label : {"1 进风 34.0℃", "2 出风 13.0℃", "2' 可达 13.3℃", "Tw1 进水 7.0℃", "φ=100%",
                              "显热比 SHR: 0.399", "机器露点 ADP: 无"})
        EXPECT_NE(svg.find(label), std::string::npos) << label;
    EXPECT_EQ(svg.find("ADP 机器露点"), std::string::npos); // no apparatus dew point to mark
}

// With an apparatus dew point (26 °C / 12 g/kg to 14 °C / 8.723 g/kg meets saturation at 10 °C).
TEST(ChartCli, ApparatusDewPointIsMarked) {
    const std::string path = TempPath("svg");
    CliOutput r = RunCli("chart --t1 26 --d1 12 --t2 14 --d2 8.723 --out '" + path + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string svg = ShownText(ReadAll(path));
    std::remove(path.c_str());
    EXPECT_NE(svg.find("ADP 机器露点 10.0℃"), std::string::npos);
    EXPECT_NE(svg.find("1 进风 26.0℃"), std::string::npos);
}

TEST(ChartCli, PngOfTheRequestedSizeAndPdf) {
    const std::string png = TempPath("png"), pdf = TempPath("PDF");
    CliOutput r = RunCli("chart --out '" + png + "' --size 640x480");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string b = ReadAll(png);
    std::remove(png.c_str());
    ASSERT_GT(b.size(), 24u);
    EXPECT_EQ(b.substr(1, 3), "PNG");
    EXPECT_EQ(Be32(b, 16), 640u);
    EXPECT_EQ(Be32(b, 20), 480u);
    r = RunCli("chart --out '" + pdf + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string p = ReadAll(pdf);
    std::remove(pdf.c_str());
    EXPECT_EQ(p.substr(0, 5), "%PDF-");
}

// The PDF's text layer reads as the chart is lettered: the title with its pressure, each humidity
// curve's figure ("φ=" then digits), the marks' captions in CJK ideographs, not the Kangxi radicals
// that share their glyphs in the Noto faces. Read with pdftotext (poppler-utils) where it is
// installed; the radicals are judged where the face the PDF asks for first is installed.
TEST(ChartCli, PdfTextLayerReadsAsDrawn) {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext is not installed";
    const std::string pdf = TempPath("pdf"), txt = TempPath("txt");
    const CliOutput r = RunCli("chart --out '" + pdf + "'");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(std::system(("pdftotext -enc UTF-8 '" + pdf + "' '" + txt + "'").c_str()), 0);
    const std::string text = ReadAll(txt);
    std::remove(pdf.c_str());
    std::remove(txt.c_str());
    EXPECT_NE(text.find("B = 101325 Pa"), std::string::npos) << text;
    size_t phi = text.find("φ=");
    ASSERT_NE(phi, std::string::npos) << text;
    const size_t after = phi + std::string("φ=").size();
    ASSERT_LT(after, text.size());
    EXPECT_TRUE(text[after] >= '0' && text[after] <= '9') << text.substr(phi, 20);
    EXPECT_NE(text.find("进风 34.0℃"), std::string::npos) << text;
    if (std::system("fc-list | grep -q 'Droid Sans Fallback'") != 0) return;
    EXPECT_NE(text.find("大气压力"), std::string::npos) << text;
    // No character of the Kangxi radicals (U+2F00 .. U+2FDF, UTF-8 E2 BC 80 .. E2 BF 9F) or of the
    // radicals supplement (U+2E80 .. U+2EFF, E2 BA 80 .. E2 BB BF).
    for (size_t k = 0; k + 1 < text.size(); ++k)
        if (static_cast<unsigned char>(text[k]) == 0xE2) {
            const unsigned char b = static_cast<unsigned char>(text[k + 1]);
            EXPECT_FALSE(b >= 0xBA && b <= 0xBF) << "a radical at byte " << k << ": " << text.substr(k, 3);
        }
}

TEST(ChartCli, ProblemsWriteNothing) {
    struct Case {
        const char* name;
        std::string args;
        int exitCode;
        const char* named;
    } cases[] = {
        {"unknown extension", "--out /tmp/quelvane_chart.txt", 2, "--out"},
        {"bad size", "--out /tmp/quelvane_chart_x.svg --size 10x10", 2, "--size"},
        {"bad input", "--out /tmp/quelvane_chart_x.svg --tw1 seven", 2, "tw1"},
        {"check fails", "--out /tmp/quelvane_chart_x.svg --rows 5", 3, "no chart written"},
        {"folder missing", "--out /tmp/quelvane_no_such_folder/x.svg", 2, "cannot write"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove("/tmp/quelvane_chart_x.svg");
        CliOutput r = RunCli("chart " + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        EXPECT_FALSE(Exists("/tmp/quelvane_chart_x.svg"));
        EXPECT_FALSE(Exists("/tmp/quelvane_chart.txt"));
    }
}

// A full disk (a small file system of the test's own, filled to its last block): exit 2 with the
// disk's reason, and the old chart stays byte for byte with nothing beside it.
TEST(ChartCli, FullDiskKeepsTheOldChart) {
    char name[] = "/tmp/quelvane-chart-full-XXXXXX";
    ASSERT_TRUE(::mkdtemp(name));
    const std::string folder = name;
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0) {
        ::rmdir(folder.c_str());
        GTEST_SKIP() << "this machine does not let the test mount a file system";
    }
    { std::ofstream(folder + "/chart.svg") << "old chart"; }
    if (FILE* filler = std::fopen((folder + "/filler").c_str(), "wb")) {
        const std::string block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
               std::fflush(filler) == 0) {
        }
        std::fclose(filler);
    }
    CliOutput r = RunCli("chart --out '" + folder + "/chart.svg'");
    const std::string kept = ReadAll(folder + "/chart.svg");
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    ::umount2(folder.c_str(), MNT_DETACH);
    ::rmdir(folder.c_str());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("error: cannot write " + folder + "/chart.svg: No space left on device"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(kept, "old chart");
    EXPECT_EQ(names, (std::vector<std::string>{"chart.svg", "filler"}));
}

#endif // QUELVANE_HAVE_RENDER
