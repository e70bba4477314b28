// The reversal dialog of the station: which record (the last weighing or a given label), its details, and
// the reversal itself with the rights, the time limit and the refusals of records of other processes.
#include "U_QuarteioDetalheEstorno.h"

#include "AvisosDispositivo.h"
#include "Database.h"
#include "ExceptionHook.h"
#include "FormatFloat.h"
#include "ModalRunner.h"
#include "Panel.h"
#include "Query.h"
#include "ReaderDevice.h"
#include "RotinasBD.h"
#include "ToolbarStrip.h"
#include "U_ImpressaoEtiquetasMensagem.h"
#include "SessaoPesagem.h"
#include "ServicoParametros.h"
#include "U_QuarteioDetalheEtiqueta.h"
#include "U_QuarteioDetalheSql.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSerialPort>
#include <QToolButton>

using ExceptionHook::guarded;

namespace {

// A function and not a constant: a namespace-level QString would be built before main() could
// install a translator, and the title would stay untranslated.
QString atencao()
{
    return QCoreApplication::translate("U_QuarteioDetalheEstorno", "Atenção");
}
// The widest box number the plant stores.
constexpr int kTamanhoNumeroCaixa = 40;

// One read-only value cell of the details. The object name makes it findable with findChild, and
// the minimum width keeps an empty cell from collapsing before a record is shown.
QLabel *valor(QWidget *pai, const char *nome)
{
    auto *l = new QLabel(pai);
    l->setObjectName(QLatin1String(nome));
    l->setMinimumWidth(160);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
}

// The parent passed in also decides the grouping, since Qt makes sibling radio buttons exclusive
// among themselves. The two input forms live in grpFormaEntrada and the two record choices in the
// widget of montaEscolha, so checking one pair never unchecks the other.
QRadioButton *radio(QWidget *pai, const char *nome, const QString &texto)
{
    auto *r = new QRadioButton(texto, pai);
    r->setObjectName(QLatin1String(nome));
    return r;
}

// A product code as the labels print it: five digits, or as stored when it is not a number.
QString codigoProduto(const Field &f)
{
    // "123" gives "00123", while "A12" or an empty field fails the conversion and comes back as
    // stored. The trim serves only the conversion; the fallback returns the untrimmed text.
    bool numero = false;
    const double codigo = f.asString().trimmed().toDouble(&numero);
    return numero ? FormatFloat(QStringLiteral("00000"), codigo) : f.asString();
}

} // namespace

// Builds the screen first, then the queries and the reader, and connects last, because ligaEventos
// needs both the widgets and dispositivoLeitor to exist. The session is a QObject, which cannot be
// copied: it is held by reference and must outlive the dialog.
TF_QuarteioDetalheEstorno::TF_QuarteioDetalheEstorno(SessaoPesagem &sessao, ServicoParametros &servico,
                                                     const TParametrizacaoPeriferico &periferico, QWidget *parent)
    : TFilter5(parent)
    , m_sessao(sessao)
    , m_servico(servico)
    , m_periferico(periferico)
{
    setObjectName(QStringLiteral("F_QuarteioDetalheEstorno"));
    setWindowTitle(QCoreApplication::translate("U_QuarteioDetalheEstorno", "Estorno Pesagem"));
    montaTela();
    Q_Etiqueta = std::make_unique<Query>(QStringLiteral("Data_Base"));
    Q_Etiqueta->sql() = SqlEstacao::etiquetaEstorno();
    // Gets no statement here: estorna() picks one of two each time, depending on whether
    // idQuarteio is known. The other two queries keep one statement and only have their parameters
    // set anew.
    m_ultimoPeso = std::make_unique<Query>(QStringLiteral("Data_Base"));
    m_verificaEtiqueta = std::make_unique<Query>(QStringLiteral("Data_Base"));
    m_verificaEtiqueta->sql() = SqlEstacao::verificaEtiqueta();
    mensagem = new TF_ImpressaoEtiquetasMensagem(this);
    dispositivoLeitor = new ReaderDevice(this);
    ComPortLeitor = dispositivoLeitor->porta();
    ComDataPacketLeitor = dispositivoLeitor->pacote();
    ligaEventos();
}

