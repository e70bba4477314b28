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
    char code128Mode = 'N'; // ^BC: N none, U UCC case, A automatic, D UCC/EAN
    char qrCorrection = 'Q'; // ^BQ: H, Q, M or L, unless the field data names its own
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

// A face's proportions per pixel of size, measured once at a large size: the height of a capital,
// the depth below the baseline and the advance of one character.
struct FaceMetrics
{
    double cap = 0, descent = 0, advance = 0;
    QChar sample;
};

FaceMetrics measure(const QFont &face, QChar sample)
{
    QFont font(face);
    font.setPixelSize(1000);
    const QFontMetricsF fm(font);
    return {fm.capHeight() / 1000.0, fm.descent() / 1000.0, fm.horizontalAdvance(sample) / 1000.0, sample};
}

QFont scalableFace()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    // The outline as designed: hinting would round capitals up to whole dots, to the top of the cell.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont bitmapFace()
{
    return QFont(QStringLiteral("DejaVu Sans Mono"));
}

// Stretches the face so that `sample` advances `advance` dots, exactly: what the integer stretch and
// the face's own rounding leave over goes into the spacing between characters.
void fitAdvance(QFont &font, const FaceMetrics &face, double advance)
{
    font.setStretch(qBound(1, qRound(100.0 * advance / (face.advance * font.pixelSize())), 4000));
    const qreal drawn = QFontMetricsF(font).horizontalAdvance(face.sample);
    font.setLetterSpacing(QFont::AbsoluteSpacing, advance - drawn);
}

// A text field's font and the cell each line takes: lines are lineHeight apart, with their baseline
// `baseline` dots below the top of the cell.
struct TextFace
{
    QFont font;
    int lineHeight = 1;
    int baseline = 1;
};

// Font 0, the printer's scalable font, is a condensed face: its baseline lies 3/4 down the cell of
// the height asked for, its capitals are 0.72 of that height, and a digit takes half the width
// asked for.
constexpr double kBaselineOfCell = 0.75;
constexpr double kCapOfCell = 0.72;
constexpr double kDigitOfWidth = 0.5;

TextFace scalableFont(int h, int w)
{
    static const FaceMetrics face = measure(scalableFace(), QLatin1Char('0'));
    TextFace text;
    text.font = scalableFace();
    const int pixels = qMax(1, qRound(kCapOfCell * h / face.cap));
    text.font.setPixelSize(pixels);
    fitAdvance(text.font, face, kDigitOfWidth * w);
    text.lineHeight = qMax(1, h);
    text.baseline = qRound(kBaselineOfCell * h);
    return text;
}

// The lettered fonts are bitmaps of a fixed matrix (height and width in dots at 8 dots/mm) with a
// gap between characters, magnified by whole numbers only: a height or width asked for is rounded
// to the nearest multiple of the matrix, 1 to 10 times.
struct BitmapFont
{
    int height, width, gap;
};

int magnification(int dots, int base)
{
    return qBound(1, (dots + base / 2) / base, 10);
}

TextFace bitmapFont(const BitmapFont &matrix, int h, int w)
{
    static const FaceMetrics face = measure(bitmapFace(), QLatin1Char('H'));
    const int magY = h > 0 ? magnification(h, matrix.height) : (w > 0 ? magnification(w, matrix.width) : 1);
    const int magX = w > 0 ? magnification(w, matrix.width) : magY;
    const int cellHeight = matrix.height * magY;
    const int cellWidth = (matrix.width + matrix.gap) * magX;
    TextFace text;
    text.font = bitmapFace();
    // A character with an ascender and a descender fills the cell's height.
    const int pixels = qMax(1, qRound(cellHeight / (face.cap + face.descent)));
    text.font.setPixelSize(pixels);
    fitAdvance(text.font, face, cellWidth);
    text.lineHeight = cellHeight;
    text.baseline = qRound(face.cap * pixels);
    return text;
}

