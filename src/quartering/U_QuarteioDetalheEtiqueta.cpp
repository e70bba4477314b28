// The second copy of a stock label: the label named by its box number, typed or read from its barcode,
// its lot shown, a reason given, and the label printed again by the station.
#include "U_QuarteioDetalheEtiqueta.h"

#include "StationLog.h"
#include "AvisosDispositivo.h"
#include "C_PesquisaGlobal5.h"
#include "ExceptionHook.h"
#include "FormatFloat.h"
#include "MediaPlayer.h"
#include "NumEdit.h"
#include "PacketFramer.h"
#include "Panel.h"
#include "ParametrizacaoEstacao.h"
#include "Query.h"
#include "ReaderDevice.h"
#include "Rotinas.h"
#include "RotinasBD.h"
#include "U_ImpressaoEtiquetasMensagem.h"
#include "SessaoPesagem.h"
#include "U_QuarteioDetalhe.h" // the reader's indicator
#include "U_QuarteioDetalheSql.h"

#include <QCoreApplication>
#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSerialPort>
#include <QToolButton>

using ExceptionHook::guarded;

namespace SqlSegundaVia {

// An unshipped lot that is on no hook rack and in no order item: only such a label is printed again.
QStringList etiqueta()
{
    // Gross weight is computed, not stored: a net weight of 12.5 and a tare of 0.5 give 13.0. The
    // left joins keep a lot that has no material or lot parameter, while a lot without its product
    // is not found. A shipped label gives the same empty result as an unknown one.
    return {
        QStringLiteral("SELECT p.codigo_produto, p.descricao, pl.numero_lote, l.data_producao, l.quantidade, l.numero_caixa,"),
        QStringLiteral("       l.peso + l.tara_total peso_bruto, l.tara_total, l.peso peso_liquido, l.usuario_criacao,"),
        QStringLiteral("       l.id_lote_entrada, l.id_idioma"),
        QStringLiteral("  FROM kelda_pcp.lote_entrada l"),
        QStringLiteral("  JOIN kelda_ven.produto p ON p.sequencial_produto = l.sequencial_produto"),
        QStringLiteral("  LEFT JOIN kelda_mat.material m ON m.codigo_material = p.codigo_material"),
        QStringLiteral("  LEFT JOIN kelda_pcp.parametro_lote pl ON pl.id_parametro_lote = l.id_parametro_lote"),
        QStringLiteral(" WHERE l.numero_caixa = :numero_caixa"),
        QStringLiteral("   AND l.expedido = 0"),
        QStringLiteral("   AND l.id_gancheira IS NULL"),
        QStringLiteral("   AND l.id_item_pedido_lote IS NULL"),
    };
}

QStringList imprimeEmpresa()
{
    return {
        QStringLiteral("SELECT /*PRG# 4903*/ imprime_empresa FROM kelda_pcp.parametro_numero_etiqueta "),
        QStringLiteral(" WHERE codigo_empresa = :codigo_empresa "),
    };
}

QString motivos()
{
    return QStringLiteral("SELECT M.ID_MOTIVO_SEGUNDA_VIA \"Código\", M.DESCRICAO \"Descrição\" FROM KELDA_PCP.MOTIVO_SEGUNDA_VIA M");
}

} // namespace SqlSegundaVia