// The device is a child object, so it is deleted only by the QObject base, after the query members
// are gone. Closing it here stops the reader while the handlers it calls can still use them.
TF_QuarteioDetalheEstorno::~TF_QuarteioDetalheEstorno()
{
    dispositivoLeitor->fecha();
}

void TF_QuarteioDetalheEstorno::montaTela()
{
    SpeedButton2->setText(QCoreApplication::translate("U_QuarteioDetalheEstorno", "<F5> &OK"));
    SpeedButton1->setText(QCoreApplication::translate("U_QuarteioDetalheEstorno", "<F4> &Cancel"));
    btnConfigurar = addSpeedButton(ToolBar1, QStringLiteral("btnConfigurar"), QCoreApplication::translate("U_QuarteioDetalheEstorno", "<F8> Con&figurar"), QString(),
                                   QStyle::SP_FileDialogDetailedView, 90);
    grpFormaEntrada = new QGroupBox(QCoreApplication::translate("U_QuarteioDetalheEstorno", "Forma de Entrada"), clientArea());
    grpFormaEntrada->setObjectName(QStringLiteral("grpFormaEntrada"));
    auto *forma = new QHBoxLayout(grpFormaEntrada);
    rdbEntradaLeitor = radio(grpFormaEntrada, "rdbEntradaLeitor", QCoreApplication::translate("U_QuarteioDetalheEstorno", "Leitor"));
    rdbEntradaManual = radio(grpFormaEntrada, "rdbEntradaManual", QCoreApplication::translate("U_QuarteioDetalheEstorno", "Manual"));
    forma->addWidget(rdbEntradaLeitor);
    forma->addWidget(rdbEntradaManual);
    // The input form being chosen shows in red.
    for (QRadioButton *r : {rdbEntradaLeitor, rdbEntradaManual})
        r->setStyleSheet(QStringLiteral("QRadioButton { color: black; } QRadioButton:focus { color: red; }"));
    clientLayout()->addWidget(grpFormaEntrada);
    // montaEscolha only returns its widget and leaves the placing to this call, while
    // montaDetalhes adds its own group to the layout. The order of these calls is the order on the
    // screen.
    clientLayout()->addWidget(montaEscolha());
    montaDetalhes();
    // Confirming is possible only while a record is shown: mostraLote turns the button on,
    // limpaDetalhes and naoEncontrada turn it off.
    SpeedButton2->setEnabled(false);
    resize(640, 420);
}

QWidget *TF_QuarteioDetalheEstorno::montaEscolha()
{
    auto *escolha = new QWidget(clientArea());
    auto *grade = new QGridLayout(escolha);
    rdbUltimaPesagem = radio(escolha, "rdbUltimaPesagem", QCoreApplication::translate("U_QuarteioDetalheEstorno", "<F2> Última Pesagem"));
    rdbEtiqueta = radio(escolha, "rdbEtiqueta", QCoreApplication::translate("U_QuarteioDetalheEstorno", "<F3> Etiqueta"));
    edtEtiqueta = new QLineEdit(escolha);
    edtEtiqueta->setObjectName(QStringLiteral("edtEtiqueta"));
    // QLineEdit applies this limit to setText as well as to typing, so a code put in by the reader
    // is also cut to its first 40 characters.
    edtEtiqueta->setMaxLength(kTamanhoNumeroCaixa);
    btnPesquisar = new QToolButton(escolha);
    btnPesquisar->setObjectName(QStringLiteral("btnPesquisar"));
    btnPesquisar->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    grade->addWidget(rdbUltimaPesagem, 0, 0);
    grade->addWidget(rdbEtiqueta, 1, 0);
    grade->addWidget(edtEtiqueta, 1, 1);
    grade->addWidget(btnPesquisar, 1, 2);
    return escolha;
}

