// The station's devices: the scale (serial or TCP), the label reader, the sounds and the printer port.
#include "U_QuarteioDetalhe.h"

#include "ExceptionHook.h"
#include "FormatFloat.h"
#include "MediaPlayer.h"
#include "ModalRunner.h"
#include "NumEdit.h"
#include "NumberFormat.h"
#include "PacketFramer.h"
#include "Panel.h"
#include "Rotinas.h"
#include "U_QuarteioImpressora.h"
#include "U_RotinaBalanca.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QSerialPort>
#include <QTcpSocket>
#include <QThread>
#include <QToolButton>

using ExceptionHook::guarded;
using namespace U_QuarteioDetalhe;

void TF_QuarteioDetalhe::criaDispositivos()
{
    ComPortBalanca = new QSerialPort(this);
    ComPortBalanca->setObjectName(QStringLiteral("ComPortBalanca"));
    ComPortBalanca->setBaudRate(2400);
    DefinePortaComponente(ComPortBalanca, QStringLiteral("COM1"));
    ComDataPacketBalanca = new PacketFramer(this);
    ComDataPacketBalanca->setObjectName(QStringLiteral("ComDataPacketBalanca"));
    ComDataPacketBalanca->setIncludeStrings(true);
    ComDataPacketBalanca->setComPort(ComPortBalanca);
    framerBalancaTcp = new PacketFramer(this);
    framerBalancaTcp->setIncludeStrings(true);
    ssClientBalanca = new QTcpSocket(this);
    ssClientBalanca->setObjectName(QStringLiteral("ssClientBalanca"));
    ComPortLeitor = new QSerialPort(this);
    ComPortLeitor->setObjectName(QStringLiteral("ComPortLeitor"));
    ComPortLeitor->setBaudRate(9600);
    DefinePortaComponente(ComPortLeitor, QStringLiteral("COM2"));
    ComDataPacketLeitor = new PacketFramer(this);
    ComDataPacketLeitor->setObjectName(QStringLiteral("ComDataPacketLeitor"));
    ComDataPacketLeitor->setIncludeStrings(false);
    ComDataPacketLeitor->setComPort(ComPortLeitor);

    connect(ComDataPacketBalanca, &PacketFramer::packet, this, guarded([this](const QString &s) { ComDataPacketBalancaPacket(s); }));
    connect(ComDataPacketLeitor, &PacketFramer::packet, this, guarded([this](const QString &s) { ComDataPacketLeitorPacket(s); }));
    connect(ssClientBalanca, &QTcpSocket::readyRead, this, guarded([this] { ssClientBalancaRead(); }));
    // Socket errors stay silent: the connection check reports a scale that never connected.
    connect(ssClientBalanca, &QAbstractSocket::errorOccurred, this, [](QAbstractSocket::SocketError) {});
}

void TF_QuarteioDetalhe::FechaDispositivos()
{
    if (parametroPeriferico.TerminalSemPortaSerial == 0)
        FechaPorta(ComPortBalanca);
    if (parametroPeriferico.balancaComunicacao == QLatin1String("I"))
        FechaPorta(ssClientBalanca);
    if (parametroPeriferico.TipoLeitor == QLatin1String("S"))
        FechaPorta(ComPortLeitor);
}

void TF_QuarteioDetalhe::AjustaSeparadores()
{
    // Weights read and show with "." whatever the machine's regional settings: the module's own number
    // routines and the formatting of the screens (the default locale) both follow.
    NumberFormat::setSeparators(QLatin1Char('.'), QLatin1Char(','));
    if (QLocale().decimalPoint() != QLatin1String(".") || QLocale().groupSeparator() != QLatin1String(","))
        QLocale::setDefault(QLocale::c());
}

void TF_QuarteioDetalhe::ConfiguraBalanca()
{
    const TParametrizacaoPeriferico &p = parametroPeriferico;
    objBalanca->setPosicaoCaracterEstabilizacao(qint16(p.PosicoesInicioEstab));
    objBalanca->setCaracterPesoEstavel(p.CaracterEstab);
    objBalanca->setPosicaoInicioPeso(qint16(p.PosicoesInicioPeso));
    objBalanca->setTamanhoPeso(qint16(p.TamanhoString));
    objBalanca->setCasasDecimaisPeso(qint16(p.NumeroDecimais));
    objBalanca->setUtilizaEstabilizacaoBalanca(qint16(p.UtilizaEstabilizacaoBalanca));
    objBalanca->setQuantidadeVerificacoesPeso(qint16(p.QuantidadeVerificacaoPeso));
    ComDataPacketBalanca->setStartString(p.CaracterInicio == 0 ? QString() : QString(QChar(p.CaracterInicio)));
    ComDataPacketBalanca->setStopString(p.CaracterFim == 0 ? QString() : QString(QChar(p.CaracterFim)));
    framerBalancaTcp->setStartString(ComDataPacketBalanca->startString());
    framerBalancaTcp->setStopString(ComDataPacketBalanca->stopString());
}

void TF_QuarteioDetalhe::AbreBalanca()
{
    if (parametroPeriferico.balancaComunicacao == QLatin1String("S")) {
        AbrePortaBalanca(ComPortBalanca, parametroPeriferico);
        DetectaPortaSerialBalanca(parametroPeriferico, ComPortBalanca);
    } else if (parametroPeriferico.balancaComunicacao == QLatin1String("I")) {
        AbrePortaBalanca(ssClientBalanca, parametroPeriferico);
        VerificaConexaoBalancaIP(ssClientBalanca);
    }
}

