// The station's checks before a piece may be confirmed: the carcass label, the storage address and the
// production plan.
#include "U_QuarteioDetalhe.h"

#include "StationLog.h"
#include "DBLookupComboBox.h"
#include "ExceptionHook.h"
#include "Panel.h"
#include "Query.h"
#include "RotinasBD.h"
#include "U_Mensagem.h"
#include "U_MensagemPadrao.h"
#include "EtiquetaCarcaca.h"
#include "U_QuarteioDetalheConsultas.h"
#include "U_QuarteioDetalheSql.h"
#include "ApresentadorRecusas.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

#include <stdexcept>
#include <QCoreApplication>

namespace {

// The translated caption doubles as a state test: chkManualClick compares the button's text with
// it to learn whether a weighing is open. It has to match the text put on the button, translation
// context included. As a function it translates on each call, so a translator installed after
// static initialisation still counts.
QString kAbrir() { return QCoreApplication::translate("U_QuarteioDetalhe", "F1-&Abrir Pesagem"); }
const QChar CR = QChar(13);
const QChar DQ = QLatin1Char('"');

// Read-only rather than disabled, so a locked field can still take the focus; chkManualClick
// relies on this when it focuses the label field in both modes. The background colour follows the
// same flag, so changing one without the other would mislead the operator.
void editavel(QLineEdit *edit, bool sim)
{
    edit->setReadOnly(!sim);
    edit->setStyleSheet(sim ? QStringLiteral("background-color: white;") : QStringLiteral("background-color: palette(button);"));
}

// A time of exactly 00:00:00 is taken as "no time given" and only the day is printed, while
// 14:30:05 is printed after the day. An invalid value gives an empty string from either format.
QString dataComoTexto(const QDateTime &d)
{
    if (d.time() == QTime(0, 0))
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    return d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
}

} // namespace

QString TF_QuarteioDetalhe::ColunaFlagRegistroAbate(const QString &meiaETipo)
{
    return SessaoPesagem::colunaFlagRegistroAbate(meiaETipo);
}

// Manual mode --------------------------------------------------------------------------------------

void TF_QuarteioDetalhe::chkManualClick()
{
    if (chkManual->isChecked()) {
        // Typing is allowed only once the button no longer shows the opening caption, that is,
        // while a weighing is under way. The field is cleared below so that a code from the other
        // mode is not checked as a typed one.
        editavel(edtManualID, btnAbrirPesagem->text() != kAbrir());
        edtManualID->clear();
        FechaLeitor(); // typed codes are not mixed with reads
    } else {
        editavel(edtManualID, false);
        AbreLeitor(); // with the same warning as when the station opens, if the reader is missing
    }
    edtManualID->setFocus();
    lblMensagem->setCaption(QString());
}

void TF_QuarteioDetalhe::LocalizaParametros(double campo_chave, const QString &coluna_relacionada)
{
    // Closed first so that open() runs the statement again with the new parameters. The result
    // stays open in the shared query, and the caller reads its row straight afterwards.
    Q_ParametoCodigoBarras->close();
    Q_ParametoCodigoBarras->paramByName(QStringLiteral("campo_chave")).setAsFloat(campo_chave);
    Q_ParametoCodigoBarras->paramByName(QStringLiteral("coluna_relacionada")).setAsString(coluna_relacionada);
    Q_ParametoCodigoBarras->open();
}

