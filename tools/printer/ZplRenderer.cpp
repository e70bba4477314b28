#include "ZplRenderer.h"

#include <QFont>
#include <QHash>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QStringList>
#include <cctype>
#include <cstring>
#include <functional>
#include <zint.h>
#include <zlib.h>

namespace ZplRenderer {

namespace {

constexpr int kMaxDots = kMaxLabelDots;
// The tallest bars the barcode library draws, in modules: taller ones are drawn this tall.
constexpr float kMaxBarHeightModules = 2000.0f;

struct Command
{
    QByteArray code;   // "FO", "A", "XA", ...
    QByteArray params; // everything up to the next command
};

QList<Command> tokenize(const QByteArray &job)
{
    QList<Command> commands;
    qsizetype i = 0;
    while (i < job.size()) {
        const char c = job.at(i);
        if (c != '^' && c != '~') {
            ++i;
            continue;
        }
        Command cmd;
        cmd.code = job.mid(i + 1, 2).toUpper();
        qsizetype start = i + 3;
        // ^A takes its font name as its first parameter (^A0N,30,30).
        if (cmd.code.startsWith('A') && cmd.code != "A@") {
            cmd.code = "A";
            start = i + 2;
        }
        qsizetype end = start;
        while (end < job.size() && job.at(end) != '^' && (job.at(end) != '~' || cmd.code == "FD"))
            ++end;
        cmd.params = job.mid(start, end - start);
        cmd.params.replace("\r", "").replace("\n", "");
        commands.append(cmd);
        i = end;
    }
    return commands;
}

QList<QByteArray> split(const QByteArray &params)
{
    return params.split(',');
}

int intAt(const QList<QByteArray> &p, int index, int fallback)
{
    if (index >= p.size())
        return fallback;
    bool ok = false;
    const int v = p.at(index).trimmed().toInt(&ok);
    return ok ? v : fallback;
}

char charAt(const QList<QByteArray> &p, int index, char fallback)
{
    if (index >= p.size() || p.at(index).trimmed().isEmpty())
        return fallback;
    return char(QChar::toUpper(uchar(p.at(index).trimmed().at(0))));
}

enum class Barcode { None, Code128, Ean13, Interleaved25, Code39, Qr, DataMatrix };

struct Field
{
    int x = 0, y = 0;
    bool typeset = false; // ^FT: the origin is the baseline (text) or the bottom (barcodes)
    char fontName = '0';
    char orientation = 'N';
    int fontHeight = 0, fontWidth = 0;
    int blockWidth = 0, blockLines = 1, blockSpacing = 0;
    char blockJustify = 'L';
    bool block = false;
    bool reverse = false;
    char hexIndicator = 0;
    Barcode barcode = Barcode::None;
    int barHeight = 0;
    bool printLine = true;
    bool lineAbove = false;
    int magnification = 0;
    QByteArray data;
    QString graphic; // ^XG / ^IM: an object of the memory
    int graphicScaleX = 1, graphicScaleY = 1;
};

using Op = std::function<void(QPainter &)>;

struct Label
{
    int dpi = 203;
    int homeX = 0, homeY = 0;
    int width = 0, length = 0;
    char defaultFont = '0';
    int defaultHeight = 9, defaultWidth = 5;
    int moduleWidth = 2;
    int barDefaultHeight = 10;
    bool utf8 = false;
    Field field;
    QList<Op> ops;
    GraphicsMemory *memory = nullptr;
};

QByteArray unescapeHex(const QByteArray &data, char indicator)
{
    if (!indicator)
        return data;
    QByteArray out;
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (data.at(i) == indicator && i + 2 < data.size()) {
            bool ok = false;
            const int byte = data.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(byte));
                i += 2;
                continue;
            }
        }
        out.append(data.at(i));
    }
    return out;
}