TextFace fontFor(const Field &f, const Label &label)
{
    static const QHash<char, BitmapFont> bitmap = {
        {'A', {9, 5, 1}}, {'B', {11, 7, 2}}, {'C', {18, 10, 2}}, {'D', {18, 10, 2}}, {'E', {28, 15, 5}},
        {'F', {26, 13, 3}}, {'G', {60, 40, 8}}, {'H', {21, 13, 6}}, {'P', {20, 18, 0}}, {'Q', {28, 24, 0}},
        {'R', {35, 31, 0}}, {'S', {40, 35, 0}}, {'T', {48, 42, 0}}, {'U', {59, 53, 0}}, {'V', {80, 71, 0}},
    };
    // A field without a size of its own takes the one ^CF set.
    const bool sized = f.fontHeight > 0 || f.fontWidth > 0;
    const int h = sized ? f.fontHeight : label.defaultHeight;
    const int w = sized ? f.fontWidth : label.defaultWidth;
    if (bitmap.contains(f.fontName))
        return bitmapFont(bitmap.value(f.fontName), h, w);
    // Scalable: a size given alone stands for both.
    const int height = h > 0 ? h : w;
    return scalableFont(height, w > 0 ? w : height);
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
    const TextFace face = fontFor(f, label);
    const QPoint origin(label.homeX + f.x, label.homeY + f.y);
    label.ops.append([f, text, face, origin](QPainter &p) {
        p.save();
        p.setFont(face.font);
        p.setPen(ink(p, f.reverse));
        const QFontMetrics fm(face.font);
        const QStringList lines = f.block ? wrap(text, fm, f.blockWidth, f.blockLines) : QStringList{text};
        const int lineHeight = face.lineHeight + f.blockSpacing;
        const int width = f.block ? f.blockWidth : fm.horizontalAdvance(text);
        const int height = lineHeight * int(lines.size());
        if (f.typeset) {
            // ^FT: the origin is the baseline of the (last) line.
            p.translate(origin);
            p.rotate(angleOf(f.orientation));
            p.translate(0, -face.baseline - lineHeight * (int(lines.size()) - 1));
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
            p.drawText(dx, i * lineHeight + face.baseline, lines.at(i));
        }
        p.restore();
    });
}

