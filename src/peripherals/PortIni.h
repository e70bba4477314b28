#pragma once

#include <QByteArray>
#include <QHash>
#include <QSerialPort>
#include <QString>
#include <optional>

// The port settings file (PORT.INI) as text: one section per serial component, named after it, with the
// keys Port, BaudRate (CustomBaudRate when "Custom"), StopBits, DataBits, Parity and FlowControl. What a
// section holds, read without touching any port; a value that is missing or not one of the known ones
// is absent.
struct ConfiguracaoPortaIni
{
    std::optional<QString> porta;
    std::optional<qint32> velocidade;
    std::optional<QSerialPort::StopBits> bitsParada;
    std::optional<QSerialPort::DataBits> bitsDados;
    std::optional<QSerialPort::Parity> paridade;
    std::optional<QSerialPort::FlowControl> fluxo;
};

// A port settings file holds a few short sections; anything longer is not one and is read only this far.
constexpr qint64 kTamanhoMaximoArquivoPortas = 64 * 1024;

// The keys of one section of an INI text: "[section]" lines and "key=value" lines, blanks around both
// trimmed, values optionally in double quotes; lines of other sections and lines without "=" skipped.
QHash<QString, QString> SecaoIni(const QByteArray &conteudo, const QString &secao);
ConfiguracaoPortaIni LeConfiguracaoPortaIni(const QByteArray &conteudo, const QString &secao);