namespace {

const QString kLimpo = QStringLiteral("0.0");

QLabel *valor(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Accepts the ASCII digits 0 to 9 and nothing else, so "12" passes while "-1", "1.5", "12a" and an
// empty text do not. Callers must trim first, because a space also fails.
bool somenteDigitos(const QString &texto)
{
    if (texto.isEmpty())
        return false;
    for (const QChar c : texto) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}


// The product code in five digits, as the suite writes product codes.
QString textoProduto(const Field &f)
{
    bool numero = false;
    // A code of 42 is shown as 00042. A code that is not a whole number is shown as it was read.
    const qint64 codigo = f.asString().trimmed().toLongLong(&numero);
    return numero ? FormatFloat(QStringLiteral("00000"), double(codigo)) : f.asString();
}

} // namespace

// A null or invalid date falls back to the field's own text. A value at exactly midnight counts as
// having no time of day and shows the day alone.
QString TextoDataCampo(const Field &f)
{
    const QDateTime d = f.isNull() ? QDateTime() : f.asDateTime();
    if (!d.isValid())
        return f.asString();
    if (d.time() == QTime(0, 0))
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    return d.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
}

// The order matters: montaTela creates the widgets that ligaEventos connects, and FormCreate then
// clears the detail labels and disables OK, which needs them all to exist.
TF_QuarteioDetalheEtiqueta::TF_QuarteioDetalheEtiqueta(SessaoPesagem &sessao, QWidget *parent) : TFilter5(parent), m_sessao(sessao)
{
    setObjectName(QStringLiteral("F_QuarteioDetalheEtiqueta"));
    setWindowTitle(QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "Informe o Número da Etiqueta...."));
    Q_Etiqueta = new Query();
    Q_Etiqueta->sql() = SqlSegundaVia::etiqueta();
    Q_ParametoCodigoBarras = new Query();
    Q_ParametoCodigoBarras->sql() = SqlEstacao::parametroCodigoBarras();
    montaTela();
    ligaEventos();
    FormCreate();
}

// The two queries are plain objects without a Qt parent, so they are deleted here. The widgets go
// with their parents.
TF_QuarteioDetalheEtiqueta::~TF_QuarteioDetalheEtiqueta()
{
    delete Q_Etiqueta;
    delete Q_ParametoCodigoBarras;
}

void TF_QuarteioDetalheEtiqueta::montaTela()
{
    SpeedButton2->setText(QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "<F5> &OK"));
    SpeedButton1->setText(QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "<F4> &Cancel"));
    clientLayout()->addWidget(montaEntrada());
    clientLayout()->addWidget(montaMotivo());
    // Creates grpDetalhes, so it has to run before the next line puts that group into the layout.
    montaDetalhes();
    clientLayout()->addWidget(grpDetalhes, 1);

    Ok1 = new QAction(QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "Ok"), this);
    Ok1->setObjectName(QStringLiteral("Ok1"));
    Ok1->setShortcut(QKeySequence(Qt::Key_F5));
    Cancela1 = new QAction(QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "Cancela"), this);
    Cancela1->setObjectName(QStringLiteral("Cancela1"));
    Cancela1->setShortcut(QKeySequence(Qt::Key_F4));
    addAction(Ok1); // no visible menu carries them: the keys work all the same
    addAction(Cancela1);

    PlayerOK1 = new TMediaPlayer(ArquivoSom(QStringLiteral("ok.wav")), this);
    PlayerOK1->setObjectName(QStringLiteral("PlayerOK1"));
    // The port and the packet framer are taken from the reader object. The dialog keeps pointers
    // to them for its own settings and state checks, but opens and closes the port through the
    // reader.
    leitor = new ReaderDevice(this);
    ComPort3 = leitor->porta();
    ComPort3->setObjectName(QStringLiteral("ComPort3"));
    ComPort3->setBaudRate(9600);
    ComPort3->setFlowControl(QSerialPort::HardwareControl);
    ComDataPacket1 = leitor->pacote();
    ComDataPacket1->setObjectName(QStringLiteral("ComDataPacket1"));
    resize(560, 420);
}

