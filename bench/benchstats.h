/*
 * Summarises the benchmarks' timing samples; an empty list gives 0.
 */
#pragma once

#include <QVector>

#include <algorithm>

namespace kolva::bench {

inline double median(QVector<double> values)
{
    std::sort(values.begin(), values.end());
    // An even count gives the upper middle value: index 2 of 4.
    return values.isEmpty() ? 0 : values[values.size() / 2];
}

inline double maximum(const QVector<double> &values)
{
    return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
}

} // namespace kolva::bench