QString fieldText(const Label &label)
{
    const QByteArray bytes = unescapeHex(label.field.data, label.field.hexIndicator);
    return label.utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

// Font 0 is the printer's scalable font; the lettered ones are bitmap fonts with a fixed cell.
QFont fontFor(const Field &f, const Label &label)
{
    static const QHash<char, QPair<int, int>> bitmap = {
        {'A', {9, 5}}, {'B', {11, 7}}, {'C', {18, 10}}, {'D', {18, 10}}, {'E', {28, 15}},
        {'F', {26, 13}}, {'G', {60, 40}}, {'H', {21, 13}}, {'P', {20, 18}}, {'Q', {28, 24}},
        {'R', {35, 31}}, {'S', {40, 35}}, {'T', {48, 42}}, {'U', {59, 53}}, {'V', {80, 71}},
    };
    const char name = f.fontName;
    const bool scalable = !bitmap.contains(name);
    const QPair<int, int> cell = scalable ? QPair<int, int>(label.defaultHeight, label.defaultWidth) : bitmap.value(name);
    const int h = f.fontHeight > 0 ? f.fontHeight : cell.first;
    int w = f.fontWidth > 0 ? f.fontWidth : (f.fontHeight > 0 && scalable ? h : cell.second * h / qMax(1, cell.first));
    QFont font(scalable ? QStringLiteral("DejaVu Sans") : QStringLiteral("DejaVu Sans Mono"));
    font.setBold(scalable);
    font.setPixelSize(qMax(1, int(h * 0.82)));
    // The scalable font is a condensed one: equal height and width already look narrow.
    const double natural = scalable ? 1.0 : double(cell.second) / qMax(1, cell.first) / 0.6;
    font.setStretch(qBound(20, int(100.0 * w / qMax(1, h) / natural), 400));
    return font;
}

int angleOf(char orientation)
{
    switch (orientation) {
    case 'R': return 90;
    case 'I': return 180;
    case 'B': return 270;
    default: return 0;
    }
}

// Places a field drawn upright at (0,0) with the given size so that its rotated box starts at the
// origin, as ^FO places fields.
void placeBox(QPainter &p, QPoint origin, QSize size, char orientation)
{
    p.translate(origin);
    switch (orientation) {
    case 'R': p.translate(size.height(), 0); break;
    case 'I': p.translate(size.width(), size.height()); break;
    case 'B': p.translate(0, size.width()); break;
    default: break;
    }
    p.rotate(angleOf(orientation));
}

// ^FR: the field inverts what lies under it, drawn white in difference mode.
QColor ink(QPainter &p, bool reverse)
{
    if (!reverse)
        return Qt::black;
    p.setCompositionMode(QPainter::CompositionMode_Difference);
    return Qt::white;
}

QStringList wrap(const QString &text, const QFontMetrics &fm, int width, int maxLines)
{
    QStringList lines;
    const QStringList paragraphs = text.split(QStringLiteral("\\&"));
    for (const QString &para : paragraphs) {
        QString line;
        const QStringList words = para.split(QLatin1Char(' '));
        for (const QString &word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && fm.horizontalAdvance(candidate) > width) {
                lines << line;
                line = word;
            } else {
                line = candidate;
            }
        }
        lines << line;
    }
    // The last line takes what does not fit, as the printer overprints it.
    while (lines.size() > qMax(1, maxLines)) {
        const QString last = lines.takeLast();
        lines.last() += QLatin1Char(' ') + last;
    }
    return lines;
}

void addText(Label &label)
{
    const Field f = label.field;
    const QString text = fieldText(label);
    const QFont font = fontFor(f, label);
    const QPoint origin(label.homeX + f.x, label.homeY + f.y);
    label.ops.append([f, text, font, origin](QPainter &p) {
        p.save();
        p.setFont(font);
        p.setPen(ink(p, f.reverse));
        const QFontMetrics fm(font);
        const QStringList lines = f.block ? wrap(text, fm, f.blockWidth, f.blockLines) : QStringList{text};
        const int lineHeight = fm.height() + f.blockSpacing;
        const int width = f.block ? f.blockWidth : fm.horizontalAdvance(text);
        const int height = lineHeight * int(lines.size());
        if (f.typeset) {
            // ^FT: the origin is the baseline of the (last) line.
            p.translate(origin);
            p.rotate(angleOf(f.orientation));
            p.translate(0, -fm.ascent() - lineHeight * (int(lines.size()) - 1));
        } else {
            placeBox(p, origin, QSize(width, height), f.orientation);
        }
        for (int i = 0; i < lines.size(); ++i) {
            int dx = 0;
            const int advance = fm.horizontalAdvance(lines.at(i));
            if (f.block && f.blockJustify == 'C')
                dx = (width - advance) / 2;
            else if (f.block && f.blockJustify == 'R')
                dx = width - advance;
            p.drawText(dx, i * lineHeight + fm.ascent(), lines.at(i));
        }
        p.restore();
    });
}