QWidget *TF_QuarteioDetalheEtiqueta::montaEntrada()
{
    auto *linha = new QWidget(clientArea());
    auto *h = new QHBoxLayout(linha);
    h->setContentsMargins(0, 0, 0, 0);
    auto *forma = new QGroupBox(QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "Forma de Entrada"), linha);
    auto *fh = new QHBoxLayout(forma);
    AdrockRadioButton1 = new QRadioButton(QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "Leitor"), forma);
    AdrockRadioButton1->setObjectName(QStringLiteral("AdrockRadioButton1"));
    AdrockRadioButton2 = new QRadioButton(QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "Manual"), forma);
    AdrockRadioButton2->setObjectName(QStringLiteral("AdrockRadioButton2"));
    ComLed3 = new TLedSwitch(forma);
    ComLed3->setObjectName(QStringLiteral("ComLed3"));
    fh->addWidget(AdrockRadioButton1);
    fh->addWidget(AdrockRadioButton2);
    fh->addWidget(ComLed3);
    h->addWidget(forma);

    auto *etiqueta = new QGroupBox(QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "Etiqueta"), linha);
    auto *eh = new QHBoxLayout(etiqueta);
    Edit1 = new QLineEdit(etiqueta);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    QFont grande = Edit1->font();
    grande.setPointSize(14);
    grande.setBold(true);
    Edit1->setFont(grande);
    SpeedButton4 = new QToolButton(etiqueta);
    SpeedButton4->setObjectName(QStringLiteral("SpeedButton4"));
    SpeedButton4->setText(QStringLiteral("..."));
    // Without focus the button stays out of the tab order and a click leaves the focus in the
    // edit. The lookup then comes from the click alone, not also from leaving the field.
    SpeedButton4->setFocusPolicy(Qt::NoFocus);
    eh->addWidget(Edit1, 1);
    eh->addWidget(SpeedButton4);
    h->addWidget(etiqueta, 1);
    return linha;
}

QWidget *TF_QuarteioDetalheEtiqueta::montaMotivo()
{
    auto *motivo = new QGroupBox(QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "Motivo"), clientArea());
    auto *mh = new QHBoxLayout(motivo);
    edtMotivo = new QLineEdit(motivo);
    edtMotivo->setObjectName(QStringLiteral("edtMotivo"));
    edtMotivo->setFixedWidth(80);
    btnMotivo = new QToolButton(motivo);
    btnMotivo->setObjectName(QStringLiteral("btnMotivo"));
    btnMotivo->setText(QStringLiteral("..."));
    btnMotivo->setFocusPolicy(Qt::NoFocus);
    txtMotivo = valor(motivo, QStringLiteral("txtMotivo"));
    txtMotivo->setText(QStringLiteral("-"));
    mh->addWidget(edtMotivo);
    mh->addWidget(btnMotivo);
    mh->addWidget(txtMotivo, 1);
    return motivo;
}

void TF_QuarteioDetalheEtiqueta::montaDetalhes()
{
    grpDetalhes = new QGroupBox(QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "Detalhes da Etiqueta"), clientArea());
    grpDetalhes->setObjectName(QStringLiteral("grpDetalhes"));
    auto *g = new QGridLayout(grpDetalhes);
    // Each row holds the title, the object name and the address of the member pointer, so the loop
    // below can create the label and store it in its member. The order of the rows is the order on
    // screen. A new detail also needs its line in limpaDetalhes and mostraDetalhes.
    const QList<std::tuple<QString, QString, QLabel **>> campos = {
        {QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "Produto"), QStringLiteral("Label4"), &Label4},
        {QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "Lote"), QStringLiteral("Label18"), &Label18},
        {QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "Data de Produção"), QStringLiteral("Label6"), &Label6},
        {QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "Quantidade"), QStringLiteral("Label8"), &Label8},
        {QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "Número de Série"), QStringLiteral("Label10"), &Label10},
        {QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "Peso Bruto"), QStringLiteral("Label14"), &Label14},
        {QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "Tara"), QStringLiteral("Label15"), &Label15},
        {QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "Peso Líquido"), QStringLiteral("Label16"), &Label16},
        {QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "Usuário"), QStringLiteral("Label20"), &Label20},
    };
    int linha = 0;
    for (const auto &[titulo, nome, rotulo] : campos) {
        g->addWidget(new QLabel(titulo, grpDetalhes), linha, 0);
        *rotulo = valor(grpDetalhes, nome);
        // The row number advances here, after the title was placed, so title and value share a
        // row.
        g->addWidget(*rotulo, linha++, 1);
    }
    g->setColumnStretch(1, 1);
}