void TF_QuarteioDetalheEstorno::montaDetalhes()
{
    grpDetalhes = new QGroupBox(QCoreApplication::translate("U_QuarteioDetalheEstorno", "Detalhes da Etiqueta"), clientArea());
    grpDetalhes->setObjectName(QStringLiteral("grpDetalhes"));
    auto *grade = new QGridLayout(grpDetalhes);
    // Each entry pairs the address of a label member with its object name and caption. The loop
    // below creates the label and stores it through that address, so a new detail needs a line
    // here, a member, and its handling in limpaDetalhes and mostraLote.
    const QList<QPair<QLabel **, QPair<const char *, QString>>> campos = {
        {&lblProduto, {"lblProduto", QCoreApplication::translate("U_QuarteioDetalheEstorno", "Produto")}},
        {&lblDataProducao, {"lblDataProducao", QCoreApplication::translate("U_QuarteioDetalheEstorno", "Data de Produção")}},
        {&lblQuantidade, {"lblQuantidade", QCoreApplication::translate("U_QuarteioDetalheEstorno", "Quantidade")}},
        {&lblSerie, {"lblSerie", QCoreApplication::translate("U_QuarteioDetalheEstorno", "Número de Série")}},
        {&lblPesoBruto, {"lblPesoBruto", QCoreApplication::translate("U_QuarteioDetalheEstorno", "Peso Bruto")}},
        {&lblTara, {"lblTara", QCoreApplication::translate("U_QuarteioDetalheEstorno", "Tara")}},
        {&lblPesoLiquido, {"lblPesoLiquido", QCoreApplication::translate("U_QuarteioDetalheEstorno", "Peso Líquido")}},
        {&lblLote, {"lblLote", QCoreApplication::translate("U_QuarteioDetalheEstorno", "Lote")}},
        {&lblUsuario, {"lblUsuario", QCoreApplication::translate("U_QuarteioDetalheEstorno", "Usuário")}},
    };
    int linha = 0;
    for (const auto &[campo, rotulo] : campos) {
        grade->addWidget(new QLabel(rotulo.second, grpDetalhes), linha, 0);
        *campo = valor(grpDetalhes, rotulo.first);
        // linha goes up only here, after the caption has used it, so that caption and value share
        // a row: 0 for the product, 8 for the user.
        grade->addWidget(*campo, linha++, 1);
    }
    // The stretch of 1 gives this group the spare room when the dialog grows; the widgets added
    // before it have none.
    clientLayout()->addWidget(grpDetalhes, 1);
}

void TF_QuarteioDetalheEstorno::ligaEventos()
{
    // clicked comes from the user or from click(), not from setChecked(). Code that checks one of
    // these buttons itself must therefore also call the matching handler, as FormShow and the
    // input form handlers do.
    connect(rdbEntradaLeitor, &QRadioButton::clicked, this, guarded([this] { rdbEntradaLeitorClick(); }));
    connect(rdbEntradaManual, &QRadioButton::clicked, this, guarded([this] { rdbEntradaManualClick(); }));
    connect(rdbUltimaPesagem, &QRadioButton::clicked, this, guarded([this] { rdbUltimaPesagemClick(); }));
    connect(rdbEtiqueta, &QRadioButton::clicked, this, guarded([this] { rdbEtiquetaClick(); }));
    // A QToolButton takes no focus on a mouse click by default, so pressing it does not make
    // edtEtiqueta lose focus; the lookup has to be started here.
    connect(btnPesquisar, &QToolButton::clicked, this, guarded([this] { edtEtiquetaExit(); }));
    connect(dispositivoLeitor, &ReaderDevice::codigo, this, guarded([this](const QString &s) { ComDataPacketLeitorPacket(s); }));
    setExitHandler(edtEtiqueta, [this] { edtEtiquetaExit(); });
}

// Showing and closing -----------------------------------------------------------------------------