// Code 128 as the printer builds it: the subset a symbol starts in and the switches between subsets
// decide how wide it prints, so the preview draws the bars itself rather than letting the barcode
// library pick the narrowest encoding.
namespace code128 {

constexpr int kFnc1 = 102, kCodeC = 99, kCodeB = 100, kCodeA = 101, kFnc4A = 101, kFnc4B = 100;
constexpr int kStart[] = {103, 104, 105}; // subsets A, B and C
constexpr int kStop = 106;
// A data byte that stands for FNC1 in the encoder's input: it never reaches the bars as itself.
constexpr int kFnc1Data = -1;

// Widths of the bar, space, bar, space, bar, space of each symbol value in modules (11 each); the
// stop pattern has a seventh element, the closing bar (13 modules).
constexpr const char *kPatterns[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212", "221213",
    "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211", "221132",
    "221231", "213212", "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",
    "212123", "212321", "232121", "111323", "131123", "131321", "112313", "132113", "132311", "211313",
    "231113", "231311", "112133", "112331", "132131", "113123", "113321", "133121", "313121", "211331",
    "231131", "213113", "213311", "213131", "311123", "311321", "331121", "312113", "312311", "332111",
    "314111", "221411", "431111", "111224", "111422", "121124", "121421", "141122", "141221", "112214",
    "112412", "122114", "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111",
    "111242", "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311", "113141",
    "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

enum Subset { A, B, C, None };

// The value of a character in subset A or B, or -1 when the subset has no such character.
int valueIn(Subset subset, int c)
{
    if (subset == A && c >= 0 && c < 32)
        return c + 64;
    if (c >= 32 && c < (subset == A ? 96 : 128))
        return c - 32;
    return -1;
}

bool isDigit(const QList<int> &data, qsizetype i)
{
    return i < data.size() && data.at(i) >= '0' && data.at(i) <= '9';
}

qsizetype digitsFrom(const QList<int> &data, qsizetype i)
{
    qsizetype n = 0;
    while (isDigit(data, i + n))
        ++n;
    return n;
}

// Subset A when a control character comes before any lower-case letter, B otherwise.
Subset letterSubsetFor(const QList<int> &data, qsizetype from)
{
    for (qsizetype i = from; i < data.size(); ++i) {
        if (data.at(i) >= 0 && data.at(i) < 32)
            return A;
        if (data.at(i) >= 96 && data.at(i) < 128)
            return B;
    }
    return B;
}

class Symbol
{
public:
    bool started() const { return m_subset != None; }
    Subset subset() const { return m_subset; }

    void start(Subset subset)
    {
        m_values = {kStart[subset]};
        m_subset = subset;
    }
    // A subset switch; the start character when nothing is encoded yet.
    void switchTo(Subset subset)
    {
        if (!started())
            return start(subset);
        if (subset == m_subset)
            return;
        m_values.append(subset == A ? kCodeA : subset == B ? kCodeB : kCodeC);
        m_subset = subset;
    }
    void put(int value)
    {
        if (!started())
            start(B);
        m_values.append(value);
    }
    // One character of the data in subset A or B, switching when the current one lacks it.
    void putCharacter(int c)
    {
        // The upper half of the code page is FNC4 and the character of the lower half.
        const int lower = c >= 128 ? c - 128 : c;
        if (!started() || m_subset == C)
            switchTo(lower < 32 ? A : B);
        if (valueIn(m_subset, lower) < 0)
            switchTo(m_subset == A ? B : A);
        if (valueIn(m_subset, lower) < 0)
            return;
        if (c >= 128)
            put(m_subset == A ? kFnc4A : kFnc4B);
        put(valueIn(m_subset, lower));
        m_text.append(char(c < 32 ? ' ' : c));
    }
    void putPair(int first, int second)
    {
        put((first - '0') * 10 + (second - '0'));
        m_text.append(char(first)).append(char(second));
    }
    // The symbol values from the start character to the check character (the stop is implied).
    QList<int> values() const
    {
        QList<int> all = m_values;
        if (all.isEmpty())
            return all;
        int sum = all.first();
        for (qsizetype i = 1; i < all.size(); ++i)
            sum = (sum + int(i) * all.at(i)) % 103;
        all.append(sum);
        return all;
    }
    QByteArray text() const { return m_text; }
    void setText(const QByteArray &text) { m_text = text; }

private:
    QList<int> m_values;
    Subset m_subset = None;
    QByteArray m_text;
};

QList<int> bytesOf(const QByteArray &data)
{
    QList<int> out;
    out.reserve(data.size());
    for (char c : data)
        out.append(uchar(c));
    return out;
}

// ">x" in the data of a symbol with no selected mode: start characters (>9 A, >: B, >; C), subset
// switches (>5 C, >6 B, >7 A), FNC1 (>8), the other function characters, and ">" itself.
bool invocation(Symbol &s, char code)
{
    const Subset subset = s.subset();
    switch (code) {
    case '9': s.switchTo(A); return true;
    case ':': s.switchTo(B); return true;
    case ';': s.switchTo(C); return true;
    case '5': s.switchTo(C); return true;
    case '6':
        if (subset == B)
            s.put(kFnc4B);
        else
            s.switchTo(B);
        return true;
    case '7':
        if (subset == A)
            s.put(kFnc4A);
        else
            s.switchTo(A);
        return true;
    case '8': s.put(kFnc1); return true;
    case '<': case '0': s.putCharacter('>'); return true;
    case '=': s.putCharacter('~'); return true;
    case '1': case '2': case '3': case '4':
        if (subset == C)
            s.switchTo(B);
        s.put(95 + (code - '1'));
        return true;
    default: return false;
    }
}

// No selected mode: subset B unless the data starts with another, subsets changed only as the data
// says. Subset C takes digits in pairs; what it cannot take goes to subset B.
Symbol manual(const QByteArray &data)
{
    Symbol s;
    const QList<int> bytes = bytesOf(data);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) == '>' && i + 1 < bytes.size() && invocation(s, char(bytes.at(i + 1)))) {
            ++i;
            continue;
        }
        if (s.subset() == C && isDigit(bytes, i) && isDigit(bytes, i + 1)) {
            s.putPair(bytes.at(i), bytes.at(i + 1));
            ++i;
            continue;
        }
        s.putCharacter(bytes.at(i));
    }
    return s;
}

