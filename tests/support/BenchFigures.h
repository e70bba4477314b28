#pragma once

// The figures every benchmark prints: a body timed round by round (median, 99th percentile, maximum,
// rounds per second, processor time), or run over and over for a while (how many times it ran).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QList>
#include <QString>
#include <QTextStream>
#include <algorithm>
#include <ctime>

struct Figures
{
    int n = 0;
    double medianMs = 0;
    double p99Ms = 0;
    double maxMs = 0;
    double perSecond = 0; // rounds over the whole run's time (measure only)
    double cpuMs = 0;     // processor time per round: the figure a busy machine does not inflate (measure only)
};

// The middle element (n / 2) and the one at 99 % (0.99 n) of the sorted times; all zero without samples.
inline Figures figures(QList<double> ms)
{
    Figures f;
    if (ms.isEmpty())
        return f;
    std::sort(ms.begin(), ms.end());
    f.n = int(ms.size());
    f.medianMs = ms.at(ms.size() / 2);
    f.p99Ms = ms.at(qMin<qsizetype>(ms.size() - 1, qsizetype(0.99 * double(ms.size()))));
    f.maxMs = ms.last();
    return f;
}

// Calls body(i) for i = 0 .. rounds - 1, timing each call.
template<typename F>
Figures measure(int rounds, F body)
{
    QList<double> ms;
    ms.reserve(rounds);
    QElapsedTimer total;
    total.start();
    const std::clock_t cpu = std::clock();
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer t;
        t.start();
        body(i);
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const double seconds = double(total.nsecsElapsed()) / 1e9;
    const double cpuMs = 1000.0 * double(std::clock() - cpu) / CLOCKS_PER_SEC / rounds;
    Figures f = figures(ms);
    f.perSecond = rounds / seconds;
    f.cpuMs = cpuMs;
    return f;
}

// How often a body ran in the time given, after one call to warm up.
struct Run
{
    qint64 calls = 0;
    double ms = 0;
};

template<typename F>
Run runFor(double seconds, F body)
{
    body();
    QElapsedTimer t;
    t.start();
    Run r;
    while (t.nsecsElapsed() < qint64(seconds * 1e9)) {
        body();
        ++r.calls;
    }
    r.ms = double(t.nsecsElapsed()) / 1e6;
    return r;
}

// One line: "NAME: n=N median=M ms p99=P ms max=X ms".
inline void printFigures(QTextStream &out, const QString &name, const QList<double> &ms)
{
    if (ms.isEmpty()) {
        out << name << ": no samples\n";
        out.flush();
        return;
    }
    const Figures f = figures(ms);
    out << QStringLiteral("%1: n=%2 median=%3 ms p99=%4 ms max=%5 ms\n")
               .arg(name)
               .arg(f.n)
               .arg(f.medianMs, 0, 'f', 3)
               .arg(f.p99Ms, 0, 'f', 3)
               .arg(f.maxMs, 0, 'f', 3);
    out.flush();
}

// Runs the event loop in slices of sliceMs until the condition holds; false after limitMs.
template<typename F>
bool turnEventsUntil(F cond, int limitMs = 5000, int sliceMs = 5)
{
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > limitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, sliceMs);
    }
    return true;
}
