#pragma once

#include <QString>

// Numbers as the screens show them, by a display format of the suite's kind: "0.0", ",0.000",
// ",0.000;(,0.000)" (a second section for negative values), "Total:,0" (literal text around the digits).
// "," anywhere in the digits asks for thousands separators; the count of "0"/"#" after "." gives the
// decimal places. The separators are the process-wide ones of NumberFormat: the machine's regional
// ones until a station sets its own.
QString FormatFloat(const QString &format, double value);