// Turns whatever stands in the label field into a checked label. Empty text is ignored, PA is
// accepted at once, and a short typed code is first completed or matched to a configured length.
// Then ValidaEtiquetaCarcaca decides whether the piece is restarted or the product field is
// opened.
void TF_QuarteioDetalhe::edtManualIDExit()
{
    if (edtManualID->text().trimmed().isEmpty())
        return;
    // Moving the focus while the label is checked must not check the same label again from inside.
    if (m_lendoEtiqueta)
        return;
    m_lendoEtiqueta = true;
    // The guard lowers the flag on each way out, including the early return for PA and an
    // exception from a query or handler. Were it left raised, each later exit of the field would
    // return without checking anything.
    const auto fim = qScopeGuard([this] { m_lendoEtiqueta = false; });
    m_sessao->CodBarra = edtManualID->text().trimmed().toUpper();
    // PA is compared after trimming and upper-casing, so "pa" counts too. It carries no carcass
    // record, so it skips the label check altogether; piece type 9 marks this case, and
    // ValidaProdutoCarcaca later treats it as type 2.
    if (m_sessao->CodBarra == QLatin1String("PA")) {
        m_sessao->tipo_peca = 9;
        m_sessao->etiqueta_lida = true;
        return;
    }
    // Only typed codes are completed; a short code from the reader goes on as it is and is left to
    // the shape check.
    if (chkManual->isChecked() && m_sessao->CodBarra.size() < EtiquetaCarcaca::kTamanho) {
        const int n = int(m_sessao->CodBarra.size());
        LocalizaParametros(n, QStringLiteral("NUMERO_CAIXA"));
        // No parameter row counts as 0 digits. Since empty text has already returned, n is at
        // least 1, so a missing row leads to the zero-filling branch.
        const qint64 digitos = Q_ParametoCodigoBarras->isEmpty() ? 0 : Q_ParametoCodigoBarras->fieldByName(QStringLiteral("QTD_DIGITOS")).asInteger();
        if (digitos != n) {
            // Records how many characters were lacking before the zeros go in: a typed code of 10
            // characters gives kTamanho - 10. The filled code is written back to the field because
            // the check below takes the field's text, not CodBarra.
            m_sessao->qtd_dig = EtiquetaCarcaca::kTamanho - n;
            m_sessao->CodBarra = EtiquetaCarcaca::preencheZeros(m_sessao->CodBarra);
            edtManualID->setText(m_sessao->CodBarra);
        } else {
            // The typed length equals the configured QTD_DIGITOS, so the code is kept without
            // zeros. Type 0 says that no piece type was taken from it.
            m_sessao->tipo_peca = 0;
            m_sessao->etiqueta_lida = true;
        }
    }
    // The check's own flag: a failure left by an earlier piece is not this label's.
    bool falhou = false;
    ValidaEtiquetaCarcaca(edtManualID, edtManualID->text(), falhou);
    if (falhou) {
        // The error is set in the session before the restart, so later steps that test erro see
        // this label as refused. The product field is opened only in the other branch, after a
        // label that passed.
        m_sessao->erro = true;
        ReiniciaPesagem(true);
    } else {
        btnProduto->setEnabled(true);
        editavel(edtProduto, true);
    }
}

// Loads the carcass row and shows it. The query is left open on purpose: campoDaCarcaca reads
// species, product, sex and date from it in the later steps of the check, so this must run before
// them.
void TF_QuarteioDetalhe::AbreDadosEtiqueta(double idRegistroAbate, int bandaNumero, int tipo)
{
    Q_DadosEtiqueta->close();
    Q_DadosEtiqueta->paramByName(QStringLiteral("ID_REGISTRO_ABATE")).setAsFloat(idRegistroAbate);
    Q_DadosEtiqueta->paramByName(QStringLiteral("BANDA")).setAsInteger(bandaNumero);
    Q_DadosEtiqueta->paramByName(QStringLiteral("TIPO")).setAsInteger(tipo);
    Q_DadosEtiqueta->open();
    const bool tem = !Q_DadosEtiqueta->isEmpty();
    // Without a row each text becomes empty, so the details of the previous carcass do not stay on
    // the screen beside the new label.
    auto campo = [&](const char *nome) { return tem ? Q_DadosEtiqueta->fieldByName(QLatin1String(nome)).asString() : QString(); };
    DBText1->setText(campo("DESCRICAO_ESPECIE"));
    DBText2->setText(campo("BANDA"));
    DBText3->setText(tem ? dataComoTexto(Q_DadosEtiqueta->fieldByName(QStringLiteral("DATA_ABATE")).asDateTime()) : QString());
    DBText4->setText(campo("ID_LOTE_ABATE"));
    DBText5->setText(NomeDaConsulta(campo("DESCRICAO_TIPO")));
    DBText6->setText(campo("SEQUENCIA_ABATE"));
    txtProdutoEstoquet->setText(campo("DESCRICAO_PRODUTO_ESTOQUE"));
}