// Handlers that look up, print or show messages go through guarded, since some of them throw Abort
// to stop. The two lamp updates for a lost and a recovered reader are connected directly. Leaving
// an edit runs the same lookup as its button or its OK check.
void TF_QuarteioDetalheEtiqueta::ligaEventos()
{
    connect(AdrockRadioButton1, &QRadioButton::clicked, this, guarded([this] { AdrockRadioButton1Click(); }));
    connect(AdrockRadioButton2, &QRadioButton::clicked, this, guarded([this] { AdrockRadioButton2Click(); }));
    connect(SpeedButton4, &QToolButton::clicked, this, guarded([this] { Edit1Exit(); }));
    connect(btnMotivo, &QToolButton::clicked, this, guarded([this] { btnMotivoClick(); }));
    connect(Ok1, &QAction::triggered, this, guarded([this] { Ok1Click(); }));
    connect(Cancela1, &QAction::triggered, this, guarded([this] { SpeedButton1Click(); }));
    connect(leitor, &ReaderDevice::codigo, this, guarded([this](const QString &s) { ComDataPacket1Packet(s); }));
    connect(leitor, &ReaderDevice::perdido, this, [this] { ComLed3->setLigado(false); });
    connect(leitor, &ReaderDevice::recuperado, this, [this] { ComLed3->setLigado(true); });
    setExitHandler(Edit1, [this] { Edit1Exit(); });
    setExitHandler(edtMotivo, [this] { edtMotivoExit(); });
}

// The message dialog is created once and reused by mensagem and mensagemNaoPermitida. It must
// exist before the first lookup can fail.
void TF_QuarteioDetalheEtiqueta::FormCreate()
{
    F_Mensagem = new TF_ImpressaoEtiquetasMensagem(this);
    limpaDetalhes();
}

// Type "S" is a reader on a serial port that this dialog opens and closes itself. Type "L" types
// into the edit and is handled in Edit1Exit. The answer is meaningful once FormShow has loaded the
// parameters.
bool TF_QuarteioDetalheEtiqueta::leitorSerial() const
{
    return parametroPeriferico.TipoLeitor == QLatin1String("S");
}

// Runs at each showing, so the flags of the previous one are reset first. The peripheral
// parameters are loaded before the entry mode is chosen, because the mode's handler asks
// leitorSerial whether there is a port to close.
void TF_QuarteioDetalheEtiqueta::FormShow()
{
    TFilter5::FormShow();
    cancelou = false;
    m_fechada = false;
    parametroPeriferico = CarregaParametrizacaoPeriferico(EmpresaAtual().toInt(), NomeEstacao(), 0);
    leitor->configura(parametroPeriferico);
    // A missing sound file disables the player, and SomOK then beeps instead.
    PlayerOK1->setEnabled(QFileInfo::exists(PlayerOK1->FileName()));
    if (PlayerOK1->Enabled())
        PlayerOK1->Open();
    AdrockRadioButton2->setChecked(true);
    // Checking a radio button from code does not emit clicked, so the handler is called by hand to
    // make the edit writable and clear the details.
    AdrockRadioButton2Click();
    AdrockRadioButton2->setFocus();
    // A number still in the edit from an earlier showing is looked up again; an empty edit merely
    // leaves the details cleared.
    Edit1Exit();
}

// Accepting, rejecting and closing the window all end in done. The flag is set before FormClose
// runs, so a repeated call closes the port once per showing, and the base class finishes the
// dialog after the port is released.
void TF_QuarteioDetalheEtiqueta::done(int r)
{
    if (!m_fechada) {
        m_fechada = true;
        ExceptionHook::guard([this] { FormClose(); });
    }
    TFilter5::done(r);
}

void TF_QuarteioDetalheEtiqueta::FormClose()
{
    if (leitorSerial())
        fechaPorta();
}

// Reader and manual entry ---------------------------------------------------------------------------

void TF_QuarteioDetalheEtiqueta::AdrockRadioButton1Click()
{
    Edit1->clear();
    // In reader mode the number comes from the scanned code. Edit1Exit also returns at once in
    // this mode, so leaving the field starts no lookup.
    Edit1->setReadOnly(true);
    Edit1->setStyleSheet(QStringLiteral("background-color: white;"));
    limpaDetalhes();
    if (leitorSerial())
        abrePorta();
}