int symbologyOf(Barcode b)
{
    switch (b) {
    case Barcode::Code128: return BARCODE_CODE128;
    case Barcode::Ean13: return BARCODE_EANX;
    case Barcode::Interleaved25: return BARCODE_C25INTER;
    case Barcode::Code39: return BARCODE_CODE39;
    case Barcode::Qr: return BARCODE_QRCODE;
    case Barcode::DataMatrix: return BARCODE_DATAMATRIX;
    default: return 0;
    }
}

bool isMatrix(Barcode b)
{
    return b == Barcode::Qr || b == Barcode::DataMatrix;
}

// ^BQ data starts with the error correction and input mode ("QA,"); the rest is the text.
QByteArray barcodeData(const Field &f, const QByteArray &bytes)
{
    if (f.barcode == Barcode::Qr) {
        const qsizetype comma = bytes.indexOf(',');
        if (comma >= 0 && comma <= 3)
            return bytes.mid(comma + 1);
    }
    return bytes;
}

QImage encode(const Field &f, const QByteArray &data, int moduleWidth)
{
    zint_symbol *s = ZBarcode_Create();
    if (!s)
        return {};
    s->symbology = symbologyOf(f.barcode);
    const int module = isMatrix(f.barcode) ? qMax(1, f.magnification) : qMax(1, moduleWidth);
    s->scale = float(module) / 2.0f;
    if (!isMatrix(f.barcode))
        s->height = qMin(float(qMax(1, f.barHeight)) / float(module), kMaxBarHeightModules);
    s->show_hrt = (f.printLine && !isMatrix(f.barcode)) ? 1 : 0;
    s->input_mode = DATA_MODE;
    QImage image;
    int rc = ZBarcode_Encode(s, reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()));
    // A symbol wider or taller than the biggest label is not drawn: its bitmap could take gigabytes.
    const qint64 wide = qint64(s->width + 20) * module;
    const qint64 tall = isMatrix(f.barcode) ? qint64(s->rows + 20) * module : qint64(f.barHeight);
    if (rc < ZINT_ERROR && (wide > kMaxDots || tall > kMaxDots))
        rc = ZINT_ERROR;
    if (rc < ZINT_ERROR)
        rc = ZBarcode_Buffer(s, 0);
    if (rc < ZINT_ERROR && s->bitmap) {
        const QImage view(s->bitmap, s->bitmap_width, s->bitmap_height, s->bitmap_width * 3, QImage::Format_RGB888);
        image = view.copy();
    }
    ZBarcode_Delete(s);
    return image;
}

// The bars in one colour on a see-through ground: they print over whatever the label holds.
QImage inked(const QImage &bitmap, QColor color)
{
    QImage out(bitmap.size(), QImage::Format_ARGB32);
    const QRgb bar = color.rgb();
    for (int y = 0; y < bitmap.height(); ++y) {
        const uchar *in = bitmap.constScanLine(y);
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < bitmap.width(); ++x)
            line[x] = in[3 * x] < 128 ? bar : 0;
    }
    return out;
}

void addBarcode(Label &label)
{
    const Field f = label.field;
    const QImage bitmap = encode(f, barcodeData(f, unescapeHex(f.data, f.hexIndicator)), label.moduleWidth);
    if (bitmap.isNull())
        return;
    const QPoint origin(label.homeX + f.x, label.homeY + f.y);
    label.ops.append([f, bitmap, origin](QPainter &p) {
        p.save();
        const QImage image = inked(bitmap, ink(p, f.reverse));
        const QSize size = image.size();
        if (f.typeset) {
            p.translate(origin);
            p.rotate(angleOf(f.orientation));
            p.translate(0, -(isMatrix(f.barcode) ? size.height() : f.barHeight));
        } else {
            placeBox(p, origin, size, f.orientation);
        }
        p.drawImage(0, 0, image);
        p.restore();
    });
}