void TF_QuarteioDetalheEstorno::FormShow()
{
    // Type "L" disables the reader form and starts in manual; any other type starts in the reader
    // form. Only "S" opens the serial reader, so the two tests on this value are independent.
    const QString tipoLeitor = m_periferico.TipoLeitor;
    rdbEntradaLeitor->setEnabled(tipoLeitor != QLatin1String("L"));
    QRadioButton *forma = rdbEntradaLeitor->isEnabled() ? rdbEntradaLeitor : rdbEntradaManual;
    forma->setChecked(true);
    forma->setFocus();
    // setChecked above emits no clicked signal, so the handler is called directly. Either one ends
    // by loading the last weighing, which is what the dialog first shows.
    if (forma == rdbEntradaLeitor)
        rdbEntradaLeitorClick();
    else
        rdbEntradaManualClick();
    if (tipoLeitor == QLatin1String("S")) {
        // The settings are applied at each showing, before opening, so a change made to the
        // peripherals in between takes effect. Whatever abre() reports goes to the operator as a
        // notice and does not stop the dialog.
        dispositivoLeitor->configura(m_periferico);
        MostraAvisoDispositivo(this, dispositivoLeitor->abre());
    }
    CodBarra.clear();
}

// Accepting and rejecting both pass through here. A serial port serves one opener at a time, so it
// is released before the dialog ends and another ReaderDevice, such as the station's own, can open
// it.
void TF_QuarteioDetalheEstorno::done(int r)
{
    dispositivoLeitor->fecha();
    TFilter5::done(r);
}

// Shortcuts go through click(), so a key runs the same handler as the mouse, including the change
// of the checked radio button. Keys not listed are left to TFilter5.
bool TF_QuarteioDetalheEstorno::previewKeyPress(QKeyEvent *event)
{
    QAbstractButton *alvo = nullptr;
    switch (event->key()) {
    case Qt::Key_F2: alvo = rdbUltimaPesagem; break;
    case Qt::Key_F3: alvo = rdbEtiqueta; break;
    case Qt::Key_F5: alvo = SpeedButton2; break;
    case Qt::Key_F4: alvo = SpeedButton1; break;
    case Qt::Key_F8: alvo = btnConfigurar; break;
    default: return TFilter5::previewKeyPress(event);
    }
    // A disabled control does nothing, as a click on it would.
    if (alvo->isEnabled())
        alvo->click();
    // Also reached when the target is disabled: the key is taken and does not go on to TFilter5.
    // F3 in the reader form is such a case, as escolhaHabilitada(false) has switched rdbEtiqueta
    // off.
    return true;
}

// The choice of the record ------------------------------------------------------------------------

void TF_QuarteioDetalheEstorno::escolhaHabilitada(bool habilitada)
{
    rdbUltimaPesagem->setEnabled(habilitada);
    rdbEtiqueta->setEnabled(habilitada);
}

// Empties what is shown and blocks the confirmation, but leaves idQuarteio alone. A caller that
// drops the record must also zero it, or a later reversal could start from the old id.
void TF_QuarteioDetalheEstorno::limpaDetalhes()
{
    for (QLabel *l : {lblProduto, lblDataProducao, lblQuantidade, lblSerie, lblLote, lblUsuario})
        l->clear();
    for (QLabel *l : {lblPesoBruto, lblTara, lblPesoLiquido})
        l->setText(QStringLiteral("0.0"));
    SpeedButton2->setEnabled(false);
}

void TF_QuarteioDetalheEstorno::rdbEntradaLeitorClick()
{
    edtEtiqueta->clear();
    edtEtiqueta->setReadOnly(true);
    edtEtiqueta->setStyleSheet(QStringLiteral("background: white;"));
    limpaDetalhes();
    // In the reader form the operator cannot switch between the two choices; the last weighing is
    // set below and stays.
    escolhaHabilitada(false);
    rdbUltimaPesagem->setChecked(true);
    rdbUltimaPesagemClick();
}

