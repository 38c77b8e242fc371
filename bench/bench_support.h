// Support for the benchmark programs: a console reporter that also prints, at the end,
// each benchmark's median beside its baseline measured in the same run, as a ratio.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

// A document of the largest size the viewer indexes: 16300 copies of a line of 254 bytes
// and a line feed, written once into a temporary file (its name begins with name) that
// goes at exit.
class MaxSizeDocument {
public:
    MaxSizeDocument(const std::string& name, const std::string& line) {
        path_ = (std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()) + ".txt")).string();
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        for (int i = 0; i < 16300; ++i) {
            out << line << '\n';
        }
    }
    ~MaxSizeDocument() { std::filesystem::remove(path_); }
    MaxSizeDocument(const MaxSizeDocument&) = delete;
    MaxSizeDocument& operator=(const MaxSizeDocument&) = delete;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The largest document of 254 letters a line, a to z over and over.
inline const std::string& MaxSizeDocumentPath() {
    static const MaxSizeDocument document("lisket-bench", [] {
        std::string line;
        for (int i = 0; i < 254; ++i) {
            line += static_cast<char>('a' + i % 26);
        }
        return line;
    }());
    return document.Path();
}

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Each pair: (benchmark name, baseline name), as registered.
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> ratios)
        : ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.benchmark_name();
            const std::string suffix = "_median";
            if (name.size() > suffix.size() && name.ends_with(suffix)) {
                medians_[name.substr(0, name.size() - suffix.size())] = run.GetAdjustedRealTime();
            } else if (run.run_type == Run::RT_Iteration && medians_.count(name) == 0) {
                single_[name] = run.GetAdjustedRealTime(); // used when there is no repetition
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [name, baseline] : ratios_) {
            const double a = Median(name);
            const double b = Median(baseline);
            if (a > 0 && b > 0) {
                std::printf("ratio %s / %s = %.2f\n", name.c_str(), baseline.c_str(), a / b);
            }
        }
    }

private:
    double Median(const std::string& name) const {
        if (auto found = medians_.find(name); found != medians_.end()) {
            return found->second;
        }
        if (auto found = single_.find(name); found != single_.end()) {
            return found->second;
        }
        return 0;
    }

    std::vector<std::pair<std::string, std::string>> ratios_;
    std::map<std::string, double> medians_;
    std::map<std::string, double> single_;
};

// Runs the registered benchmarks with the ratio reporter. By default every benchmark is
// repeated 9 times with the repetitions of all benchmarks interleaved in random order, and
// only the aggregates are printed: a benchmark and its baseline then share the machine's
// noisy moments, and the ratio of their medians holds still from run to run. Flags given on
// the command line come after these defaults and win.
inline int RunBenchmarksWithRatios(int argc, char** argv,
                                   std::vector<std::pair<std::string, std::string>> ratios) {
    static char repetitions[] = "--benchmark_repetitions=9";
    static char interleaving[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    std::vector<char*> arguments{argv[0], repetitions, interleaving, aggregates};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    arguments.push_back(nullptr);
    argc = static_cast<int>(arguments.size()) - 1;
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