void addBox(Label &label, const QList<QByteArray> &p)
{
    const int t = qMax(1, intAt(p, 2, 1));
    const int w = qMax(t, intAt(p, 0, 1));
    const int h = qMax(t, intAt(p, 1, 1));
    const bool white = charAt(p, 3, 'B') == 'W';
    const bool reverse = label.field.reverse;
    const QPoint origin(label.homeX + label.field.x, label.homeY + label.field.y - (label.field.typeset ? h : 0));
    label.ops.append([=](QPainter &painter) {
        painter.save();
        const QColor color = reverse ? ink(painter, true) : (white ? QColor(Qt::white) : QColor(Qt::black));
        const QRect r(origin, QSize(w, h));
        if (2 * t >= qMin(w, h)) {
            painter.fillRect(r, color);
        } else {
            painter.fillRect(QRect(r.left(), r.top(), w, t), color);
            painter.fillRect(QRect(r.left(), r.bottom() - t + 1, w, t), color);
            painter.fillRect(QRect(r.left(), r.top() + t, t, h - 2 * t), color);
            painter.fillRect(QRect(r.right() - t + 1, r.top() + t, t, h - 2 * t), color);
        }
        painter.restore();
    });
}

void setFont(Label &label, const QList<QByteArray> &p, const QByteArray &params)
{
    Field &f = label.field;
    f.fontName = params.isEmpty() ? label.defaultFont : char(QChar::toUpper(uchar(params.at(0))));
    // ^A0N,30,30: after the font name come orientation, height and width.
    const QList<QByteArray> rest = split(params.mid(1));
    f.orientation = charAt(rest, 0, f.orientation);
    f.fontHeight = intAt(rest, 1, 0);
    f.fontWidth = intAt(rest, 2, 0);
    Q_UNUSED(p);
}

void setDefaultFont(Label &label, const QList<QByteArray> &p)
{
    label.defaultFont = charAt(p, 0, label.defaultFont);
    label.defaultHeight = intAt(p, 1, label.defaultHeight);
    label.defaultWidth = intAt(p, 2, label.defaultHeight);
    label.field.fontName = label.defaultFont;
}

void setBarcode(Label &label, Barcode kind, const QList<QByteArray> &p)
{
    Field &f = label.field;
    f.barcode = kind;
    f.orientation = charAt(p, 0, f.orientation);
    f.barHeight = label.barDefaultHeight;
    switch (kind) {
    case Barcode::Code39: // ^B3o,e,h,f,g
        f.barHeight = intAt(p, 2, f.barHeight);
        f.printLine = charAt(p, 3, 'Y') == 'Y';
        break;
    case Barcode::Qr: // ^BQa,b,c: magnification third, 1 to 10 on the printer
        f.magnification = qBound(1, intAt(p, 2, label.dpi >= 300 ? 3 : 2), 10);
        break;
    case Barcode::DataMatrix: // ^BXo,h: h is the module size
        f.magnification = qBound(1, intAt(p, 1, qMax(1, label.moduleWidth)), kMaxMatrixModule);
        break;
    default: // ^BCo,h,f,g  ^BEo,h,f,g  ^B2o,h,f,g
        f.barHeight = intAt(p, 1, f.barHeight);
        f.printLine = charAt(p, 2, 'Y') == 'Y';
        break;
    }
    // Bars taller than the biggest label would only be cut.
    f.barHeight = qBound(1, f.barHeight, kMaxDots);
}

void setOrigin(Label &label, const QList<QByteArray> &p, bool typeset)
{
    label.field.x = intAt(p, 0, 0);
    label.field.y = intAt(p, 1, 0);
    label.field.typeset = typeset;
}

void setBlock(Label &label, const QList<QByteArray> &p)
{
    Field &f = label.field;
    f.block = true;
    f.blockWidth = qMax(0, intAt(p, 0, 0));
    f.blockLines = qMax(1, intAt(p, 1, 1));
    f.blockSpacing = intAt(p, 2, 0);
    f.blockJustify = charAt(p, 3, 'L');
}

// Hex digits of one row, expanded from the printer's compression, up to the size the download
// announced: what comes after it is not part of the graphic.
class HexRows
{
public:
    HexRows(int bytesPerRow, int totalBytes) : m_width(2 * qsizetype(bytesPerRow)), m_limit(2 * qsizetype(totalBytes)) {}

    bool full() const { return m_rows.size() >= m_limit; }

