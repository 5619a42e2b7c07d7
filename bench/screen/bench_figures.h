#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Small pieces the screen benchmarks share: running a tool, and the figures they report.

// Runs program with arguments (its output passed on); true when it ended well within 2 min.
bool RunTool(const QString& program, const QStringList& arguments);
double Median(std::vector<double> values);
// The machine's load average over 1, 5 and 15 minutes ("0.52 0.61 0.70").
QString LoadAverage();

// One way of doing the timed thing, and its times in milliseconds.
struct Kind {
    const char* name;
    std::vector<double> ms;
};
// A table of each kind's median, range and ratio to the last kind, the floor.
void PrintTimes(const char* title, const char* countTitle, const std::vector<const Kind*>& kinds);