// The text in the edit is kept, but clearing the details disables OK, so a number left there must
// be looked up again before it can be printed.
void TF_QuarteioDetalheEtiqueta::AdrockRadioButton2Click()
{
    Edit1->setReadOnly(false);
    Edit1->setStyleSheet(QString());
    limpaDetalhes();
    if (leitorSerial())
        fechaPorta();
}

void TF_QuarteioDetalheEtiqueta::abrePorta()
{
    // Opening may fail: the outcome is handed to the device notice, and if the port is not open
    // the lamp stays off and no packet settings are made.
    MostraAvisoDispositivo(this, leitor->abre());
    if (!ComPort3->isOpen())
        return;
    // The labels' barcodes end with CR LF whatever the station's own reader is set to.
    ComDataPacket1->setStopString(QStringLiteral("\r\n"));
    ComPort3AfterOpen();
}

void TF_QuarteioDetalheEtiqueta::fechaPorta()
{
    // The state is read before closing, because afterwards the port no longer tells whether it was
    // open. The lamp and the pending input are reset just for a port that really was.
    const bool aberta = ComPort3->isOpen();
    leitor->fecha();
    if (aberta)
        ComPort3AfterClose();
}

void TF_QuarteioDetalheEtiqueta::ComPort3AfterOpen()
{
    ComLed3->setLigado(true);
    // Drops bytes already waiting in the port, so the rest of an older scan is not joined to the
    // first code read now.
    ComPort3->clear();
}

void TF_QuarteioDetalheEtiqueta::ComPort3AfterClose()
{
    ComLed3->setLigado(false);
    DadosEntrada.clear();
}

// The key is the length of the barcode, and the column names the part wanted from it. The single
// query object is reused, so each call replaces the previous result: copy the values needed before
// calling again.
void TF_QuarteioDetalheEtiqueta::LocalizaParametros(double campo_chave, const QString &coluna_relacionada)
{
    Q_ParametoCodigoBarras->close();
    Q_ParametoCodigoBarras->paramByName(QStringLiteral("campo_chave")).setAsFloat(campo_chave);
    Q_ParametoCodigoBarras->paramByName(QStringLiteral("coluna_relacionada")).setAsString(coluna_relacionada);
    Q_ParametoCodigoBarras->open();
}

// Cuts the box number out by position and digit count. With 20 characters, position 3, 8 box
// digits and 2 factory digits that the company prints, digitos becomes 10 and the result is mid(2,
// 10). The check is 3 - 1 + 10 = 12, within 20; a code of 11 characters would give an empty
// result.
QString TF_QuarteioDetalheEtiqueta::NumeroCaixaDoCodigo(const QString &codigo)
{
    const QString texto = codigo.trimmed();
    const double tamanho = double(texto.size());
    LocalizaParametros(tamanho, QStringLiteral("NUMERO_CAIXA"));
    if (Q_ParametoCodigoBarras->isEmpty())
        return {};
    // Both values are copied now because the factory code lookup below reuses the same query.
    qint64 digitos = Q_ParametoCodigoBarras->fieldByName(QStringLiteral("qtd_digitos")).asInteger();
    const qint64 posicao = Q_ParametoCodigoBarras->fieldByName(QStringLiteral("posicao")).asInteger();
    LocalizaParametros(tamanho, QStringLiteral("CODIGO_FABRICA"));
    // A length without a factory code entry counts as zero digits, so the addition below changes
    // nothing.
    const qint64 digitosFabrica =
        Q_ParametoCodigoBarras->isEmpty() ? 0 : Q_ParametoCodigoBarras->fieldByName(QStringLiteral("qtd_digitos")).asInteger();
    Query q;
    q.sql() = SqlSegundaVia::imprimeEmpresa();
    q.paramByName(QStringLiteral("codigo_empresa")).setAsFloat(EmpresaAtual().toDouble());
    q.open();
    // A company that prints its factory code has it right after the box digits, as part of the number.
    if (!q.isEmpty() && q.fieldByName(QStringLiteral("imprime_empresa")).asInteger() == 1)
        digitos += digitosFabrica;
    // Positions count from 1 while mid counts from 0, hence the minus one. The test also rejects a
    // zero or negative digit count, and a position below 1.
    if (digitos <= 0 || posicao < 1 || posicao - 1 + digitos > texto.size())
        return {};
    return texto.mid(posicao - 1, digitos);
}