    void feed(char c)
    {
        // A repeat count never needs to go beyond the whole graphic: held there, it cannot overflow.
        if (c >= 'G' && c <= 'Y') {
            m_count = qMin(m_limit, m_count + (c - 'G' + 1));
        } else if (c >= 'g' && c <= 'z') {
            m_count = qMin(m_limit, m_count + (c - 'g' + 1) * 20);
        } else if (std::isxdigit(uchar(c))) {
            append(QByteArray(qMin(qMax<qsizetype>(1, std::exchange(m_count, 0)), m_limit - m_rows.size()), c));
        } else if (c == ',' || c == '!') {
            append(QByteArray(m_width - m_row.size(), c == ',' ? '0' : 'F'));
        } else if (c == ':' && m_row.isEmpty()) {
            append(m_previous.isEmpty() ? QByteArray(m_width, '0') : m_previous);
        }
    }
    // A row cut short ends in blank dots.
    QByteArray bytes() const { return QByteArray::fromHex(m_rows + m_row.leftJustified(m_row.isEmpty() ? 0 : m_width, '0')); }

private:
    void append(const QByteArray &hex)
    {
        for (char c : hex) {
            if (full())
                return;
            m_row.append(c);
            if (m_row.size() == m_width) {
                m_rows += m_row;
                m_previous = std::exchange(m_row, {});
            }
        }
    }

    qsizetype m_width;
    qsizetype m_limit;
    qsizetype m_count = 0;
    QByteArray m_row;
    QByteArray m_previous;
    QByteArray m_rows;
};

// zlib data inflated no further than the graphic's size: a small download must not unpack to gigabytes.
QByteArray inflateAtMost(const QByteArray &deflated, int limit)
{
    QByteArray out(limit, '\0');
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return {};
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(deflated.constData()));
    z.avail_in = uInt(deflated.size());
    z.next_out = reinterpret_cast<Bytef *>(out.data());
    z.avail_out = uInt(limit);
    const int rc = inflate(&z, Z_FINISH);
    const qsizetype produced = qsizetype(limit) - z.avail_out;
    inflateEnd(&z);
    if (rc != Z_STREAM_END && rc != Z_BUF_ERROR && rc != Z_OK)
        return {};
    out.truncate(produced);
    return out;
}

// ":B64:data:crc" is base64, ":Z64:data:crc" zlib-deflated base64; the check is not verified.
QByteArray decodeBase64(const QByteArray &data, int totalBytes)
{
    const bool zipped = data.startsWith(":Z64:");
    QByteArray body = data.mid(5);
    const qsizetype crc = body.indexOf(':');
    if (crc >= 0)
        body.truncate(crc);
    const QByteArray raw = QByteArray::fromBase64(body);
    if (!zipped)
        return raw.left(totalBytes);
    return inflateAtMost(raw, totalBytes);
}

// Bits to dots: 1 is ink, drawn in the given colour on a see-through ground. Only the part of the
// magnified graphic at `placed` that falls on the label is made: a big graphic at a big scale would
// otherwise ask for gigabytes.
QImage toInk(const QImage &mono, QColor color, int scaleX, int scaleY, QRect placed, QRect label)
{
    const QRect visible = placed.intersected(label);
    if (visible.isEmpty())
        return {};
    QImage out(visible.size(), QImage::Format_ARGB32);
    out.fill(Qt::transparent);
    const QRgb dot = color.rgb();
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        const int sy = (visible.top() - placed.top() + y) / scaleY;
        for (int x = 0; x < out.width(); ++x) {
            if (mono.pixelIndex((visible.left() - placed.left() + x) / scaleX, sy) == 1)
                line[x] = dot;
        }
    }
    return out;
}

// ~DGd:o.x,t,w,data: stored in the memory, whatever label is open.
void downloadGraphic(GraphicsMemory *memory, const QByteArray &params)
{
    if (!memory)
        return;
    QList<QByteArray> p = params.split(',');
    if (p.size() < 4)
        return;
    const QByteArray data = params.mid(p.at(0).size() + p.at(1).size() + p.at(2).size() + 3);
    // A download without a single byte of data leaves nothing to keep.
    if (data.trimmed().isEmpty())
        return;
    const QImage image = decodeGraphic(data, p.at(1).trimmed().toInt(), p.at(2).trimmed().toInt());
    if (!image.isNull())
        memory->store(objectName(p.at(0).trimmed()), image);
}

void setGraphic(Label &label, const Command &c, const QList<QByteArray> &p)
{
    Field &f = label.field;
    f.graphic = objectName(p.value(0).trimmed());
    f.graphicScaleX = c.code == "XG" ? qBound(1, intAt(p, 1, 1), 10) : 1;
    f.graphicScaleY = c.code == "XG" ? qBound(1, intAt(p, 2, 1), 10) : 1;
}

