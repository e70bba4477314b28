#pragma once

#include <QByteArray>
#include <QChar>

// The positional frame of a scale indicator: positions are 1-based and count the start character, as
// the station receives the frame. The defaults are those of the demo plant's scale.
struct ScaleLayout
{
    int startChar = 2;      // 0: no start character
    int endChar = 3;        // 0: no end character
    int stabilityPos = 2;
    char stableChar = 'S';
    char unstableChar = 'M';
    int weightPos = 3;
    int weightLen = 6;
    int decimals = 3;

    // A frame carrying the weight, or the overload text when it does not fit the field.
    QByteArray frame(double kg, bool stable) const;
    // The indicator's overload frame: "OL" in the weight field, never stable.
    QByteArray overloadFrame() const;
    // The weight as the field shows it, e.g. "012345"; empty when it does not fit.
    QByteArray weightField(double kg) const;

private:
    QByteArray build(const QByteArray &field, char stability) const;
};