// Handles one code from the serial reader. The previous label is cleared first, so a code that
// leads nowhere leaves OK disabled. A code whose length finds no parameters is dropped without a
// message.
void TF_QuarteioDetalheEtiqueta::ComDataPacket1Packet(const QString &Str)
{
    Edit1->clear();
    limpaDetalhes();
    DadosEntrada = Str.trimmed();
    // Empties the input buffer on every way out, including the early return and an exception.
    const auto fim = qScopeGuard([this] { DadosEntrada.clear(); });
    LocalizaParametros(double(DadosEntrada.size()), QString());
    if (Q_ParametoCodigoBarras->isEmpty())
        return;
    // The reader type is read once, so the calls that deafen the reader and make it listen again
    // stay paired.
    const bool serial = leitorSerial();
    // The reader is deaf while its code is looked up; it listens again however the lookup ends.
    if (serial)
        leitor->surdo();
    const auto ouve = qScopeGuard([this, serial] {
        if (serial)
            leitor->ouve();
    });
    // The message for an unknown label is modal and opens inside this call, so the reader stays
    // deaf until the operator has closed it.
    decodificaLido(DadosEntrada);
}

// A code that yields no box number ends quietly; a number without a printable lot gets a message.
// OK is enabled last, once the query stands on the lot and the details are on screen.
void TF_QuarteioDetalheEtiqueta::decodificaLido(const QString &codigo)
{
    const QString numero = NumeroCaixaDoCodigo(codigo);
    if (numero.isEmpty())
        return;
    if (!abreEtiqueta(numero)) {
        mensagem(QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "Número de Etiqueta inexistente !"));
        return;
    }
    Edit1->setText(numero);
    // A scanned label leaves the user field blank; the manual path fills it.
    mostraDetalhes(false);
    SomOK();
    SpeedButton2->setEnabled(true);
}

// Serves the exit of the edit, the search button and the opening of the dialog. It does nothing in
// reader mode, nor once the operator has cancelled, when a message about a half-typed number would
// get in the way of closing.
void TF_QuarteioDetalheEtiqueta::Edit1Exit()
{
    if (!AdrockRadioButton2->isChecked() || cancelou)
        return;
    // Clearing before the lookup disables OK, so each failed path below leaves nothing to print.
    limpaDetalhes();
    if (Edit1->text().isEmpty())
        return;
    // A reader that types its codes: the field holds the barcode, which gives the box number.
    const bool lido = parametroPeriferico.TipoLeitor == QLatin1String("L");
    if (lido)
        Edit1->setText(NumeroCaixaDoCodigo(Edit1->text()));
    const QString numero = Edit1->text().trimmed();
    // The empty test comes first and spares the query. It also catches a typed barcode from which
    // no box number could be cut.
    if (numero.isEmpty() || !abreEtiqueta(numero)) {
        mensagem(QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "Número de Etiqueta inexistente ou já expedida!"));
        return;
    }
    mostraDetalhes(true);
    // A label read and found sounds as it does from the dialog's own reader port.
    if (lido)
        SomOK();
    SpeedButton2->setEnabled(true);
}

// Leaves the query open on the lot found. mostraDetalhes and later imprimeSegundaVia read that
// same row, so another lookup in between changes what would be printed.
bool TF_QuarteioDetalheEtiqueta::abreEtiqueta(const QString &numeroCaixa)
{
    Q_Etiqueta->close();
    Q_Etiqueta->paramByName(QStringLiteral("numero_caixa")).setAsString(numeroCaixa);
    Q_Etiqueta->open();
    return !Q_Etiqueta->isEmpty();
}