void addGraphic(Label &label)
{
    const Field f = label.field;
    const QImage mono = label.memory ? label.memory->recall(f.graphic) : QImage();
    if (mono.isNull())
        return;
    const QPoint origin(label.homeX + f.x, label.homeY + f.y);
    label.ops.append([f, mono, origin](QPainter &p) {
        p.save();
        const QSize size(mono.width() * f.graphicScaleX, mono.height() * f.graphicScaleY);
        // ^FT places a graphic by its bottom left corner.
        const QRect placed(f.typeset ? origin - QPoint(0, size.height()) : origin, size);
        const QRect label(0, 0, p.device()->width(), p.device()->height());
        const QImage image = toInk(mono, ink(p, f.reverse), f.graphicScaleX, f.graphicScaleY, placed, label);
        if (!image.isNull())
            p.drawImage(placed.intersected(label).topLeft(), image);
        p.restore();
    });
}

// ^FS: the field is complete; draw it and start the next one from the label's defaults.
void closeField(Label &label)
{
    if (!label.field.graphic.isEmpty())
        addGraphic(label);
    else if (label.field.barcode != Barcode::None)
        addBarcode(label);
    else if (!label.field.data.isEmpty())
        addText(label);
    Field next;
    next.fontName = label.defaultFont;
    label.field = next;
}

// A thermal printer's dot is burnt or not: the preview is one bit per dot.
QImage toMono(const QImage &gray)
{
    QImage mono(gray.size(), QImage::Format_Mono);
    mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < gray.height(); ++y) {
        const uchar *in = gray.constScanLine(y);
        uchar *out = mono.scanLine(y);
        std::memset(out, 0, size_t(mono.bytesPerLine()));
        for (int x = 0; x < gray.width(); ++x) {
            if (in[x] < 128)
                out[x >> 3] |= uchar(0x80 >> (x & 7));
        }
    }
    return mono;
}

QImage paint(const Label &label)
{
    const int width = qBound(1, label.width > 0 ? label.width : 4 * label.dpi, kMaxDots);
    const int length = qBound(1, label.length > 0 ? label.length : 6 * label.dpi, kMaxDots);
    QImage image(width, length, QImage::Format_Grayscale8);
    image.fill(255);
    QPainter p(&image);
    for (const Op &op : label.ops)
        op(p);
    p.end();
    return toMono(image);
}

void applyLayout(Label &label, const Command &c, const QList<QByteArray> &p)
{
    if (c.code == "LH") {
        label.homeX = intAt(p, 0, 0);
        label.homeY = intAt(p, 1, 0);
    } else if (c.code == "PW") {
        label.width = intAt(p, 0, label.width);
    } else if (c.code == "LL") {
        label.length = intAt(p, 0, label.length);
    } else if (c.code == "CI") {
        label.utf8 = intAt(p, 0, 0) == 28;
    } else if (c.code == "CF") {
        setDefaultFont(label, p);
    } else if (c.code == "BY") {
        label.moduleWidth = qBound(1, intAt(p, 0, label.moduleWidth), 10);
        label.barDefaultHeight = qBound(1, intAt(p, 2, label.barDefaultHeight), kMaxDots);
    }
}

void applyField(Label &label, const Command &c, const QList<QByteArray> &p)
{
    static const QHash<QByteArray, Barcode> barcodes = {
        {"BC", Barcode::Code128}, {"BE", Barcode::Ean13}, {"B2", Barcode::Interleaved25},
        {"B3", Barcode::Code39}, {"BQ", Barcode::Qr}, {"BX", Barcode::DataMatrix},
    };
    if (c.code == "FO" || c.code == "FT") {
        setOrigin(label, p, c.code == "FT");
    } else if (c.code == "A") {
        setFont(label, p, c.params);
    } else if (c.code == "FB") {
        setBlock(label, p);
    } else if (c.code == "FR") {
        label.field.reverse = true;
    } else if (c.code == "FH") {
        label.field.hexIndicator = c.params.isEmpty() ? '_' : c.params.at(0);
    } else if (c.code == "FD" || c.code == "FV") {
        label.field.data = c.params;
    } else if (c.code == "GB") {
        addBox(label, p);
    } else if (c.code == "FS") {
        closeField(label);
    } else if (c.code == "XG" || c.code == "IM") {
        setGraphic(label, c, p);
    } else if (c.code == "ID" && label.memory) {
        label.memory->remove(objectName(p.value(0).trimmed()));
    } else if (barcodes.contains(c.code)) {
        setBarcode(label, barcodes.value(c.code), p);
    }
}

} // namespace

