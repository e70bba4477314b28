/*
 * Reduces a list of timings to its count, median, 99th percentile and maximum, and prints them,
 * with a separate line for an empty list.
 */
#pragma once

#include <QList>
#include <QString>
#include <QTextStream>
#include <algorithm>

// Median and 99th percentile of a series of times in milliseconds, printed on one line.
struct Figura
{
    int n = 0;
    double mediana = 0;
    double p99 = 0;
    double maximo = 0;
};

// Takes the list by value because it sorts it; the caller's order is kept.
inline Figura calculaFigura(QList<double> ms)
{
    Figura f;
    if (ms.isEmpty())
        return f;
    std::sort(ms.begin(), ms.end());
    f.n = int(ms.size());
    // An even count takes the upper middle value: index 2 of 4.
    f.mediana = ms.at(ms.size() / 2);
    // The index is truncated: ten samples give 9.9, so index 9, the maximum itself.
    f.p99 = ms.at(qMin<qsizetype>(ms.size() - 1, qsizetype(0.99 * double(ms.size()))));
    f.maximo = ms.last();
    return f;
}

inline void figura(QTextStream &out, const QString &nome, const QList<double> &ms)
{
    if (ms.isEmpty()) {
        out << nome << ": no samples\n";
        out.flush();
        return;
    }
    const Figura f = calculaFigura(ms);
    out << QStringLiteral("%1: n=%2 median=%3 ms p99=%4 ms max=%5 ms\n")
               .arg(nome)
               .arg(f.n)
               .arg(f.mediana, 0, 'f', 3)
               .arg(f.p99, 0, 'f', 3)
               .arg(f.maximo, 0, 'f', 3);
    out.flush();
}