// No label shown, nothing to print: OK would otherwise print the lot looked up last, which the screen no
// longer shows.
void TF_QuarteioDetalheEtiqueta::limpaDetalhes()
{
    for (QLabel *l : {Label4, Label6, Label8, Label10, Label18, Label20})
        l->clear();
    for (QLabel *l : {Label14, Label15, Label16})
        l->setText(kLimpo);
    // The query itself stays open here. The disabled button is what blocks printing, both in
    // SpeedButton2Click and for the F5 key, which goes through the button.
    SpeedButton2->setEnabled(false);
}

// Reads the open row of Q_Etiqueta, so it may be called after abreEtiqueta returned true and not
// otherwise.
void TF_QuarteioDetalheEtiqueta::mostraDetalhes(bool comUsuario)
{
    const auto campo = [this](const char *nome) { return Q_Etiqueta->fieldByName(QLatin1String(nome)); };
    Label4->setText(textoProduto(campo("codigo_produto")) + QStringLiteral(" - ") + campo("descricao").asString());
    Label18->setText(campo("numero_lote").asString());
    Label6->setText(TextoDataCampo(campo("data_producao")));
    Label8->setText(campo("quantidade").asString());
    Label10->setText(campo("numero_caixa").asString());
    Label14->setText(campo("peso_bruto").asString());
    Label15->setText(campo("tara_total").asString());
    Label16->setText(campo("peso_liquido").asString());
    if (comUsuario)
        Label20->setText(campo("usuario_criacao").asString());
}

// A failing sound is logged and goes no further. Were it thrown on, the callers would stop before
// enabling OK and a label that was found could not be printed.
void TF_QuarteioDetalheEtiqueta::SomOK()
{
    try {
        if (PlayerOK1->Enabled())
            PlayerOK1->Play();
        else
            SystemBeep();
    } catch (...) {
        qCWarning(lcStation).noquote() << "confirmation sound not played:" << caughtReason();
    }
}

// Reason -----------------------------------------------------------------------------------------------

void TF_QuarteioDetalheEtiqueta::edtMotivoExit()
{
    const QString motivo = edtMotivo->text().trimmed();
    if (motivo.isEmpty() || edtMotivo->text() == QLatin1String("0"))
        return;
    // Reasons are numbered: anything else names none, and is never put to the database.
    const QVariant descricao = somenteDigitos(motivo)
                                   ? BuscaCampo(QStringLiteral("KELDA_PCP.MOTIVO_SEGUNDA_VIA"), QStringLiteral("DESCRICAO"),
                                                QStringLiteral("ID_MOTIVO_SEGUNDA_VIA"), QString(), motivo)
                                   : QVariant();
    // Covers both a text that is not a number, such as "12a", and a number with no reason behind
    // it. The Abort matters to SpeedButton2Click, which calls this first and must not go on to
    // print.
    if (descricao.isNull()) {
        mensagem(QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "Motivo Impressão 2ª Via não Localizado!"));
        throw ExceptionHook::Abort();
    }
    txtMotivo->setText(descricao.toString());
}

// The search form is created at first use and kept in a shared pointer variable for later
// searches. Closing it without a choice gives null and leaves the reason as it was.
void TF_QuarteioDetalheEtiqueta::btnMotivoClick()
{
    edtMotivo->setFocus();
    if (!F_PesquisaGlobal5)
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5();
    const QVariant escolhido = F_PesquisaGlobal5->Open(SqlSegundaVia::motivos(), 1, 2, 3, pgWordSearch);
    if (escolhido.isNull())
        return;
    edtMotivo->setText(Field(QString(), escolhido).asString());
    // Setting the text from code does not count as leaving the field, so the check that fills in
    // the description is called directly.
    edtMotivoExit();
}

// edtMotivoExit returns quietly when no reason is given, so printing needs this separate test
// after it.
bool TF_QuarteioDetalheEtiqueta::motivoInformado() const
{
    return !edtMotivo->text().trimmed().isEmpty() && edtMotivo->text() != QLatin1String("0");
}

// Print and cancel -------------------------------------------------------------------------------------