// Same start as the reader form, on the last weighing, but with both choices open, so the operator
// can go on to a typed label with F3.
void TF_QuarteioDetalheEstorno::rdbEntradaManualClick()
{
    edtEtiqueta->setReadOnly(false);
    limpaDetalhes();
    escolhaHabilitada(true);
    rdbUltimaPesagem->setChecked(true);
    rdbUltimaPesagemClick();
}

// Finds the last weighing, then has mostraLote load its details by box number and id together.
// With no weighing found, the details stay empty, the confirmation stays disabled and idQuarteio
// stays 0.
void TF_QuarteioDetalheEstorno::rdbUltimaPesagemClick()
{
    rdbUltimaPesagem->setChecked(true);
    edtEtiqueta->setReadOnly(true);
    edtEtiqueta->setStyleSheet(QStringLiteral("background: palette(button);"));
    btnPesquisar->setEnabled(false);
    idQuarteio = 0;
    limpaDetalhes();
    Query q;
    q.sql() = SqlEstacao::ultimaPesagem();
    q.open();
    // Nothing to show when the operator has no weighing with a lot in these days.
    if (q.isEmpty())
        return;
    const double id = q.fieldByName(QStringLiteral("ID_QUARTEIO")).asFloat();
    mostraLote(q.fieldByName(QStringLiteral("NUMERO_CAIXA")).asString(), id);
    // Must come after mostraLote, which sets idQuarteio to 0 whenever rdbEtiqueta is not checked.
    // Assigned earlier, the id would be lost and estorna() would search for the user's last
    // weighing again.
    idQuarteio = id;
}

void TF_QuarteioDetalheEstorno::rdbEtiquetaClick()
{
    rdbEtiqueta->setChecked(true);
    // Cleared before the call below so that edtEtiquetaExit, in the manual form, finds no number:
    // it then wipes the previous record and its id without a query or a "not found" message.
    edtEtiqueta->clear();
    edtEtiquetaExit();
    const bool leitor = rdbEntradaLeitor->isChecked();
    edtEtiqueta->setReadOnly(leitor);
    edtEtiqueta->setStyleSheet(leitor ? QStringLiteral("background: palette(button);") : QStringLiteral("background: palette(base);"));
    btnPesquisar->setEnabled(!leitor);
    edtEtiqueta->setFocus();
}

void TF_QuarteioDetalheEstorno::edtEtiquetaExit()
{
    // Only a number typed for "<F3> Etiqueta" is looked up; the last weighing keeps what it shows.
    if (rdbEntradaLeitor->isChecked() || !rdbEtiqueta->isChecked())
        return;
    limpaDetalhes();
    // Reset before the lookup, so an empty or unknown number leaves no id of the previous label
    // behind. mostraLote sets it again when it finds the record.
    idQuarteio = 0;
    const QString numero = edtEtiqueta->text().trimmed();
    if (!numero.isEmpty())
        mostraLote(numero, 0);
}

// Loads one record into the details and enables the confirmation. The id is 0 when only the number
// is known, as for a typed label. When nothing is found it shows the message and returns false
// without clearing the labels, which the callers have already done.
bool TF_QuarteioDetalheEstorno::mostraLote(const QString &numeroCaixa, double idRegistro)
{
    Query &q = *Q_Etiqueta;
    q.close();
    q.paramByName(QStringLiteral("numero_caixa")).setAsString(numeroCaixa.trimmed());
    q.paramByName(QStringLiteral("id_quarteio")).setAsFloat(idRegistro);
    q.open();
    if (q.isEmpty()) {
        naoEncontrada();
        return false;
    }
    auto texto = [&q](const char *nome) { return q.fieldByName(QLatin1String(nome)).asString(); };
    lblProduto->setText(codigoProduto(q.fieldByName(QStringLiteral("codigo_produto"))) + QStringLiteral(" - ") + texto("descricao"));
    lblLote->setText(texto("numero_lote"));
    lblDataProducao->setText(texto("data_producao"));
    lblQuantidade->setText(texto("quantidade"));
    lblSerie->setText(texto("numero_caixa"));
    lblPesoBruto->setText(texto("peso_bruto"));
    lblTara->setText(texto("tara_total"));
    lblPesoLiquido->setText(texto("peso_liquido"));
    lblUsuario->setText(texto("usuario_criacao"));
    SpeedButton2->setEnabled(true);
    // A label takes its id from the row found, since the operator gave only a number. For the last
    // weighing the caller holds the id and stores it after this returns.
    idQuarteio = rdbEtiqueta->isChecked() ? q.fieldByName(QStringLiteral("id_quarteio")).asFloat() : 0;
    return true;
}

