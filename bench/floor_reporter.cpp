/*
 * Turns benchmark timings into multiples of one reference benchmark. ReportRuns converts timed
 * runs to nanoseconds, keeps the repetitions in figures, and adds a ratio to the label once the
 * floor is known. Finalize works from those stored figures: it takes the median of each
 * benchmark's repetitions, divides by the floor's median and sets the result against the budgets.
 * The live labels divide by the floor's first run instead, so they can differ a little from the
 * closing table.
 */
#include "floor_reporter.h"

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <utility>

FloorReporter::FloorReporter(std::string floorName_, std::vector<Budget> budgets_,
                             OutputOptions options)
    : ConsoleReporter(options), floorName(std::move(floorName_)), budgets(std::move(budgets_))
{
}

static double real_ns(const benchmark::BenchmarkReporter::Run& r)
{
    // The multiplier is units per second, so 2.5 ms becomes 2.5 / 1e3 * 1e9 = 2.5e6 ns.
    return r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e9;
}

void FloorReporter::ReportRuns(const std::vector<Run>& runs)
{
    std::vector<Run> shown = runs;
    for (Run& r : shown) {
        if (r.error_occurred)
            continue;
        // Aggregates such as the coefficient of variation are percentages, for which a ratio to a
        // time means nothing.
        bool time = r.run_type == Run::RT_Iteration || r.aggregate_unit == benchmark::kTime;
        if (!time)
            continue;
        double ns = real_ns(r);
        const std::string& name = r.run_name.function_name;
        if (r.run_type == Run::RT_Iteration) {
            // The first floor run fixes the divisor; later repetitions leave it alone, so the
            // labels share one scale.
            if (name == floorName && floorNs == 0)
                floorNs = ns;
            // Aggregates stay out, or a mean would count as one more repetition in the medians.
            figures.push_back({name, ns});
        }
        if (floorNs > 0) {
            char label[48];
            snprintf(label, sizeof(label), "%.3g x floor", ns / floorNs);
            r.report_label = r.report_label.empty() ? label : r.report_label + " " + label;
        }
    }
    ConsoleReporter::ReportRuns(shown);
}

// The median of the repetitions of one benchmark, or 0 when it did not run.
static double median_ns(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    // {4, 1, 3} gives 3; {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void FloorReporter::Finalize()
{
    std::ostream& out = GetOutputStream();
    char line[256];
    if (floorNs <= 0) {
        out << "No floor measured: run the \"" << floorName << "\" benchmark first.\n";
        allMet = false;
        return;
    }

    std::vector<std::string> names;
    for (const Figure& f : figures)
        if (std::find(names.begin(), names.end(), f.name) == names.end())
            names.push_back(f.name);

    std::vector<double> floorRuns;
    for (const Figure& f : figures)
        if (f.name == floorName)
            floorRuns.push_back(f.ns);
    double floor = median_ns(floorRuns);

    snprintf(line, sizeof(line),
             "\nRatios to the floor (%s: %.1f us, median of its runs)\n", floorName.c_str(),
             floor / 1e3);
    out << line;
    for (const std::string& name : names) {
        std::vector<double> runs;
        for (const Figure& f : figures)
            if (f.name == name)
                runs.push_back(f.ns);
        double ns = median_ns(runs);
        std::string verdict;
        for (const Budget& b : budgets) {
            if (b.name != name)
                continue;
            bool met = true;
            char text[96];
            // A positive ratio takes precedence over ms. With ratio 3 and a floor of 100 us, 250
            // us is 2.5x and meets it; with ratio 0 and ms 150, 120e6 ns is 120 ms and meets it.
            if (b.ratio > 0) {
                met = ns / floor <= b.ratio;
                snprintf(text, sizeof(text), "  budget %.1fx: %s", b.ratio, met ? "met" : "MISSED");
            } else {
                met = ns / 1e6 <= b.ms;
                snprintf(text, sizeof(text), "  budget %.0f ms: %s", b.ms, met ? "met" : "MISSED");
            }
            verdict += text;
            allMet = allMet && met;
        }
        snprintf(line, sizeof(line), "  %-26s %13.3f us %11.4gx%s\n", name.c_str(), ns / 1e3,
                 ns / floor, verdict.c_str());
        out << line;
    }
    out << (allMet ? "Every timing budget met.\n" : "A timing budget was missed.\n");
    out.flush();
}
