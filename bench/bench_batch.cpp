// Throughput of coil checks, 100,000 generated rows each way:
//  - Checks/1 and Checks/0: the main window's check sequence called in a loop in this process, on
//    one thread and on one thread per core (a fresh design record and panel texts per row);
//  - Batch/1 and Batch/0: `quelvane-cli check --batch` over the same rows as a CSV file, output to
//    /dev/null, on one worker thread and on one per core. The difference to the loop is what the
//    batch adds: reading and parsing the CSV, formatting and writing the records, starting the
//    program.
// The counter rows_per_s is the throughput in real time; cpu_rows_per_s counts processor time of
// all threads (and of the batch program), which stays meaningful on a machine shared with other
// work. Compare Batch/n with Checks/n.
#include <benchmark/benchmark.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "coil/CheckSequence.h"

using namespace quelvane;

namespace {

constexpr int kRows = 100000;

struct RowValues {
    std::string t1, rh1, t2, rh2, rows, tw1, vw, airflow;
};

// A sweep over entering states, leaving states, row counts, water settings and air flows.
const std::vector<RowValues>& Rows() {
    static const std::vector<RowValues> rows = [] {
        static const char* const rowCounts[] = {"1", "2", "3", "4", "6", "8"};
        std::vector<RowValues> v;
        v.reserve(kRows);
        for (int k = 0; k < kRows; ++k)
            v.push_back({std::to_string(30 + k % 8), std::to_string(50 + k % 30), std::to_string(12 + k % 3),
                         std::to_string(90 + k % 6), rowCounts[k % 6], std::to_string(5 + k % 5),
                         "1." + std::to_string(k % 10), std::to_string(4000 + k % 4000)});
        return v;
    }();
    return rows;
}

int CheckRange(size_t from, size_t to) {
    const auto& rows = Rows();
    int completed = 0;
    SequenceHooks hooks;
    hooks.message = [](const std::string&, const std::string&) {};
    for (size_t k = from; k < to; ++k) {
        const RowValues& v = rows[k];
        MainPanelTexts p;
        p.state1[0] = v.t1;
        p.state1[3] = v.rh1;
        p.state2[0] = v.t2;
        p.state2[3] = v.rh2;
        p.coil[3] = v.rows;
        p.tw1 = v.tw1;
        p.vw = v.vw;
        p.airflow = v.airflow;
        DesignVars dv;
        if (RunCoilCheck(dv, p, hooks).outcome == CheckOutcome::Completed) ++completed;
        benchmark::DoNotOptimize(p);
    }
    return completed;
}

// Processor seconds used so far by this process's threads or by its finished children.
double CpuSeconds(int who) {
    rusage u{};
    ::getrusage(who, &u);
    auto sec = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return sec(u.ru_utime) + sec(u.ru_stime);
}

void SetCounters(benchmark::State& state, unsigned threads, double cpuSeconds) {
    state.counters["threads"] = threads;
    state.counters["rows_per_s"] = benchmark::Counter(kRows, benchmark::Counter::kIsIterationInvariantRate);
    if (cpuSeconds > 0)
        state.counters["cpu_rows_per_s"] =
            static_cast<double>(kRows) * static_cast<double>(state.iterations()) / cpuSeconds;
}

unsigned Threads(const benchmark::State& state) {
    unsigned n = static_cast<unsigned>(state.range(0));
    return n ? n : std::max(1u, std::thread::hardware_concurrency());
}

void BM_Checks(benchmark::State& state) {
    const unsigned threads = Threads(state);
    Rows();
    const double cpu0 = CpuSeconds(RUSAGE_SELF);
    for (auto _ : state) {
        std::atomic<int> completed{0};
        std::vector<std::thread> workers;
        for (unsigned t = 0; t < threads; ++t)
            workers.emplace_back(
                [&, t] { completed += CheckRange(kRows * t / threads, kRows * (t + 1) / threads); });
        for (auto& w : workers)
            w.join();
        if (completed.load() != kRows) state.SkipWithError("a generated row did not complete");
    }
    SetCounters(state, threads, CpuSeconds(RUSAGE_SELF) - cpu0);
}

// The command-line program of the same build tree.
std::string CliPath() {
    char self[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    std::string dir(self, static_cast<size_t>(n));
    dir.erase(dir.rfind('/'));
    return dir + "/../cli/quelvane-cli";
}

void BM_Batch(benchmark::State& state) {
    const unsigned threads = Threads(state);
    const std::string cli = CliPath();
    if (cli.empty() || ::access(cli.c_str(), X_OK) != 0) {
        state.SkipWithError("quelvane-cli not built next to the benchmarks");
        return;
    }
    const std::string csv = "/tmp/quelvane_bench_batch_" + std::to_string(::getpid()) + ".csv";
    {
        std::string text = "t1,rh1,t2,rh2,rows,tw1,vw,airflow\n";
        for (const auto& v : Rows())
            text += v.t1 + "," + v.rh1 + "," + v.t2 + "," + v.rh2 + "," + v.rows + "," + v.tw1 + "," + v.vw +
                    "," + v.airflow + "\n";
        FILE* f = std::fopen(csv.c_str(), "wb");
        if (!f) {
            state.SkipWithError("cannot write the generated CSV");
            return;
        }
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    const std::string cmd = "QUELVANE_BATCH_THREADS=" + std::to_string(threads) + " '" + cli +
                            "' check --batch '" + csv + "' >/dev/null";
    const double cpu0 = CpuSeconds(RUSAGE_CHILDREN);
    for (auto _ : state) {
        if (std::system(cmd.c_str()) != 0) {
            state.SkipWithError("quelvane-cli check --batch did not complete every row");
            break;
        }
    }
    const double cpu = CpuSeconds(RUSAGE_CHILDREN) - cpu0;
    std::remove(csv.c_str());
    SetCounters(state, threads, cpu);
}

} // namespace

BENCHMARK(BM_Checks)->Arg(1)->Arg(0)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Batch)->Arg(1)->Arg(0)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);