// Automatic: a run of four or more digits goes to subset C (an odd run after its first digit),
// everything else to subset A or B.
Symbol automatic(const QList<int> &data, bool fnc1First)
{
    Symbol s;
    s.start(digitsFrom(data, 0) >= 4 ? C : letterSubsetFor(data, 0));
    if (fnc1First)
        s.put(kFnc1);
    for (qsizetype i = 0; i < data.size(); ++i) {
        const int c = data.at(i);
        if (c == kFnc1Data) {
            s.put(kFnc1);
            continue;
        }
        const qsizetype run = digitsFrom(data, i);
        if (s.subset() != C && run >= 4 && run % 2 == 0)
            s.switchTo(C);
        if (s.subset() == C && run >= 2) {
            s.putPair(c, data.at(i + 1));
            ++i;
            continue;
        }
        if (s.subset() == C)
            s.switchTo(letterSubsetFor(data, i));
        s.putCharacter(c);
    }
    return s;
}

// UCC case mode: 19 digits (extra ones dropped, missing ones made zeros on the right) and their
// modulo 10 check digit, in subset C after FNC1.
Symbol uccCase(const QByteArray &data)
{
    QByteArray digits;
    for (char c : data) {
        if (c >= '0' && c <= '9' && digits.size() < 19)
            digits.append(c);
    }
    digits = digits.leftJustified(19, '0');
    int sum = 0;
    for (int i = 0; i < 19; ++i)
        sum += (digits.at(18 - i) - '0') * (i % 2 == 0 ? 3 : 1);
    digits.append(char('0' + (10 - sum % 10) % 10));
    Symbol s;
    s.start(C);
    s.put(kFnc1);
    for (int i = 0; i < 20; i += 2)
        s.putPair(digits.at(i), digits.at(i + 1));
    return s;
}

// UCC/EAN: FNC1 first, parentheses and spaces only for the eye, ">8" an FNC1 between fields.
Symbol uccEan(const QByteArray &data)
{
    QList<int> input;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const char c = data.at(i);
        if (c == '>' && i + 1 < data.size() && data.at(i + 1) == '8') {
            input.append(kFnc1Data);
            ++i;
        } else if (c != '(' && c != ')' && c != ' ') {
            input.append(uchar(c));
        }
    }
    Symbol s = automatic(input, true);
    s.setText(QByteArray(data).replace(">8", ""));
    return s;
}

Symbol encode(const QByteArray &data, char mode)
{
    switch (mode) {
    case 'A': return automatic(bytesOf(data), false);
    case 'U': return uccCase(data);
    case 'D': return uccEan(data);
    default: return manual(data);
    }
}

// Modules of the whole symbol, start to stop.
int modules(const QList<int> &values)
{
    return 11 * int(values.size()) + 13;
}

} // namespace code128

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

// ^BQ field data: the error correction (H, Q, M, L; another letter leaves the one ^BQ set), the
// input mode (A automatic, M manual), a comma, then the text; in manual mode the text starts with
// its character mode (N, A, K, or B and a four-digit byte count).
QByteArray qrData(Field &f, const QByteArray &bytes)
{
    const qsizetype comma = bytes.indexOf(',');
    if (comma < 0 || comma > 3)
        return bytes;
    const QByteArray head = bytes.left(comma).toUpper();
    if (!head.isEmpty() && QByteArrayView("HQML").contains(head.at(0)))
        f.qrCorrection = head.at(0);
    QByteArray text = bytes.mid(comma + 1);
    if (head.size() > 1 && head.at(1) == 'M' && !text.isEmpty())
        text = text.mid(text.at(0) == 'B' ? 5 : 1);
    return text;
}

