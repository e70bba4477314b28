#pragma once

#include <QByteArray>
#include <QtGlobal>

// One frame of the demo plant's scale, as the station reads it: STX, the stability character ('S' stable,
// 'M' moving), the weight in grams right-justified in six digits, ETX. Written out rather than taken from
// the scale simulator's layout, which has tests of its own: a fault there does not hide in these.
inline QByteArray scaleFrame(double kg, bool stable)
{
    const QByteArray grams = QByteArray::number(qRound(kg * 1000)).rightJustified(6, '0');
    return QByteArray("\x02") + (stable ? "S" : "M") + grams + "\x03";
}