// The state of one run of the label check: whether a step failed, and the caller's flag to raise with it.
struct TF_QuarteioDetalhe::VerificacaoEtiqueta
{
    // A reference to the caller's variable, which may already be true when the check starts. The
    // steps therefore test falhou, which starts false for each run, and only ever raise falha.
    bool &falha;
    bool falhou = false;
};

// Reports a refusal and marks the run as failed, but does not stop it. Each step decides for
// itself whether to go on after an earlier failure, so one label can produce several messages.
void TF_QuarteioDetalhe::falhaEtiqueta(VerificacaoEtiqueta &v, const QString &mensagem)
{
    MensagemLinha(mensagem, 18);
    v.falhou = true;
    v.falha = true;
}

// Runs the numbered steps in an order that matters: the shape first, then the carcass row, then
// the checks that read that row, and last those that need a product. Falha is raised on a refusal
// and never lowered here, so the caller must pass it in as false. Empty text returns without a
// verdict.
void TF_QuarteioDetalhe::ValidaEtiquetaCarcaca(QWidget *Sender, const QString &Etiqueta, bool &Falha)
{
    const QString texto = Etiqueta.trimmed();
    if (texto.isEmpty())
        return;
    VerificacaoEtiqueta v{Falha};
    // Loading a product can set off another label check inside this one. The count tells the
    // outermost run, which sees 1, from a nested one, and reabreParametros and mostraCarcaca use
    // it to avoid repeating their work. The guard keeps it balanced when a step throws.
    ++m_verificacoesAbertas;
    const auto fim = qScopeGuard([this] { --m_verificacoesAbertas; });
    m_sessao->codigo_produto_anterior.clear(); // 1. the next exit of the product field checks again
    verificaFormaDaEtiqueta(v, texto); // 2-4
    reabreParametros(); // 5
    if (v.falhou)
        return; // 6: the steps below need a label of the right shape
    // This may rewrite the field, but texto keeps the label as it was read, and the steps below go
    // on using texto.
    aplicaPadraoDaMeia(texto); // 7
    const qint64 registro = registroDaEtiqueta(texto);
    // The half and the type are dereferenced without a test, so these two lines must stay below
    // the return for a label of the wrong shape.
    const int bandaNumero = *EtiquetaCarcaca::banda(texto);
    const int tipo = *EtiquetaCarcaca::tipo(texto);
    verificaLiberacaoDaCarcaca(v, registro, bandaNumero); // 8
    mostraCarcaca(registro, bandaNumero, tipo); // 9
    verificaOrdemDaMateriaPrima(v); // 10
    // The product is read from the field only now, because mostraCarcaca may just have cleared it
    // for a different kind of piece.
    verificaProdutoNaOrdem(v, edtProduto->text().trimmed()); // 11
    verificaFamiliaDoProduto(v, texto, tipo); // 12
    propoeProduto(Sender, tipo); // 13
    // Read again, since steps 12 and 13 may have filled in a product that was not there before.
    // The species and sex checks must judge that one.
    const QString codigo = edtProduto->text().trimmed();
    verificaEspecieDoProduto(v, codigo); // 14
    verificaSexoDoProduto(v, codigo); // 15
    // Only a check started from the label field loads the product here. One started from another
    // widget ends with its verdict, which keeps the product field from reloading itself through
    // its own check.
    if (!codigo.isEmpty() && !v.falhou && Sender == edtManualID)
        carregaProdutoProposto(codigo); // 16. load the product the label settled on
}

