#include "EtiquetaCarcaca.h"

namespace EtiquetaCarcaca {

namespace {

bool ehDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QString semBrancos(const QString &lido)
{
    qsizetype inicio = 0;
    qsizetype fim = lido.size();
    while (inicio < fim && lido.at(inicio).unicode() <= ' ')
        ++inicio;
    while (fim > inicio && lido.at(fim - 1).unicode() <= ' ')
        --fim;
    return lido.mid(inicio, fim - inicio);
}

QString preencheZeros(const QString &codigo)
{
    if (codigo.isEmpty() || codigo.size() >= kTamanho)
        return codigo;
    const qsizetype zeros = kTamanho - codigo.size();
    const QChar primeiro = codigo.at(0);
    if (primeiro != QLatin1Char('R') && primeiro != QLatin1Char('A'))
        return QStringLiteral("R") + QString(zeros - 1, QLatin1Char('0')) + codigo;
    return QString(primeiro) + QString(zeros, QLatin1Char('0')) + codigo.mid(1);
}

Forma forma(const QString &etiqueta)
{
    if (etiqueta.left(1).trimmed().toUpper() != QLatin1String("R"))
        return Forma::Prefixo;
    const QString meia = etiqueta.mid(14, 1);
    if (meia.isEmpty() || !QStringLiteral("12AB").contains(meia))
        return Forma::Meia;
    const QString tipo = etiqueta.mid(15, 1);
    if (tipo.isEmpty() || !QStringLiteral("123").contains(tipo))
        return Forma::Tipo;
    return Forma::Valida;
}

std::optional<qint64> registro(const QString &etiqueta)
{
    if (etiqueta.size() < 1 + kDigitosRegistro)
        return std::nullopt;
    qint64 valor = 0;
    for (int i = 1; i <= kDigitosRegistro; ++i) {
        const QChar c = etiqueta.at(i);
        if (!ehDigito(c))
            return std::nullopt;
        valor = valor * 10 + (c.unicode() - '0');
    }
    return valor;
}

std::optional<int> banda(const QString &etiqueta)
{
    if (etiqueta.size() < 15)
        return std::nullopt;
    const QChar c = etiqueta.at(14);
    if (c == QLatin1Char('1') || c == QLatin1Char('A'))
        return 1;
    if (c == QLatin1Char('2') || c == QLatin1Char('B'))
        return 2;
    return std::nullopt;
}

std::optional<int> digito(const QString &caractere)
{
    if (caractere.size() != 1 || !ehDigito(caractere.at(0)))
        return std::nullopt;
    return caractere.at(0).unicode() - '0';
}

std::optional<int> tipo(const QString &etiqueta)
{
    return digito(etiqueta.mid(15, 1));
}

QString meiaNoPadrao(const QString &meia, const QString &padrao)
{
    if (padrao == QLatin1String("N")) {
        if (meia == QLatin1String("A"))
            return QStringLiteral("1");
        if (meia == QLatin1String("B"))
            return QStringLiteral("2");
    } else if (padrao == QLatin1String("A")) {
        if (meia == QLatin1String("1"))
            return QStringLiteral("A");
        if (meia == QLatin1String("2"))
            return QStringLiteral("B");
    }
    return meia;
}

} // namespace EtiquetaCarcaca
