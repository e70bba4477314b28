#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// An offline preview of ZPL labels: each ^XA ... ^XZ of a job becomes one black-and-white image in
// printer dots at the given resolution (203, 300 or 600 dpi). It draws the commands the module's layouts use (text fields
// with ^A/^CF fonts, ^FO, ^FT, ^FB, ^FR, ^GB, ^LH, ^PW, ^LL, ^FH, ^CI28, ^BY and the barcodes ^BC, ^BE,
// ^B2, ^B3, ^BQ, ^BX through zint) and skips the rest. Needs a QGuiApplication for its fonts.
namespace ZplRenderer {

QList<QImage> render(const QByteArray &job, int dpi);

} // namespace ZplRenderer
