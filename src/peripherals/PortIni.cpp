#include "PortIni.h"

QHash<QString, QString> SecaoIni(const QByteArray &conteudo, const QString &secao)
{
    QHash<QString, QString> valores;
    bool dentro = false;
    for (const QByteArray &bruta : conteudo.left(kTamanhoMaximoArquivoPortas).split('\n')) {
        const QString linha = QString::fromUtf8(bruta).trimmed();
        if (linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'))) {
            dentro = linha.mid(1, linha.size() - 2).trimmed() == secao;
            continue;
        }
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (!dentro || igual <= 0)
            continue;
        QString valor = linha.mid(igual + 1).trimmed();
        if (valor.size() >= 2 && valor.startsWith(QLatin1Char('"')) && valor.endsWith(QLatin1Char('"')))
            valor = valor.mid(1, valor.size() - 2);
        valores.insert(linha.left(igual).trimmed(), valor);
    }
    return valores;
}

namespace {

std::optional<qint32> velocidade(const QHash<QString, QString> &v)
{
    const QString texto = v.value(QStringLiteral("BaudRate"));
    bool ok = false;
    const int numero = texto == QLatin1String("Custom") ? v.value(QStringLiteral("CustomBaudRate")).toInt(&ok) : texto.toInt(&ok);
    if (ok && numero > 0)
        return numero;
    return std::nullopt;
}

template<typename T>
std::optional<T> pelaTabela(const QString &texto, const QHash<QString, T> &tabela)
{
    const auto it = tabela.constFind(texto);
    if (it == tabela.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace

ConfiguracaoPortaIni LeConfiguracaoPortaIni(const QByteArray &conteudo, const QString &secao)
{
    static const QHash<QString, QSerialPort::StopBits> paradas = {
        {QStringLiteral("1"), QSerialPort::OneStop}, {QStringLiteral("1.5"), QSerialPort::OneAndHalfStop}, {QStringLiteral("2"), QSerialPort::TwoStop}};
    static const QHash<QString, QSerialPort::DataBits> dados = {{QStringLiteral("5"), QSerialPort::Data5}, {QStringLiteral("6"), QSerialPort::Data6},
                                                                {QStringLiteral("7"), QSerialPort::Data7}, {QStringLiteral("8"), QSerialPort::Data8}};
    static const QHash<QString, QSerialPort::Parity> paridades = {
        {QStringLiteral("None"), QSerialPort::NoParity},   {QStringLiteral("Odd"), QSerialPort::OddParity},
        {QStringLiteral("Even"), QSerialPort::EvenParity}, {QStringLiteral("Mark"), QSerialPort::MarkParity},
        {QStringLiteral("Space"), QSerialPort::SpaceParity},
    };
    static const QHash<QString, QSerialPort::FlowControl> fluxos = {{QStringLiteral("None"), QSerialPort::NoFlowControl},
                                                                    {QStringLiteral("Hardware"), QSerialPort::HardwareControl},
                                                                    {QStringLiteral("Software"), QSerialPort::SoftwareControl}};
    const QHash<QString, QString> v = SecaoIni(conteudo, secao);
    ConfiguracaoPortaIni c;
    if (v.contains(QStringLiteral("Port")))
        c.porta = v.value(QStringLiteral("Port"));
    c.velocidade = velocidade(v);
    c.bitsParada = pelaTabela(v.value(QStringLiteral("StopBits")), paradas);
    c.bitsDados = pelaTabela(v.value(QStringLiteral("DataBits")), dados);
    c.paridade = pelaTabela(v.value(QStringLiteral("Parity")), paridades);
    c.fluxo = pelaTabela(v.value(QStringLiteral("FlowControl")), fluxos);
    return c;
}
