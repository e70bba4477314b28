#pragma once

#include "FilaPorta.h"
#include "SaidaPorta.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

// Label output: the print file of a label, and the routes that take label text to a printer: a port
// (device, file or raw TCP printer, through the station's device map), the spooler as a raw job
// ("GENERIC"), the spooler's text printing on the current printer ("TSPRN", and "PRN" for print
// files), and a spool job made from the print file. A route is called from a label worker's thread (or
// a dialog's) and runs on its port's own thread (FilaPorta.h), after the jobs handed to that port
// before it; the caller waits for it. Routes report their outcome and messages, and the worker shows
// the messages on the GUI thread. The routes of the print scheduler share one port: the current
// printer that a raw job picks is the one the next text or spool job uses.

// A failure of EnviaTextoImpressora; what() and texto() are the operator's message.
class ErroImpressao : public std::runtime_error
{
public:
    explicit ErroImpressao(const QString &texto, const QString &detalhe = {})
        : std::runtime_error(texto.toStdString()), m_texto(texto), m_detalhe(detalhe)
    {
    }
    QString texto() const { return m_texto; }
    QString detalhe() const { return m_detalhe; }

private:
    QString m_texto;
    QString m_detalhe;
};

// One message of a route, shown with the standard message dialog.
struct MensagemImpressao
{
    QString texto;
    int tamanhoFonte = 20;
    bool disparaSomErro = true;

    bool operator==(const MensagemImpressao &) const = default;
};

struct RetornoEnvioPorta
{
    bool falhou = false; // the worker's disparaSomErro
    QList<MensagemImpressao> mensagens;
};

struct RetornoEnvioSpooler
{
    quint32 codigo = 0; // 0: queued
    QList<MensagemImpressao> mensagens;
};

class RotaImpressora;

// Where printer bytes go for a port: the port itself (ResolvePorta), or, for the text device, the
// spooler's text printing of the current printer, which prints what it was given when it is closed.
// The port is held from abre to fecha (or the end of the object): its opening, writing and closing
// run on the port's own thread (FilaPorta.h), after the jobs handed to the port before, and no other
// job of the port runs between them.
class SaidaImpressora
{
public:
    SaidaImpressora(const QString &porta, bool dispositivoTexto, const ConfiguracaoImpressao &configuracao);
    ~SaidaImpressora();
    SaidaImpressora(const SaidaImpressora &) = delete;
    SaidaImpressora &operator=(const SaidaImpressora &) = delete;

    bool abre();
    bool escreve(const QByteArray &dados);
    bool fecha();
    // The system's reason of the last failure, for the log.
    QString erro() const;

private:
    bool naPorta(const std::function<bool(RotaImpressora &)> &passo);

    QString m_porta;
    bool m_texto;
    ConfiguracaoImpressao m_configuracao;
    TurnoPorta m_turno;
    // Made, used and freed on the port's thread: a socket belongs to the thread that made it.
    std::unique_ptr<RotaImpressora> m_rota;
    QString m_erro;
};

// The operator's texts of a port that did not take the bytes, or did not close.
QString MensagemFalhaEnviar();
QString MensagemFalhaFechar();

// The folder of print files: the module temporary folder's KELDA subfolder, created when missing.
QString PastaArquivoImpressao();

// A free print file name for a box number: "etiqueta_" + number, or with the time suffix
// DDMMYY_HH_NN_SS while the name is taken (eleven tries at most, then ExceptionHook::Abort). A box
// number that is not a plain file name (separators, "..", control characters) raises ErroImpressao.
QString NomeArquivoImpressao(const QString &numeroCaixa);

// Text in the station's ANSI code page, and back.
QByteArray CodificaAnsi(const QString &texto);
QString DecodificaAnsi(const QByteArray &bytes);

// Writes the lines of a label to a print file in the ANSI code page, each ended by CR LF.
bool GravaArquivoImpressao(const QString &arquivo, const QStringList &linhas);

// Sends one label text (UTF-8, followed by CR LF) to a port; nothing for a blank text. Raises
// ErroImpressao with the operator's message when the port cannot take it.
void EnviaTextoImpressora(const QString &texto, const QString &porta);

// A raw spooler job of the bytes on the first queue whose name holds the fragment in any case, which
// becomes the current printer; with no such queue, on the current printer. False when nothing was
// queued.
bool ImprimeRawSpooler(const QString &fragmento, const QByteArray &dados);

// Sends a print file to a port as one line (its lines joined) in the ANSI code page.
RetornoEnvioPorta EnviaArquivoPorta(const QString &arquivo, const QString &porta);

// Queues a print file, its bytes as they are, as a job of the printer (empty: the current printer).
RetornoEnvioSpooler EnviaArquivoSpooler(const QString &arquivo, const QString &impressora);

// A label's print file to its printer: as a spool job of the current printer when the request uses the
// spooler, else to the port; the file is deleted afterwards, sent or not. falhou: not sent (the label
// is then cancelled by the worker).
RetornoEnvioPorta EnviaArquivoImpressao(const QString &arquivo, const QString &porta, bool usaSpoolImpressora);

// Shows a route's messages in order with the standard message dialog (GUI thread only).
void MostraMensagensImpressao(const QList<MensagemImpressao> &mensagens);