void TF_QuarteioDetalheEtiqueta::SpeedButton2Click()
{
    if (!SpeedButton2->isEnabled())
        return;
    // Validates the reason again, because F5 can arrive while the focus is still in the reason
    // field. An unknown one throws Abort and ends the print here.
    edtMotivoExit();
    if (!motivoInformado()) {
        mensagem(QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "Motivo Impressão 2ª Via não informado!"));
        throw ExceptionHook::Abort();
    }
    // Created after the reason checks on purpose: a missing or unknown reason keeps the label on
    // screen for correction. From here on the label is cleared whether the copy is printed,
    // refused or fails.
    const auto proxima = qScopeGuard([this] { limpaParaProxima(); });
    imprimeSegundaVia();
}

// Takes the lot and language from the row opened by the last lookup and asks the session to print.
// There are three ends: true is silent, false shows that the label is not from this station's
// list, and an exception shows a general error.
void TF_QuarteioDetalheEtiqueta::imprimeSegundaVia()
{
    PedidoEtiqueta pedido;
    pedido.idLoteEntrada = Q_Etiqueta->fieldByName(QStringLiteral("id_lote_entrada")).asFloat();
    pedido.idIdioma = Q_Etiqueta->fieldByName(QStringLiteral("id_idioma")).asFloat();
    pedido.segundaVia = true;
    pedido.idMotivoSegundaVia = edtMotivo->text().trimmed().toDouble();
    bool pedida = false;
    try {
        pedida = m_sessao.pedeEtiqueta(pedido);
    } catch (const ExceptionHook::Abort &) {
        // Abort is rethrown ahead of the general handler, which would otherwise report it as a
        // printing error.
        throw;
    } catch (const std::exception &falha) {
        // The operator reads only that it failed; why goes to the log.
        qCWarning(lcStation).noquote() << "second copy not printed:" << falha.what();
        mensagem(QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "Erro ao imprimir Segunda Via da Etiqueta!"));
        return;
    }
    if (!pedida)
        mensagemNaoPermitida();
}

// The reason is left in place, so several labels can be printed again for the same reason without
// typing it each time.
void TF_QuarteioDetalheEtiqueta::limpaParaProxima()
{
    Edit1->clear();
    if (Edit1->isEnabled())
        Edit1->setFocus();
    limpaDetalhes();
}

void TF_QuarteioDetalheEtiqueta::Ok1Click()
{
    // click() does nothing on a disabled button, so the key works under the same condition as the
    // mouse.
    SpeedButton2->click();
}

void TF_QuarteioDetalheEtiqueta::SpeedButton1Click()
{
    // Set before closing, because closing can take the focus from the edit, and Edit1Exit checks
    // this flag before it looks anything up.
    cancelou = true;
    done(QDialog::Rejected);
}

// Messages -----------------------------------------------------------------------------------------------

void TF_QuarteioDetalheEtiqueta::mensagem(const QString &texto)
{
    // The message dialog is shared with mensagemNaoPermitida, which writes to the label instead of
    // the panel. Each of the two blanks the other's text, or an old message would appear beside
    // the new one.
    F_Mensagem->Label1->setCaption(QString());
    F_Mensagem->Panel1->setCaption(texto);
    F_Mensagem->SpeedButton2->hide();
    F_Mensagem->SpeedButton3->hide();
    F_Mensagem->SpeedButton1->show();
    F_Mensagem->showModal();
}

// Shown when the session declines the request without an error. The text goes to the label, with a
// carriage return splitting it into two lines, and one button is left to close it.
void TF_QuarteioDetalheEtiqueta::mensagemNaoPermitida()
{
    F_Mensagem->Panel1->setCaption(QString());
    F_Mensagem->Label1->setCaption(
        QCoreApplication::translate("U_QuarteioDetalheEtiqueta", "Operação não Permitida! \rEssa etiqueta não foi gerada neste quarteio!"));
    F_Mensagem->SpeedButton2->hide();
    F_Mensagem->SpeedButton3->hide();
    F_Mensagem->SpeedButton1->show();
    F_Mensagem->showModal();
}