// Used both when a lookup finds nothing and when the record has gone by the time of confirming.
// The message window is created once and reused, so its buttons are set at each use; showModal
// holds the caller until it is closed.
void TF_QuarteioDetalheEstorno::naoEncontrada()
{
    mensagem->Panel1->setCaption(QCoreApplication::translate("U_QuarteioDetalheEstorno", "Número de Etiqueta inexistente ou já expedida!"));
    mensagem->SpeedButton2->hide();
    mensagem->SpeedButton3->hide();
    mensagem->SpeedButton1->show();
    mensagem->showModal();
    SpeedButton2->setEnabled(false);
}

void TF_QuarteioDetalheEstorno::ComDataPacketLeitorPacket(const QString &Str)
{
    CodBarra = Str.trimmed();
    if (CodBarra.isEmpty())
        return;
    // From here each way out must call ouve(), or the reader would stay deaf. The empty code
    // returns before this point and needs no such call.
    dispositivoLeitor->surdo();
    edtEtiqueta->setText(CodBarra);
    try {
        edtEtiquetaExit();
    } catch (...) {
        dispositivoLeitor->ouve();
        // Passed on after listening again, so the guarded wrapper set in ligaEventos still
        // receives the error.
        throw;
    }
    // Moving the focus can itself run the exit handler of edtEtiqueta, so the reader listens again
    // only after it.
    focusNextChild();
    dispositivoLeitor->ouve();
}

// The reversal ----------------------------------------------------------------------------------

QString TF_QuarteioDetalheEstorno::semPermissaoEtiqueta()
{
    return QCoreApplication::translate("U_QuarteioDetalheEstorno", "ATENÇÃO: Usuário sem Permissão para Estornar Etiquetas! Verificar Permissões no cadastro de "
                                                                   "Parâmetros Módulo Produção -> Aba Permissões -> Aba Estorno Produção.");
}

QString TF_QuarteioDetalheEstorno::semPermissaoUltima()
{
    return QCoreApplication::translate("U_QuarteioDetalheEstorno", "ATENÇÃO: Usuário sem Permissão para Estornar Última Etiqueta! Verificar Permissões no "
                                                                   "cadastro de Parâmetros Módulo Produção -> Aba Permissões -> Aba Estorno Produção.");
}

// The values are wrapped in nameless Field objects so that they are written as database fields are
// elsewhere. The two-argument arg() fills both places in one pass, so a "%" in the first value
// cannot disturb the second.
QString TF_QuarteioDetalheEstorno::MensagemLimiteTempo(double limite, const QVariant &dataEtiqueta)
{
    return QCoreApplication::translate("U_QuarteioDetalhe", "ATENÇÃO: Não foi possível estornar a útlima etiqueta produzida.\r"
                                                                 "A mesma ultrapassou o limite de %1 segundos parametrizados. Data Produção Etiqueta: %2!")
        .arg(Field(QString(), limite).asString(), TextoDataCampo(Field(QString(), dataEtiqueta)));
}

