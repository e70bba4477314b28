#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// An offline preview of ZPL labels: each ^XA ... ^XZ of a job becomes one black-and-white image in
// printer dots at the given resolution (203, 300 or 600 dpi). It draws the commands the module's layouts use (text fields
// with ^A/^CF fonts, ^FO, ^FT, ^FB, ^FR, ^GB, ^LH, ^PW, ^LL, ^FH, ^CI28, ^BY, Code 128 (^BC, drawn here in
// the subsets the printer uses) and the barcodes ^BE, ^B2, ^B3, ^BQ, ^BX through zint, graphics recalled
// from memory with ^XG and ^IM) and skips the rest. Text, bars and symbols take the dots a 203-dpi
// printer gives them (the bitmap fonts keep their 8 dots/mm matrices at every resolution). Needs a
// QGuiApplication for its fonts.
namespace ZplRenderer {

// What one job may cost the preview, whatever it asks for. Labels are cut to kMaxLabelDots a side; the
// first kMaxLabelsPerJob labels are previewed, fewer when they reach kMaxDotsPerJob dots together (the
// job itself is always kept whole); downloaded graphics share kMaxGraphicBytes of memory.
constexpr int kMaxLabelDots = 8000;
constexpr int kMaxLabelsPerJob = 100;
constexpr qint64 kMaxDotsPerJob = 256'000'000;
constexpr qint64 kMaxGraphicBytes = 16 * 1024 * 1024;
// The biggest Data Matrix module, in dots.
constexpr int kMaxMatrixModule = 60;

// The printer's object memory: graphics downloaded with ~DG, by their full name ("R:LOGO.GRF"), kept
// from job to job until deleted (^ID) or the printer stops.
class GraphicsMemory
{
public:
    // False, and nothing kept, when the graphic does not fit in what is left of kMaxGraphicBytes.
    bool store(const QString &name, const QImage &image);
    qint64 bytes() const;
    QImage recall(const QString &name) const;
    // Deletes the objects matching the name; "*" stands for any part of the name or extension.
    int remove(const QString &pattern);
    QStringList names() const;

private:
    QHash<QString, QImage> m_images;
};

// "LOGO" -> "R:LOGO.GRF": the drive defaults to R: (memory), the extension to .GRF; upper case.
QString objectName(const QByteArray &name);

// The picture of a ~DG download: rows of bytesPerRow bytes, one bit per dot, black for 1. The data is
// ASCII hex, with the printer's compression (G-Y and g-z repeat counts, "," and "!" ending a row with
// 0 and 1 bits, ":" repeating the row before), or ":B64:"/":Z64:" encoded. Null when it does not decode.
QImage decodeGraphic(const QByteArray &data, int totalBytes, int bytesPerRow);

// Graphics downloaded by the job are stored in the memory; labels may recall them (^XG, ^IM).
QList<QImage> render(const QByteArray &job, int dpi, GraphicsMemory &memory);
// A job on its own, with an empty memory.
QList<QImage> render(const QByteArray &job, int dpi);
// Each label handed to `preview` as soon as it is drawn, so that a job holds one label at a time;
// returns how many were previewed.
int render(const QByteArray &job, int dpi, GraphicsMemory &memory, const std::function<void(const QImage &)> &preview);

} // namespace ZplRenderer