bool GraphicsMemory::store(const QString &name, const QImage &image)
{
    // As a printer's memory fills, a download that does not fit is not kept.
    const qint64 replaced = m_images.value(name).sizeInBytes();
    if (bytes() - replaced + image.sizeInBytes() > kMaxGraphicBytes)
        return false;
    m_images.insert(name, image);
    return true;
}

qint64 GraphicsMemory::bytes() const
{
    qint64 sum = 0;
    for (const QImage &image : m_images)
        sum += image.sizeInBytes();
    return sum;
}

QImage GraphicsMemory::recall(const QString &name) const
{
    return m_images.value(name);
}

int GraphicsMemory::remove(const QString &pattern)
{
    QString expression = QRegularExpression::escape(pattern);
    expression.replace(QStringLiteral("\\*"), QStringLiteral(".*"));
    const QRegularExpression match(QRegularExpression::anchoredPattern(expression));
    return int(m_images.removeIf([&match](const auto &entry) { return match.match(entry.key()).hasMatch(); }));
}

QStringList GraphicsMemory::names() const
{
    QStringList n = m_images.keys();
    n.sort();
    return n;
}

QString objectName(const QByteArray &name)
{
    QString n = QString::fromLatin1(name).trimmed().toUpper();
    if (n.size() < 2 || n.at(1) != QLatin1Char(':'))
        n.prepend(QStringLiteral("R:"));
    if (!n.contains(QLatin1Char('.')))
        n.append(QStringLiteral(".GRF"));
    return n;
}

QImage decodeGraphic(const QByteArray &data, int totalBytes, int bytesPerRow)
{
    if (bytesPerRow <= 0 || totalBytes < bytesPerRow || totalBytes / bytesPerRow > kMaxDots || bytesPerRow * 8 > kMaxDots)
        return {};
    QByteArray bytes;
    if (data.startsWith(":B64:") || data.startsWith(":Z64:")) {
        bytes = decodeBase64(data, totalBytes);
    } else {
        HexRows rows(bytesPerRow, totalBytes);
        for (qsizetype i = 0; i < data.size() && !rows.full(); ++i)
            rows.feed(data.at(i));
        bytes = rows.bytes();
    }
    const int height = totalBytes / bytesPerRow;
    bytes = bytes.leftJustified(qsizetype(height) * bytesPerRow, '\0', true);
    QImage image(bytesPerRow * 8, height, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), bytes.constData() + qsizetype(y) * bytesPerRow, size_t(bytesPerRow));
    return image;
}

QList<QImage> render(const QByteArray &job, int dpi)
{
    GraphicsMemory memory;
    return render(job, dpi, memory);
}

QList<QImage> render(const QByteArray &job, int dpi, GraphicsMemory &memory)
{
    QList<QImage> images;
    render(job, dpi, memory, [&images](const QImage &image) { images.append(image); });
    return images;
}

int render(const QByteArray &job, int dpi, GraphicsMemory &memory, const std::function<void(const QImage &)> &preview)
{
    int previewed = 0;
    qint64 dots = 0;
    Label label;
    label.memory = &memory;
    bool open = false;
    bool drawn = false;
    for (const Command &c : tokenize(job)) {
        if (c.code == "DG") {
            downloadGraphic(&memory, c.params);
            continue;
        }
        if (c.code == "XA") {
            // Home, width, length, fonts and encoding stay as the previous label left them.
            label.ops.clear();
            label.field = Field{};
            label.field.fontName = label.defaultFont;
            label.dpi = dpi;
            open = true;
            // Past the job's share of labels and dots, labels are read for what they change in the
            // printer (its memory, its defaults) but not drawn.
            drawn = previewed < kMaxLabelsPerJob && dots < kMaxDotsPerJob;
            continue;
        }
        if (!open)
            continue;
        const QList<QByteArray> p = split(c.params);
        if (c.code == "XZ") {
            open = false;
            if (!drawn)
                continue;
            const QImage image = paint(label);
            dots += qint64(image.width()) * image.height();
            ++previewed;
            preview(image);
            continue;
        }
        applyLayout(label, c, p);
        if (drawn)
            applyField(label, c, p);
        else if (c.code == "ID")
            memory.remove(objectName(p.value(0).trimmed()));
    }
    return previewed;
}

} // namespace ZplRenderer