void TF_QuarteioDetalhe::verificaFormaDaEtiqueta(VerificacaoEtiqueta &v, const QString &texto)
{
    switch (EtiquetaCarcaca::forma(texto)) {
    case EtiquetaCarcaca::Forma::Prefixo:
        falhaEtiqueta(v, CR + QCoreApplication::translate("U_QuarteioDetalhe", "Operação não permitida! A Etiqueta Lida \"%1\" não é uma etiqueta de Rastreabilidade válida!")
                                 .arg(texto));
        break;
    case EtiquetaCarcaca::Forma::Meia:
        falhaEtiqueta(v, CR + QCoreApplication::translate("U_QuarteioDetalhe", "Operação não permitida! O código da Banda da carcaça informada está errado! São aceitos somente os "
                                             "valores: 1 ou 2 ou A ou B"));
        break;
    case EtiquetaCarcaca::Forma::Tipo:
        falhaEtiqueta(v, CR + QCoreApplication::translate("U_QuarteioDetalhe", "Operação não permitida! O tipo de carcaça informado está errado! São aceitos somente os valores: "
                                             "1, 2 ou 3 (Traseiro, PA ou Dianteiro)!"));
        // Of the three shape refusals, only a wrong piece type also ends the weighing state.
        m_sessao->Pesando = false;
        break;
    case EtiquetaCarcaca::Forma::Valida:
        break;
    }
}

void TF_QuarteioDetalhe::reabreParametros()
{
    // Fresh parameters for every label: a parameter changed elsewhere counts from the next one.
    if (m_verificacoesAbertas > 1)
        return;
    // Skipped in a nested check, so the outer run works with one set of parameters from start to
    // end and does not have the record reread while it is halfway through.
    m_contexto.servico->releParametros();
}

// Rewrites the half in the label field to the notation the plant has chosen. It does nothing
// unless validar_padrao_etq_rastreab is 1.
void TF_QuarteioDetalhe::aplicaPadraoDaMeia(const QString &texto)
{
    const RegistroPlanta *par = &m_contexto.servico->parametros();
    if (par->fieldByName(QStringLiteral("validar_padrao_etq_rastreab")).asInteger() != 1)
        return;
    // Position 14, counted from 0, holds the half and position 15 the piece type.
    const QString meia = texto.mid(14, 1);
    const QString nova = EtiquetaCarcaca::meiaNoPadrao(meia, par->fieldByName(QStringLiteral("padrao_etq_rastreabilidade")).asString());
    // Only one character changes. If meiaNoPadrao turns "1" into "A", the field becomes the first
    // 14 characters, then "A", then the type: 16 characters again. An unchanged half leaves the
    // field untouched.
    if (nova != meia)
        edtManualID->setText(texto.left(14) + nova + texto.mid(15, 1));
}

qint64 TF_QuarteioDetalhe::registroDaEtiqueta(const QString &etiqueta)
{
    return SessaoPesagem::registroDaEtiqueta(etiqueta);
}

void TF_QuarteioDetalhe::verificaLiberacaoDaCarcaca(VerificacaoEtiqueta &v, qint64 registro, int bandaNumero)
{
    // Rule 1 judges this carcass alone, and rule 2 refuses it while any sequence returned by the
    // query is still unchecked. Any other value, including a parameter that is not set, applies no
    // check here.
    const qint64 regra = m_contexto.servico->parametros().fieldByName(QStringLiteral("bloqueia_quarteio_pesagem_conf")).asInteger();
    if (regra == 1) {
        const ConsultasEstacao::Conferencia c = m_consultas->conferenciaDaCarcaca(registro, bandaNumero);
        // The missing weighing is tested first because the second message quotes its cold and hot
        // weights, which exist only when there is one.
        if (!c.existe)
            falhaEtiqueta(v, CR + QCoreApplication::translate("U_QuarteioDetalhe", "Atenção! Esta carcaça não pode ser quarteada pois não existe Pesagem de Conferência para a mesma!"));
        else if (!c.liberada)
            falhaEtiqueta(v, CR + QCoreApplication::translate("U_QuarteioDetalhe", "Atenção! Carcaça não pode ser quarteada pois esta com Peso Frio(%1) maior que o Peso Quente(%2)!")
                                     .arg(c.pesoFrio, c.pesoQuente));
    } else if (regra == 2) {
        const QString semConferir = m_consultas->sequenciasSemConferir(registro, bandaNumero);
        if (!semConferir.isEmpty())
            falhaEtiqueta(v, CR + QCoreApplication::translate("U_QuarteioDetalhe", "As carcaças de sequência (") + semConferir
                                 + QCoreApplication::translate("U_QuarteioDetalhe", "), não estão liberadas na pesagem de conferência! Não permitido o quarteio das carcaças dessa câmara!Verifique!"));
    }
}

