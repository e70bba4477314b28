/*
 * Turns a weight into the bytes of one frame. weightField makes the digits, and build sets them
 * among the stability mark and the start and end characters. An empty field is the signal that the
 * weight cannot be shown, and frame then sends the overload text instead.
 */
#include "ScaleLayout.h"

#include <cmath>

QByteArray ScaleLayout::weightField(double kg) const
{
    if (weightLen <= 0 || !std::isfinite(kg))
        return {};
    const double raw = kg * std::pow(10.0, decimals);
    // Checked before rounding, because llround has no defined result beyond the integer's range.
    if (!std::isfinite(raw) || std::fabs(raw) > 1e15)
        return {};
    const qint64 scaled = std::llround(raw);
    const bool negative = scaled < 0;
    QByteArray digits = QByteArray::number(negative ? -scaled : scaled);
    const int room = weightLen - (negative ? 1 : 0);
    if (room <= 0 || digits.size() > room)
        return {};
    // With six places and three decimals, 12.345 becomes 012345 and -1.5 becomes -01500: the sign
    // takes one place and no decimal point is sent.
    digits = QByteArray(room - digits.size(), '0') + digits;
    return negative ? QByteArray("-") + digits : digits;
}

QByteArray ScaleLayout::build(const QByteArray &field, char stability) const
{
    // The last position in use, counted from 1: by default max(2, 3 + 6 - 1) = 8, and the end
    // character makes 9 bytes.
    const int length = qMax(stabilityPos, weightPos + weightLen - 1);
    QByteArray body(qMax(length, 0), ' ');
    if (startChar != 0 && !body.isEmpty())
        body[0] = char(startChar);
    if (stabilityPos >= 1 && stabilityPos <= body.size())
        body[stabilityPos - 1] = stability;
    for (int i = 0; i < field.size() && weightPos - 1 + i < body.size(); ++i) {
        if (weightPos - 1 + i >= 0)
            body[weightPos - 1 + i] = field.at(i);
    }
    if (startChar != 0 && body.isEmpty())
        body.append(char(startChar));
    if (endChar != 0)
        body.append(char(endChar));
    return body;
}

QByteArray ScaleLayout::frame(double kg, bool stable) const
{
    const QByteArray field = weightField(kg);
    if (field.isEmpty())
        return overloadFrame();
    return build(field, stable ? stableChar : unstableChar);
}

QByteArray ScaleLayout::overloadFrame() const
{
    QByteArray field("OL");
    field = field.left(qMax(weightLen, 0));
    // Cut or padded to the field's width, so an overload frame is as long as a weight frame.
    field.append(QByteArray(qMax(weightLen - field.size(), 0), ' '));
    return build(field, unstableChar);
}