// Checks the right, asks, reverses and closes. Answering No closes the dialog just as a finished
// reversal does; only a missing right or an exceeded time limit leaves it open.
void TF_QuarteioDetalheEstorno::SpeedButton2Click()
{
    if (!SpeedButton2->isEnabled())
        return;
    const bool ultima = rdbUltimaPesagem->isChecked();
    // An empty right refuses everything. Any other value allows the last weighing, but a given
    // label needs exactly "T".
    const QString permissao = m_servico.PermissaoEstorno();
    if (ultima && permissao.isEmpty()) {
        ModalRunner::warning(this, atencao(), semPermissaoUltima());
        return;
    }
    if (!ultima && permissao != QLatin1String("T")) {
        ModalRunner::warning(this, atencao(), semPermissaoEtiqueta());
        return;
    }
    // Set before the question, since the event loop keeps running while it is open: with Pesando
    // false, the station's LeituraGenerica returns at once and no weight is confirmed meanwhile.
    // saiDoEstorno puts both flags back.
    m_sessao.Estorno = true;
    m_sessao.Pesando = false;
    const QString pergunta = ultima ? QCoreApplication::translate("U_QuarteioDetalheEstorno", "Confirma o estorno da Última Pesagem?")
                                    : QCoreApplication::translate("U_QuarteioDetalheEstorno", "Confirma o estorno da Etiqueta Informada?");
    // No is the default button, so a stray Enter does not reverse anything. estorna() runs only
    // after Yes, through the short-circuit of the condition.
    if (ModalRunner::message(this, QMessageBox::Question, atencao(), pergunta, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes
        && !estorna())
        return;
    saiDoEstorno();
}

// False when the time limit is over: the dialog stays open for another choice.
bool TF_QuarteioDetalheEstorno::estorna()
{
    Query &peso = *m_ultimoPeso;
    peso.close();
    // Testing a double against 0 is exact here, because 0 is assigned literally as the mark for
    // "no id". Only the other statement has the id parameter, hence the separate condition below.
    peso.sql() = idQuarteio == 0 ? SqlEstacao::ultimoPesoDoUsuario() : SqlEstacao::ultimoPeso();
    if (idQuarteio != 0)
        peso.paramByName(QStringLiteral("ID_QUARTEIO")).setAsFloat(idQuarteio);
    peso.open();
    Query &lote = *m_verificaEtiqueta;
    lote.close();
    // The record is read again at the moment of confirming, not taken from the screen. With no
    // weighing found the id is 0, and an empty result ends in the message below.
    lote.paramByName(QStringLiteral("id_quarteio")).setAsFloat(peso.isEmpty() ? 0 : peso.fieldByName(QStringLiteral("ID_QUARTEIO")).asFloat());
    lote.open();
    // Reversed meanwhile (at another station) or gone: there is nothing left to reverse.
    if (lote.isEmpty()) {
        naoEncontrada();
        return true;
    }
    const double limite = m_servico.LimiteTempoEstorno();
    // The limit binds only the last weighing; a label chosen by number is not timed. The test is
    // strict: with a limit of 60, a label 60 seconds old passes and one of 61 is refused.
    if (rdbUltimaPesagem->isChecked() && lote.fieldByName(QStringLiteral("LIMITE_SEGUNDOS_ETIQUETA")).asFloat() > limite) {
        ModalRunner::warning(this, atencao(),
                             MensagemLimiteTempo(limite, lote.fieldByName(QStringLiteral("DATA_ETIQUETA")).value()));
        return false;
    }
    // The first refusal stops the check, so the operator gets one message. Returning true here
    // means "finished", not "reversed": the dialog closes and the reason stays on the station's
    // screen.
    if (recusadaPelaOrigem() || recusadaPelaOrdem())
        return true;
    // Uses the id for which the checks above were made. The success message and pecasAlteradas
    // follow the commit, so an error while writing sends neither and listeners reload data that is
    // already stored.
    gravaEstorno(peso.fieldByName(QStringLiteral("ID_QUARTEIO")).asFloat());
    emit m_sessao.mensagemPainel(QCoreApplication::translate("U_QuarteioDetalheEstorno", "Estorno de Etiqueta realizado com sucesso!"), 20);
    emit m_sessao.pecasAlteradas();
    return true;
}

// Reads the rows that estorna() has just opened in both queries, so it cannot be called on its
// own. The tests run from the weighing's origin to the lot's and then to the cancelled mark; a
// cancelled label from dispatch ("E") therefore gets the dispatch message.
bool TF_QuarteioDetalheEstorno::recusadaPelaOrigem()
{
    const QString origem = m_ultimoPeso->fieldByName(QStringLiteral("ORIGEM")).asString();
    Query &lote = *m_verificaEtiqueta;
    if (origem == QLatin1String("E"))
        emit m_sessao.mensagemPainel(QCoreApplication::translate("U_QuarteioDetalheEstorno", "Etiqueta gerada pela Expedição. Efetue o estorno pela Expedição!!"), 20);
    else if (origem == QLatin1String("R"))
        emit m_sessao.mensagemPainel(QCoreApplication::translate("U_QuarteioDetalheEstorno", "Etiqueta gerada pela Recepção Produto. Efetue o estorno pela Recepção!!"), 14);
    else if (lote.fieldByName(QStringLiteral("ORIGEM_QUARTEIO")).asString() == QLatin1String("G"))
        emit m_sessao.mensagemPainel(QCoreApplication::translate("U_QuarteioDetalheEstorno", "Etiqueta gerada na Gancheira. Efetue o estorno na Tela de Pesagem Gancheira!"), 14);
    else if (lote.fieldByName(QStringLiteral("CANCELADO")).asFloat() == 1)
        emit m_sessao.mensagemPainel(QCoreApplication::translate("U_QuarteioDetalheEstorno", "Esta etiqueta está cancelada no sistema!"), 24);
    else
        return false;
    return true;
}

bool TF_QuarteioDetalheEstorno::recusadaPelaOrdem()
{
    Query &lote = *m_verificaEtiqueta;
    // With order 120 active, a label of order 118 is refused and the message names both. The
    // movement form comes from Q_Etiqueta, the record on the screen, so that query must still be
    // open on the row mostraLote loaded.
    const Field ordem = lote.fieldByName(QStringLiteral("ID_TABELA_PCP"));
    const int ativa = m_sessao.ordemProducao();
    // Products moved without lots are reversed whatever order they were weighed for.
    if (ordem.asFloat() == ativa || Q_Etiqueta->fieldByName(QStringLiteral("forma_movimentacao")).asString() == QLatin1String("S"))
        return false;
    emit m_sessao.mensagemLinha(QCoreApplication::translate("U_QuarteioDetalheEstorno", "Não é possível estornar! Etiqueta não foi produzida na OP %1, pertence a OP %2 do dia %3")
                                    .arg(QString::number(ativa), ordem.asString(), TextoDataCampo(lote.fieldByName(QStringLiteral("DATA_PRODUCAO")))),
                                18);
    return true;
}

// The commit is the last step: an exception from a parameter or from execSql leaves before it, and
// the caller then announces no success.
void TF_QuarteioDetalheEstorno::gravaEstorno(double idRegistro)
{
    Database *db = Session::find(QStringLiteral("Data_Base"));
    Transaction t(*db);
    Query u;
    u.sql() = SqlEstacao::estornaQuarteio();
    u.paramByName(QStringLiteral("data_estorno")).setAsDateTime(DataServidor());
    u.paramByName(QStringLiteral("usuario_estorno")).setAsString(UsuarioAtual().trimmed());
    u.paramByName(QStringLiteral("id_quarteio")).setAsFloat(idRegistro);
    u.execSql();
    t.commit();
}

void TF_QuarteioDetalheEstorno::saiDoEstorno()
{
    // The flags are restored before done(), so the station is already weighing again when the code
    // that opened the dialog resumes.
    m_sessao.Estorno = false;
    m_sessao.Pesando = true;
    done(QDialog::Accepted);
}
