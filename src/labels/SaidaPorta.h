#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>

class QTcpSocket;

// Where a printer port name leads on this machine, and the writing to it. A name of the station's
// device map (COMn, LPTn or any entry of its [devices] section) is that device, or a raw TCP printer
// when the entry reads tcp://HOST:PORT; any other name must be a device node or a file in one of the
// folders the station settings allow. Typed names never follow a link and never create a file elsewhere.
struct DestinoPorta
{
    enum Tipo { Recusado, Mapeado, Dispositivo, Arquivo, Tcp };
    Tipo tipo = Recusado;
    QString caminho;
    QString host;
    quint16 porta = 0;
};

// The station's printing settings, from the [printing] section of its settings file:
//   ansi_codepage = windows-1252       code page of print files and port output
//   file_folders = /srv/labels:/tmp/x  folders where a typed port may name a file
//   wait_ms = 5000                     longest wait for a device or TCP printer to take the bytes
struct ConfiguracaoImpressao
{
    QString paginaCodigoAnsi = QStringLiteral("windows-1252");
    QStringList pastasArquivo;
    int esperaMs = 5000;

    static ConfiguracaoImpressao carrega();
};

DestinoPorta ResolvePorta(const QString &porta, const ConfiguracaoImpressao &configuracao);

// One opened port: open, write, close, each reporting whether it worked (the route turns that into
// its message); closing is attempted by the destructor when the caller did not.
class SaidaPorta
{
public:
    explicit SaidaPorta(int esperaMs);
    ~SaidaPorta();
    SaidaPorta(const SaidaPorta &) = delete;
    SaidaPorta &operator=(const SaidaPorta &) = delete;

    bool abre(const DestinoPorta &destino);
    bool escreve(const QByteArray &dados);
    bool fecha();
    QString erro() const { return m_erro; }

private:
    bool abreArquivo(const DestinoPorta &destino);
    bool abreTcp(const DestinoPorta &destino);
    bool escreveDescritor(const QByteArray &dados);

    int m_esperaMs;
    int m_fd = -1;
    std::unique_ptr<QTcpSocket> m_tcp;
    QString m_erro;
};
