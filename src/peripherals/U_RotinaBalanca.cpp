#include "U_RotinaBalanca.h"

#include "DeviceLog.h"
#include "NumberFormat.h"

#include <cmath>

namespace {

// Characters from a 1-based position, as scale positions have always been counted: a position before
// the first character counts from the first, a run past the end gives what there is.
QString copia(const QString &s, qsizetype posicao, qsizetype quantidade)
{
    if (posicao < 1)
        posicao = 1;
    if (quantidade <= 0 || posicao > s.size())
        return {};
    return s.mid(posicao - 1, quantidade);
}

void removePrimeiro(QString &s, QChar c)
{
    const qsizetype i = s.indexOf(c);
    if (i >= 0)
        s.remove(i, 1);
}

QString semQuebras(const QString &s)
{
    if (!s.contains(QLatin1Char('\r')) && !s.contains(QLatin1Char('\n')))
        return s;
    QString out = s;
    out.remove(QLatin1Char('\r'));
    out.remove(QLatin1Char('\n'));
    return out;
}

bool ehDigito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

constexpr qsizetype kTamanhoPadraoLeitura = 25;
constexpr qsizetype kMaximoStringSerial = 200;

} // namespace

void TBalanca::processarString(const QVariant &stringBalanca)
{
    try {
        processa(stringBalanca.toString());
    } catch (...) {
        // Several strings a second: a bad one is a debug line, and the last weight stays.
        qCDebug(lcScale).noquote() << "scale string not read:" << caughtReason();
        mantemLeituraAnterior();
    }
}

void TBalanca::processarString(const QString &stringBalanca)
{
    try {
        processa(stringBalanca);
    } catch (...) {
        qCDebug(lcScale).noquote() << "scale string not read:" << caughtReason();
        mantemLeituraAnterior();
    }
}

void TBalanca::mantemLeituraAnterior()
{
    FPeso = FPesoAnterior;
    FPesoEstavel = FPesoEstavelAnterior;
}

void TBalanca::processa(const QString &entrada)
{
    FStringProcessada = false;
    QString s = entrada;
    if (!cabeNoBuffer(s)) {
        mantemLeituraAnterior();
        return;
    }
    if (FFormaEnvioPeso == 1 && novaSequencia(s))
        return;
    if (FProtocoloCapturaPeso == 2) {
        if (!formaColchetesValida(s)) {
            mantemLeituraAnterior();
            return;
        }
        FStringProcessada = true;
    }

    try {
        if (FProtocoloCapturaPeso == 2) {
            lePesoColchetes(s);
            return;
        }
        lePesoComEstabilidade(s);
    } catch (...) {
        qCDebug(lcScale).noquote() << "scale weight not read:" << caughtReason();
        mantemLeituraAnterior();
        return;
    }
    FStringProcessada = true;
}

bool TBalanca::cabeNoBuffer(QString &s) const
{
    if (FTamanhoBuffer <= 0)
        return true;
    if (s.size() > FTamanhoBuffer)
        s.truncate(FTamanhoBuffer);
    return s.size() == FTamanhoBuffer;
}

bool TBalanca::novaSequencia(const QString &s)
{
    const double sequencia = LeSequenciaPesagem(s);
    if (sequencia == vSeqPesagemAnterior)
        return false;
    // A new weighing started on the indicator: what was on the scale is over.
    FPesoAnterior = FPeso;
    FPesoEstavel = true;
    FPeso = 0;
    QuantidadeVezesPesoVerificado = 0;
    FStringProcessada = true;
    vSeqPesagemAnterior = sequencia;
    return true;
}

bool TBalanca::formaColchetesValida(const QString &s)
{
    // At most one "[", one "]", one "." and one "U", the "U" only as the first character left.
    QString t = s;
    removePrimeiro(t, QLatin1Char('['));
    removePrimeiro(t, QLatin1Char(']'));
    if (t.contains(QLatin1Char('[')) || t.contains(QLatin1Char(']')))
        return false;
    removePrimeiro(t, QLatin1Char('.'));
    if (t.contains(QLatin1Char('.')))
        return false;
    if (t.indexOf(QLatin1Char('U'), 1) >= 0)
        return false;
    removePrimeiro(t, QLatin1Char('U'));
    return !t.contains(QLatin1Char('U'));
}

void TBalanca::lePesoColchetes(const QString &s)
{
    FPeso = LePesoProtocolo2(s);
    // The bracketed layout takes a weight only once it arrived three times in a row.
    if (FPeso == FPesoAnteriorChecagem)
        ++QuantidadeChecagemPeso;
    else
        QuantidadeChecagemPeso = 0;
    FPesoAnteriorChecagem = FPeso;
    if (QuantidadeChecagemPeso >= 2) {
        FStringProcessada = true;
    } else {
        FPeso = FPesoAnterior;
        FPesoEstavelAnterior = FPesoEstavel;
        FStringProcessada = false;
    }
}

void TBalanca::lePesoComEstabilidade(const QString &s)
{
    FPeso = LePeso(s);
    if (FPeso == FPesoAnterior)
        ++QuantidadeVezesPesoVerificado;
    else
        QuantidadeVezesPesoVerificado = 0;

    if (FFormaEnvioPeso == 1)
        FPesoEstavel = true;
    else if (FUtilizaEstabilizacaoBalanca == 1 && LeCaracterEstabilizacao(s) == FCaracterPesoEstavel)
        FPesoEstavel = true;
    else if (FUtilizaEstabilizacaoBalanca == 0 && QuantidadeVezesPesoVerificado >= FQuantidadeVerificacoesPeso)
        FPesoEstavel = true;
    else
        FPesoEstavel = false;

    // With neither rule configured a weight is never stable.
    if (FQuantidadeVerificacoesPeso == 0 && FUtilizaEstabilizacaoBalanca == 0)
        FPesoEstavel = false;
    if (FUtilizaProtocoloPrt1)
        FPesoEstavel = true;

    FPesoAnterior = FPeso;
    FPesoEstavelAnterior = FPesoEstavel;
}

