#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// Google Benchmark's console output, keeping the real time per iteration of every run: the mean of the
// repetitions, or their median when only aggregates are reported.
class CRatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
        {
            if (run.error_occurred || run.iterations == 0)
                continue;
            const double seconds =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            STimes& times = mTimes[run.run_name.str()];
            if (run.run_type == Run::RT_Iteration)
            {
                times.seconds += seconds;
                ++times.runs;
            }
            else if (run.aggregate_name == "median" && run.aggregate_unit == benchmark::kTime)
            {
                times.median = seconds;
            }
        }
    }

    // Seconds per iteration of a benchmark; 0 when it did not run.
    double GetSeconds(const std::string& name) const
    {
        auto found = mTimes.find(name);
        if (found == mTimes.end())
            return 0.0;
        return found->second.runs != 0 ? found->second.seconds / found->second.runs : found->second.median;
    }

    // "<row> ratio <x>": the time of ours over the time of the reference.
    void PrintRatio(const char* row, const std::string& ours, const std::string& reference) const
    {
        const double oursSeconds = GetSeconds(ours);
        const double referenceSeconds = GetSeconds(reference);
        if (oursSeconds > 0.0 && referenceSeconds > 0.0)
            std::printf("%s ratio %.3f\n", row, oursSeconds / referenceSeconds);
        else
            std::printf("%s ratio not measured\n", row);
    }

private:
    struct STimes
    {
        double seconds = 0.0;
        int runs = 0;
        double median = 0.0;
    };
    std::map<std::string, STimes> mTimes;
};

// A program of pairs: each row's benchmark of ours, "<name>/ours", against its reference,
// "<name>/<reference>", printed after the runs as "<row> ratio <x>".
class CRatioProgram
{
public:
    template <typename TArgument>
    void AddPair(const char* row, const char* name, const char* reference,
                 void (*ours)(benchmark::State&, TArgument), void (*theirs)(benchmark::State&, TArgument),
                 TArgument argument, benchmark::TimeUnit unit)
    {
        const std::string oursName = std::string(name) + "/ours";
        const std::string theirsName = std::string(name) + "/" + reference;
        benchmark::RegisterBenchmark(oursName.c_str(), ours, argument)->Unit(unit);
        benchmark::RegisterBenchmark(theirsName.c_str(), theirs, argument)->Unit(unit);
        mRows.push_back({row, oursName, theirsName});
    }

    // A further reference for the ours of a pair added before: "<name>/<reference>", printed as "<row> ratio
    // <x>" against the same run of ours.
    template <typename TArgument>
    void AddReference(const char* row, const char* name, const char* reference,
                      void (*theirs)(benchmark::State&, TArgument), TArgument argument,
                      benchmark::TimeUnit unit)
    {
        const std::string theirsName = std::string(name) + "/" + reference;
        benchmark::RegisterBenchmark(theirsName.c_str(), theirs, argument)->Unit(unit);
        mRows.push_back({row, std::string(name) + "/ours", theirsName});
    }

    // Runs the benchmarks with Google Benchmark's arguments; the program's exit code.
    int Run(int argc, char** argv)
    {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
        CRatioReporter reporter;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        benchmark::Shutdown();
        for (const SRow& row : mRows)
            reporter.PrintRatio(row.row.c_str(), row.ours, row.theirs);
        return 0;
    }

private:
    struct SRow
    {
        std::string row;
        std::string ours;
        std::string theirs;
    };
    std::vector<SRow> mRows;
};