// Loads the carcass when needed and drops the chosen product if the kind of piece or the species
// has changed since the last label.
void TF_QuarteioDetalhe::mostraCarcaca(qint64 registro, int bandaNumero, int tipo)
{
    const QString chave = QStringLiteral("%1/%2/%3").arg(registro).arg(bandaNumero).arg(tipo);
    // The key joins record, half and type, such as "123/1/3". The outermost check always reloads,
    // so a label read twice shows current data; a nested one reloads only for a different key or a
    // closed query.
    if (m_verificacoesAbertas == 1 || chave != m_carcacaMostrada || !Q_DadosEtiqueta->isActive())
        AbreDadosEtiqueta(double(registro), bandaNumero, tipo);
    m_carcacaMostrada = chave;
    // Another kind of piece needs another product.
    const double tipoLido = campoDaCarcaca("TIPO").toDouble();
    const double especieLida = campoDaCarcaca("ID_ESPECIE").toDouble();
    // Going from type 1 to type 3 clears the product, while a run of pieces of the same type and
    // species keeps it, sparing the operator from entering it each time. The remembered values are
    // updated first, so a nested check on the same carcass finds no difference and leaves a newly
    // loaded product alone.
    if (tipoLido != m_sessao->vtipoPecaOld || especieLida != m_sessao->vidEspecieOld) {
        m_sessao->vtipoPecaOld = tipoLido;
        m_sessao->vidEspecieOld = especieLida;
        edtProduto->clear();
        txtProduto->clear();
    }
}

QVariant TF_QuarteioDetalhe::campoDaCarcaca(const char *nome) const
{
    // No open row gives an invalid QVariant, which callers read as 0 or as empty text. Some rely
    // on that: a carcass product of 0 makes the family check step aside.
    if (!Q_DadosEtiqueta->isActive() || Q_DadosEtiqueta->isEmpty())
        return QVariant();
    return Q_DadosEtiqueta->fieldByName(QLatin1String(nome)).value();
}

void TF_QuarteioDetalhe::verificaOrdemDaMateriaPrima(VerificacaoEtiqueta &v)
{
    // Runs after a refused check-weighing too: the operator learns every reason at once.
    const QString descricaoProduto = campoDaCarcaca("DESCRICAO_PRODUTO").toString();
    const QString ordem = QString::number(m_contexto.idTabelaPcp);
    // The product comes from the carcass row and the order from the station's context. If the pair
    // is not found, the method returns after one message, since there is no order date to compare.
    const ConsultasEstacao::MateriaPrimaNaOrdem op = m_consultas->materiaPrimaNaOrdem(campoDaCarcaca("SEQUENCIAL_PRODUTO"), m_contexto.idTabelaPcp);
    if (!op.existe) {
        falhaEtiqueta(v, CR + QCoreApplication::translate("U_QuarteioDetalhe", "Operação não permitida! A matéria-prima %1 não está cadastra na \rOP %2!")
                                 .arg(descricaoProduto, ordem));
        return;
    }
    const bool dados = Q_DadosEtiqueta->isActive() && !Q_DadosEtiqueta->isEmpty();
    const QVariant dataEtiqueta = campoDaCarcaca("DATA_ABATE");
    // Only the days are compared, so differing times on the same day still match. An order line
    // without a slaughter date accepts any date, and without a carcass row there is nothing to
    // compare.
    if (op.dataAbate.isNull() || !dados || op.dataAbate.toDateTime().date() == dataEtiqueta.toDateTime().date())
        return;
    falhaEtiqueta(v, CR + QCoreApplication::translate("U_QuarteioDetalhe", "Operação não permitida! A etiqueta lida pertence a \rdata de abate %1 não cadastrada na OP %2\r para o produto %3")
                             .arg(dataComoTexto(dataEtiqueta.toDateTime()), ordem, descricaoProduto));
}