// The barcode library's levels: 1 L, 2 M, 3 Q, 4 H.
int qrLevel(char correction)
{
    return int(QByteArrayView("LMQH").indexOf(correction)) + 1;
}

QImage encode(const Field &f, const QByteArray &data, int moduleWidth)
{
    zint_symbol *s = ZBarcode_Create();
    if (!s)
        return {};
    s->symbology = symbologyOf(f.barcode);
    if (f.barcode == Barcode::Qr)
        s->option_1 = qrLevel(f.qrCorrection);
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

// The bars of a Code 128 symbol, `moduleWidth` dots a module, and its interpretation line under them.
QImage code128Image(const Field &f, const QByteArray &data, int moduleWidth)
{
    const code128::Symbol symbol = code128::encode(data, f.code128Mode);
    QList<int> values = symbol.values();
    if (values.isEmpty())
        return {};
    const int module = qMax(1, moduleWidth);
    // A symbol wider than the biggest label is not drawn: its bitmap could take gigabytes.
    const qint64 wide = qint64(code128::modules(values)) * module;
    if (wide > kMaxDots)
        return {};
    values.append(code128::kStop);
    const int textHeight = f.printLine ? 9 * module : 0;
    QImage image(int(wide), f.barHeight + textHeight, QImage::Format_RGB888);
    image.fill(Qt::white);
    // One row of bars, copied down the bar height.
    uchar *row = image.scanLine(0);
    int x = 0;
    for (int value : values) {
        const char *pattern = code128::kPatterns[value];
        for (int element = 0; pattern[element]; ++element) {
            const int dots = (pattern[element] - '0') * module;
            if (element % 2 == 0)
                std::memset(row + 3 * x, 0, size_t(3 * dots));
            x += dots;
        }
    }
    for (int y = 1; y < f.barHeight; ++y)
        std::memcpy(image.scanLine(y), row, size_t(3 * x));
    if (textHeight) {
        QPainter p(&image);
        QFont font = bitmapFace();
        font.setPixelSize(7 * module);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QRect(0, f.barHeight + module, x, textHeight - module), Qt::AlignHCenter | Qt::AlignTop,
                   QString::fromLatin1(symbol.text()));
    }
    return image;
}

void addBarcode(Label &label)
{
    Field f = label.field;
    QByteArray data = unescapeHex(f.data, f.hexIndicator);
    if (f.barcode == Barcode::Qr)
        data = qrData(f, data);
    const QImage bitmap = f.barcode == Barcode::Code128 ? code128Image(f, data, label.moduleWidth)
                                                          : encode(f, data, label.moduleWidth);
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
    // A height or width given alone sets the other in proportion (0: from the one given).
    const int h = qMax(0, intAt(p, 1, 0));
    const int w = qMax(0, intAt(p, 2, 0));
    if (h > 0 || w > 0) {
        label.defaultHeight = h;
        label.defaultWidth = w;
    }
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
    case Barcode::Qr: // ^BQa,b,c,d: magnification third, 1 to 10 on the printer; error correction fourth
        f.magnification = qBound(1, intAt(p, 2, label.dpi >= 300 ? 3 : 2), 10);
        f.qrCorrection = p.value(3).trimmed().isEmpty() ? 'Q' : charAt(p, 3, 'Q');
        if (!QByteArrayView("HQML").contains(f.qrCorrection))
            f.qrCorrection = 'M';
        break;
    case Barcode::DataMatrix: // ^BXo,h: h is the module size
        f.magnification = qBound(1, intAt(p, 1, qMax(1, label.moduleWidth)), kMaxMatrixModule);
        break;
    case Barcode::Code128: // ^BCo,h,f,g,e,m: the mode last
        f.code128Mode = charAt(p, 5, 'N');
        if (!QByteArrayView("NUAD").contains(f.code128Mode))
            f.code128Mode = 'N';
        [[fallthrough]];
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