bool TBalanca::campoNumerico(QString &w)
{
    removePrimeiro(w, QLatin1Char(','));
    removePrimeiro(w, QLatin1Char('.'));
    // Its digits alone must be what is left without blanks and one more ".": one pass, no copies (it
    // runs for every scale string).
    bool ponto = false;
    for (const QChar c : std::as_const(w)) {
        if (ehDigito(c) || c == QLatin1Char(' '))
            continue;
        if (c == QLatin1Char('.') && !ponto) {
            ponto = true;
            continue;
        }
        return false;
    }
    return true;
}

double TBalanca::LePeso(const QString &s)
{
    const QString s2 = semQuebras(s);
    QString w = copia(s2, FPosicaoInicioPeso, FTamanhoPeso);
    if (!campoNumerico(w))
        return FPesoAnterior;
    double valor = 0;
    if (!NumberFormat::textToFloat(w, valor))
        return FPesoAnterior;
    const double fator = FatorCasasDecimais();
    const double peso = valor / fator;
    if (!std::isfinite(fator) || !std::isfinite(peso))
        return FPesoAnterior;
    return peso;
}

QString TBalanca::LeCaracterEstabilizacao(const QString &s) const
{
    return copia(semQuebras(s), FPosicaoCaracterEstabilizacao, 1);
}

double TBalanca::FatorCasasDecimais() const
{
    return std::pow(10.0, double(FCasasDecimaisPeso));
}

double TBalanca::LeSequenciaPesagem(const QString &s)
{
    const QString s2 = semQuebras(s);
    const qsizetype inicio = qMax<qsizetype>(FPosicaoInicioIndicadorPesagem, 1);
    const QString resto = inicio > s2.size() ? QString() : s2.mid(inicio - 1);
    FTamanhoIndicadorPesagem = qint16(resto.indexOf(QLatin1Char(' ')) + 1);
    FPosicaoInicioPeso = qint16(FPosicaoInicioIndicadorPesagem + FTamanhoIndicadorPesagem);

    QString w = copia(s2, FPosicaoInicioIndicadorPesagem, FTamanhoIndicadorPesagem);
    if (!campoNumerico(w))
        return vSeqPesagemAnterior;
    double sequencia = 0;
    if (!NumberFormat::textToFloat(w, sequencia))
        return vSeqPesagemAnterior;
    return sequencia;
}

double TBalanca::LePesoProtocolo2(const QString &s)
{
    QString t = semQuebras(s);
    removePrimeiro(t, QLatin1Char('['));
    removePrimeiro(t, QLatin1Char(']'));
    t.replace(QLatin1Char('.'), NumberFormat::decimalSeparator());

    FPesoEstavel = !t.isEmpty() && (t.at(0) == QLatin1Char('-') || ehDigito(t.at(0)));
    if (!t.isEmpty() && t.at(0) == QLatin1Char('U'))
        t.remove(0, 1);

    double x = 0;
    if (!NumberFormat::textToFloat(t, x))
        return FPesoAnterior;

    if (x == FPesoAnterior)
        ++QuantidadeVezesPesoVerificado;
    else
        QuantidadeVezesPesoVerificado = 0;
    if (FUtilizaEstabilizacaoBalanca == 0 && QuantidadeVezesPesoVerificado < FQuantidadeVerificacoesPeso)
        FPesoEstavel = false;
    if (FQuantidadeVerificacoesPeso == 0 && FUtilizaEstabilizacaoBalanca == 0)
        FPesoEstavel = false;

    // The weight shown until now: the caller stores x only after this returns.
    FPesoAnterior = FPeso;
    return x;
}

QString TBalanca::geraStringLeitura(const QString &str)
{
    try {
        FStringSerial += str;
        const qsizetype tamanho = FTamanhoBuffer != 0 ? qsizetype(FTamanhoBuffer) : kTamanhoPadraoLeitura;
        if (FStringSerial.size() < tamanho)
            return {};

        QString frame;
        qsizetype inicio = -1;
        for (qsizetype i = 0; i < FStringSerial.size(); ++i) {
            if (qint32(FStringSerial.at(i).unicode()) == FCaracterInicioString) {
                inicio = i;
                break;
            }
        }
        if (inicio >= 0) {
            const qsizetype disponivel = FStringSerial.size() - inicio - 1;
            const qsizetype quantidade = qMax<qsizetype>(tamanho, 0);
            if (disponivel < tamanho) {
                FStringSerial.remove(0, inicio);
            } else {
                frame = FStringSerial.mid(inicio + 1, quantidade);
                FStringSerial.remove(0, inicio + 1 + quantidade);
            }
        }
        if (FStringSerial.size() > kMaximoStringSerial)
            FStringSerial.remove(0, FStringSerial.size() - kMaximoStringSerial);
        return frame;
    } catch (...) {
        qCDebug(lcScale).noquote() << "scale buffer dropped:" << caughtReason();
        FStringSerial.clear();
        return {};
    }
}