void TF_QuarteioDetalhe::verificaProdutoNaOrdem(VerificacaoEtiqueta &v, const QString &codigo)
{
    // An empty product is not a failure at this point, because steps 12 and 13 may still propose
    // one.
    if (v.falhou || codigo.isEmpty())
        return;
    const ConsultasEstacao::Produto produto = m_consultas->produto(codigo);
    if (m_consultas->produtoNaOrdem(produto.sequencial, m_contexto.idTabelaPcp))
        return;
    falhaEtiqueta(v, CR + QCoreApplication::translate("U_QuarteioDetalhe", "Operação não permitida! O produto %1 não está cadastrado na \rOP %2!")
                             .arg(produto.descricao, QString::number(m_contexto.idTabelaPcp)));
}

void TF_QuarteioDetalhe::verificaFamiliaDoProduto(VerificacaoEtiqueta &v, const QString &texto, int tipo)
{
    // The product must belong to the carcass product's group within the order's family.
    const double produtoCarcaca = campoDaCarcaca("SEQUENCIAL_PRODUTO_CARCACA").toDouble();
    // Zero means that the row names no carcass product, so there is no group to compare with and
    // the check is skipped.
    if (v.falhou || produtoCarcaca == 0)
        return;
    const QString codigo = edtProduto->text().trimmed();
    // One query serves two purposes. With a code, an empty result means the product does not
    // belong and is refused; without one, "T" is sent in its place and a single result is loaded
    // as the proposal. Several results without a code choose nothing. The piece-type filter is
    // passed only when the label is long enough to hold the type character.
    const QStringList produtos = m_consultas->produtosDaFamilia(produtoCarcaca, m_contexto.idFamilia, codigo.isEmpty() ? QStringLiteral("T") : codigo,
                                                                m_contexto.idTabelaPcp, texto.size() > 15 ? TiposPeca(tipo) : QString());
    if (produtos.isEmpty() && !codigo.isEmpty()) {
        falhaEtiqueta(v, CR + QCoreApplication::translate("U_QuarteioDetalhe", "Atenção!O Produto %1 não esta parametrizado como matéria-prima da família  %2 - %3 da carcaça lida")
                                 .arg(campoDaCarcaca("DESCRICAO_PRODUTO_ESTOQUE").toString(), m_contexto.codigoFamilia, m_contexto.descricaoFamilia));
        btnProduto->setEnabled(true);
        editavel(edtProduto, true);
        // The focus moves only to a field that can take it; the field has just been unlocked so
        // that another product can be entered.
        if (edtProduto->isVisible() && edtProduto->isEnabled())
            edtProduto->setFocus();
    } else if (produtos.size() == 1 && codigo.isEmpty()) {
        carregaProdutoProposto(produtos.first());
    }
}

// A second chance to fill the product when the family step found no single candidate. It never
// replaces a code already in the field, and it acts only for a check started from the label field.
void TF_QuarteioDetalhe::propoeProduto(QWidget *Sender, int tipo)
{
    // The only product of the order that fits the piece is proposed.
    if (!edtProduto->text().trimmed().isEmpty() || Sender != edtManualID)
        return;
    const QStringList produtos = m_consultas->produtosPropostos(tipo, campoDaCarcaca("ID_ESPECIE").toDouble(), m_contexto.idTabelaPcp);
    // With two or more candidates the field stays empty and the choice is left to the operator.
    if (produtos.size() == 1)
        carregaProdutoProposto(produtos.first());
}

void TF_QuarteioDetalhe::verificaEspecieDoProduto(VerificacaoEtiqueta &v, const QString &codigo)
{
    if (v.falhou || codigo.isEmpty())
        return;
    // Asks whether the species of the carcass is among those permitted for the product. The
    // product's code is first turned into its sequential number, which is what the query takes.
    if (m_consultas->especiePermitida(m_consultas->produto(codigo).sequencial, campoDaCarcaca("ID_ESPECIE").toDouble()))
        return;
    falhaEtiqueta(v, CR + QCoreApplication::translate("U_QuarteioDetalhe", "Operação não permitida! A espécie da matéria prima não esta cadastrada como espécie de gado permitida nos "
                                         "Parâmetros do Quarteio do Produto."));
}

