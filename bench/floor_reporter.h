// The console report of the benchmarks with every figure also given as a
// ratio to the floor measured in the same run, and a closing summary that
// sets the figures with a budget against it.
#ifndef KLOB_BENCH_FLOOR_REPORTER_H
#define KLOB_BENCH_FLOOR_REPORTER_H

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// A figure's limit: at most ratio times the floor, or at most ms
// milliseconds (0 where there is none).
struct Budget {
    std::string name;
    double ratio;
    double ms;
};

class FloorReporter : public benchmark::ConsoleReporter {
public:
    // floorName: the benchmark that is the floor; it must run first.
    FloorReporter(std::string floorName, std::vector<Budget> budgets, OutputOptions options);

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Figure {
        std::string name;
        double ns;
    };
    std::string floorName;
    std::vector<Budget> budgets;
    std::vector<Figure> figures;
    double floorNs = 0;
    bool allMet = true;
};

#endif