void TF_QuarteioDetalhe::AbreLeitor()
{
    if (parametroPeriferico.TipoLeitor == QLatin1String("S")) {
        if (AbrePortaLeitor(ComPortLeitor, ComDataPacketLeitor, parametroPeriferico))
            ComPortLeitor->clear(); // after opening: nothing read before counts
    }
}

void TF_QuarteioDetalhe::ComDataPacketBalancaPacket(const QString &Str)
{
    if (parametroPeriferico.TerminalSemPortaSerial == 0)
        ProcessaLeituraBalanca(Str);
}

void TF_QuarteioDetalhe::ssClientBalancaRead()
{
    const QByteArray dados = ssClientBalanca->readAll();
    // TCP keeps no frame boundaries: with start and end characters set, the frames are put back together
    // as on the serial line, so half a frame is never read as a weight. Without them each arrival is one string.
    if (framerBalancaTcp->startString().isEmpty() || framerBalancaTcp->stopString().isEmpty()) {
        ProcessaLeituraBalanca(QString::fromLatin1(dados));
        return;
    }
    for (const QByteArray &quadro : framerBalancaTcp->frame(dados))
        ProcessaLeituraBalanca(QString::fromLatin1(quadro));
}

void TF_QuarteioDetalhe::ProcessaLeituraBalanca(const QString &texto)
{
    AjustaSeparadores();
    LeituraGenerica(texto);
}

void TF_QuarteioDetalhe::LeituraGenerica(const QString &vString)
{
    if (!Pesando)
        return;
    try {
        if (parametroPeriferico.TempoEspera > 0)
            QThread::msleep(ulong(parametroPeriferico.TempoEspera));
        objBalanca->processarString(vString);
        const double G = objBalanca->Peso();
        double tara = 0;
        double N = G;
        try {
            tara = taraAtual();
            N = G - tara;
        } catch (...) {
            N = G;
        }
        peso_liquido = N;
        const QString bruto = FormatFloat(QStringLiteral("###0.000"), G);
        const QString txtT = QStringLiteral("-") + FormatFloat(QStringLiteral("0.000"), tara);
        const QString liquido = FormatFloat(QStringLiteral("###0.000"), N);
        mostraPesos(bruto, txtT, liquido);
        QCoreApplication::processEvents();

        if (objBalanca->PesoEstavel()) {
            if (!Nova_Pesagem && (G == 0 || G <= PesoMinimoNovaPesagem)) {
                Nova_Pesagem = true;
                btnConfirma->setEnabled(false);
                LedConfirma->setLigado(false);
            }
            if (G > 0) {
                if (Nova_Pesagem && G >= PesoMinimoNovaPesagem) {
                    confirmacao(true);
                    if (chkPesagemAuto->isChecked())
                        btnConfirma->click();
                } else {
                    confirmacao(false);
                }
            } else {
                mostraPesos(bruto, txtT, liquido);
            }
        } else {
            if (!Nova_Pesagem && G <= PesoMinimoNovaPesagem)
                Nova_Pesagem = true;
            confirmacao(false);
        }
    } catch (const ExceptionHook::Abort &) {
        throw;
    } catch (const std::exception &e) {
        ModalRunner::error(this, QStringLiteral("Erro"),
                           QStringLiteral("Erro na Rotina de Pesagem Genérica. Erro:") + QString::fromUtf8(e.what()));
    }
}

namespace {

// A reader's packet without the blanks and control characters (a stray NUL, STX or ETX) around the code.
QString semBrancosNasPontas(const QString &texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio).unicode() <= ' ')
        ++inicio;
    while (fim > inicio && texto.at(fim - 1).unicode() <= ' ')
        --fim;
    return texto.mid(inicio, fim - inicio);
}

} // namespace

void TF_QuarteioDetalhe::ComDataPacketLeitorPacket(const QString &Str)
{
    CodBarra = semBrancosNasPontas(Str);
    if (CodBarra.isEmpty())
        return;
    const bool serial = parametroPeriferico.TipoLeitor == QLatin1String("S");
    // The reader stays quiet while its code is handled; whatever arrives meanwhile is dropped. However the
    // handling ends (a refusal, a conversion or database error), it listens again afterwards.
    if (serial)
        ComDataPacketLeitor->setComPort(nullptr);
    const auto liberaLeitor = qScopeGuard([this, serial] {
        if (!serial)
            return;
        ComPortLeitor->clear();
        ComDataPacketLeitor->clear();
        ComDataPacketLeitor->setComPort(ComPortLeitor);
    });

    if (CodBarra.startsWith(QLatin1Char('P')) && CodBarra.mid(1, 1) != QLatin1String("A")) {
        bool ok = false;
        const qint64 codigo = CodBarra.mid(2, 10).toLongLong(&ok);
        if (!ok)
            throw std::runtime_error(("'" + CodBarra.mid(2, 10) + "' is not a valid integer value").toStdString());
        edtProduto->setText(QString::number(codigo));
    } else {
        edtManualID->setText(CodBarra);
        edtManualIDExit();
    }
    focusNextChild();
    lblMensagem->setCaption(QString());
}

void TF_QuarteioDetalhe::SomOK()
{
    try {
        if (PlayerOK->Enabled())
            PlayerOK->Play();
        else
            SystemBeep();
    } catch (...) {
    }
}

void TF_QuarteioDetalhe::btnImpressoraClick()
{
    if (btnImpressora->isEnabled())
        ModalRunner::exec(F_QuarteioImpressora);
}