void TF_QuarteioDetalhe::verificaSexoDoProduto(VerificacaoEtiqueta &v, const QString &codigo)
{
    if (v.falhou || codigo.isEmpty())
        return;
    const ConsultasEstacao::Produto produto = m_consultas->produto(codigo);
    // Products marked to ignore sex pass before any comparison; for the others the two texts must
    // be equal.
    if (produto.ignorarSexo)
        return;
    if (campoDaCarcaca("SEXO").toString() != produto.sexo)
        falhaEtiqueta(v, CR + QCoreApplication::translate("U_QuarteioDetalhe", "O sexo do produto não é o mesmo da espécie de gado da matéria-prima!"));
}

// Addresses and plan --------------------------------------------------------------------------------

bool TF_QuarteioDetalhe::VerificaEnderecoBloqueado(const QVariant &idEndereco)
{
    // The address and plan rules are kept in the session; the methods here hand it the view and
    // pass its answer on.
    return m_sessao->verificaEnderecoBloqueado(*m_vista, idEndereco);
}

void TF_QuarteioDetalhe::cbxEnderecamentoExit()
{
    // A refused address leaves through an exception, so whatever the caller would do after this
    // handler does not run.
    if (!VerificaEnderecoBloqueado(cbxEnderecamento->keyValue()))
        throw ExceptionHook::Abort();
}

bool TF_QuarteioDetalhe::VerificaCapacidadeEndereco(double idEndereco, double sequencialProduto)
{
    return m_sessao->verificaCapacidadeEndereco(*m_vista, idEndereco, sequencialProduto);
}

void TF_QuarteioDetalhe::VerificaQuantidadePlano()
{
    m_sessao->verificaQuantidadePlano(*m_vista);
}

void TF_QuarteioDetalhe::MensagemLinhaPlano(const QString &texto)
{
    // The braces fill Recusa by position, so a change in the order of its fields has to be carried
    // over here and to the other calls that build one.
    m_apresentador->mostra(Recusa{texto, Recusa::Forma::LinhaPlano, 14, false, {}, {}});
}

// Reading at confirmation --------------------------------------------------------------------------

bool TF_QuarteioDetalhe::RegistroAbateLido(double idRegistro, const QString &meiaETipo)
{
    return m_sessao->registroAbateLido(idRegistro, meiaETipo);
}

void TF_QuarteioDetalhe::LerEtiqueta()
{
    m_sessao->leEtiqueta(*m_vista);
}

bool TF_QuarteioDetalhe::ValidaQuartoTraseiroPA(int tipoPeca, int bandaNumero, double produto, double registro)
{
    return m_sessao->verificaQuartoTraseiroPA(*m_vista, tipoPeca, bandaNumero, produto, registro);
}

// The last check of product against piece at confirmation. It returns nothing: a failure is left
// in m_sessao->erro, which it sets but never clears, so the caller must start with it false. Piece
// type, carcass sex and slaughter record come from the session and must be filled in before the
// call.
void TF_QuarteioDetalhe::ValidaProdutoCarcaca()
{
    // A code may be typed and confirmed without the field's exit having loaded it, which leaves
    // the query closed. Running the exit handler here loads the product first.
    if (!Q_Produto->isActive() && !edtProduto->text().trimmed().isEmpty())
        edtProdutoExit();

    // Read after the exit handler: a product its label check refused has been cleared.
    const QString codigo = edtProduto->text().trimmed();
    if (SequencialProduto(codigo) < 1) {
        // Both cases lack a usable sequential number, but a row in Q_Produto shows that the
        // product exists, so the operator is told that permission is missing rather than that it
        // was not found.
        if (Q_Produto->isActive() && !Q_Produto->isEmpty())
            m_apresentador->mostra(Recusa{QCoreApplication::translate("U_QuarteioDetalhe", "Produto sem permissão nos Parâmetros de Quarteio para produzir na operação!"), Recusa::Forma::Padrao, 24, true, {}, {}});
        else
            m_apresentador->mostra(Recusa{QCoreApplication::translate("U_QuarteioDetalhe", "Produto não Encontrado!!"), Recusa::Forma::Padrao, 26, true, {}, {}});
        m_sessao->erro = true;
    }

    // The error flag is tested again because the step above may just have set it, and one refusal
    // is enough.
    if (!m_sessao->erro && !edtManualID->text().trimmed().isEmpty() && m_sessao->etiqueta_lida) {
        if (!Q_Produto->isActive() || Q_Produto->isEmpty()) {
            MensagemPainel(QCoreApplication::translate("U_QuarteioDetalhe", "Produto não Encontrado!"), 24);
            edtManualID->clear();
            edtProduto->setFocus();
            txtProduto->clear();
            m_sessao->erro = true;
            return;
        }
        Q_ParametroRendimento->close();
        // Type 9, set when PA is typed instead of a label, uses the yield parameters of type 2.
        // Other types go through unchanged, so 3 stays 3.
        Q_ParametroRendimento->paramByName(QStringLiteral("tipo_peca")).setAsInteger(m_sessao->tipo_peca == 9 ? 2 : m_sessao->tipo_peca);
        Q_ParametroRendimento->paramByName(QStringLiteral("sequencial_produto")).setAsFloat(Q_Produto->fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat());
        Q_ParametroRendimento->open();
        // No yield row for this type and product means the product cannot come from this piece.
        // The type only selects the wording; an unexpected one, such as 0, gets the general text.
        if (Q_ParametroRendimento->isEmpty()) {
            QString texto;
            if (m_sessao->tipo_peca == 1)
                texto = QCoreApplication::translate("U_QuarteioDetalhe", "Produto não pertence a família do Traseiro!. Verifique no Parâmetros de Rendimento!!");
            else if (m_sessao->tipo_peca == 2 || m_sessao->tipo_peca == 9)
                texto = QCoreApplication::translate("U_QuarteioDetalhe", "Produto não pertence a família do PA!. Verifique no Parâmetros de Rendimento!!");
            else if (m_sessao->tipo_peca == 3)
                texto = QCoreApplication::translate("U_QuarteioDetalhe", "Produto não pertence a família do Dianteiro!. Verifique no Parâmetros de Rendimento!!");
            else
                texto = QCoreApplication::translate("U_QuarteioDetalhe", "Produto não pertence a família da peça lida!. Verifique no Parâmetros de Rendimento!!");
            MensagemPainel(texto, 13);
            // The label is cleared so that the piece has to be read again with the corrected
            // product, while the focus goes to the product, which is what needs changing.
            edtManualID->clear();
            edtProduto->setFocus();
            m_sessao->erro = true;
            return;
        }
        const bool regraSexo = m_consultas->validaSexo(m_sessao->id_registro_abate);
        // Three conditions must hold before the sexes are compared and found different: the rule
        // applies to this slaughter record, the carcass has a known sex, and the texts differ. A
        // carcass without a recorded sex is therefore let through here.
        if (regraSexo && !m_sessao->sexo_carcaca.isEmpty() && m_sessao->sexo_carcaca != Q_Produto->fieldByName(QStringLiteral("SEXO")).asString()) {
            MensagemPainel(QCoreApplication::translate("U_QuarteioDetalhe", "O Sexo do produto informado não confere com o sexo da carcaça!"), 15);
            edtManualID->clear();
            edtProduto->setFocus();
            txtProduto->clear();
            m_sessao->erro = true;
        }
        // Ends the path for a label that was read, whether or not the sex matched, so the request
        // for a bar code below is never added to it.
        return;
    }
    // Asks for the label only if nothing failed earlier; after a product refusal the operator sees
    // that message alone.
    if (!m_sessao->erro && (edtManualID->text().trimmed().isEmpty() || !m_sessao->etiqueta_lida) && edtManualID->text().trimmed().isEmpty()) {
        MensagemPainel(QCoreApplication::translate("U_QuarteioDetalhe", "É necessário informar o Código de Barras da Carcaça!"), 20);
        edtManualID->clear();
        edtManualID->setFocus();
        m_sessao->erro = true;
    }
}
