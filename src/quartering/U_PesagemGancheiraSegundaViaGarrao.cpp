#include "U_PesagemGancheiraSegundaViaGarrao.h"

#include "DataError.h"
#include "Database.h"
#include "DateEdit.h"
#include "ExceptionHook.h"
#include "ModalRunner.h"
#include "NumEdit.h"
#include "OracleDialect.h"
#include "PortIni.h"
#include "Query.h"
#include "ServicoParametros.h"
#include "RotinasBD.h"
#include "U_EnvioImpressora.h"
#include "U_EtiquetaZPL.h"
#include "U_GeraEtiquetaProducao.h"
#include "U_MensagemPadrao.h"
#include "U_VerificaSenha.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSaveFile>
#include <QToolButton>
#include <memory>
#include <QCoreApplication>

namespace {

const QString kSecao = QStringLiteral("F_PesagemGancheiraSegundaViaGarrao");
const QString kChave = QStringLiteral("PORT");
// Operator texts are looked up when shown, in the language active then.
QString kInformacao() { return QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "..::Informação::.."); }
QString kSemData() { return QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "ATENÇÃO! É necessário informar a Data do Abate. Por favor verifique."); }
QString kSemSequencia() { return QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "ATENÇÃO! É necessário informar a Sequencia do Abate. Por favor verifique."); }
QString kSemPeca() { return QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "É necessário informar uma das peças para realizar a impressão!"); }
QString kSemBanda() { return QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "É necessário informar uma das bandas para realizar a impressão!"); }
QString kSemDados()
{
    return QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "ATENÇÃO! Não foi encontrado dados para a Data Abate e Sequencia informada. Por favor verifique.");
}
QString kSemLayout()
{
    return QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "É necessário informar o layout e quantidade de etiquetas a ser impressa no programa \"Parâmetros Compra de Gado\" !");
}
QString kSemPermissao()
{
    return QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "Usuário sem permissão para emitir segunda via de etiqueta! Verifique as permissões no cadastro de funcionário!");
}

void informa(QWidget *tela, const QString &texto)
{
    ModalRunner::information(tela, kInformacao(), texto);
    throw ExceptionHook::Abort();
}

// Writes one key of an INI section and leaves every other line of the file as it was (the first line
// may be the graphics upload's "[PORTA] " line, which is no INI line at all).
void GravaChaveIni(const QString &arquivo, const QString &secao, const QString &chave, const QString &valor)
{
    QByteArray antes;
    QFile leitura(arquivo);
    if (leitura.size() > kTamanhoMaximoArquivoPortas)
        return; // no port file: rewriting it would lose what was not read
    if (leitura.open(QIODevice::ReadOnly))
        antes = leitura.readAll();
    leitura.close();
    QList<QByteArray> linhas = antes.isEmpty() ? QList<QByteArray>() : antes.split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    const QByteArray novaLinha = (chave + QLatin1Char('=') + valor).toLocal8Bit() + '\r';
    int secaoEm = -1;
    int fimSecao = int(linhas.size());
    for (int i = 0; i < linhas.size(); ++i) {
        const QString linha = QString::fromLocal8Bit(linhas.at(i)).trimmed();
        const bool cabecalho = linha.startsWith(QLatin1Char('[')) && linha.endsWith(QLatin1Char(']'));
        if (cabecalho && secaoEm >= 0) {
            fimSecao = i;
            break;
        }
        if (cabecalho && linha.mid(1, linha.size() - 2).trimmed() == secao)
            secaoEm = i;
        else if (secaoEm >= 0 && linha.section(QLatin1Char('='), 0, 0).trimmed() == chave && linha.contains(QLatin1Char('='))) {
            linhas[i] = novaLinha;
            secaoEm = -2; // written in place
            break;
        }
    }
    if (secaoEm == -1)
        linhas << QByteArray('[' + secao.toLocal8Bit() + "]\r") << novaLinha;
    else if (secaoEm >= 0)
        linhas.insert(fimSecao, novaLinha);
    QSaveFile escrita(arquivo);
    if (!escrita.open(QIODevice::WriteOnly))
        return;
    escrita.write(linhas.join('\n') + '\n');
    escrita.commit();
}

QString LeChaveIni(const QString &arquivo, const QString &secao, const QString &chave, const QString &padrao)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return padrao;
    const QHash<QString, QString> valores = SecaoIni(f.read(kTamanhoMaximoArquivoPortas), secao);
    return valores.value(chave, padrao);
}

// The four carcass values a classification layout's query may name, each bound with its type; any
// other parameter stays unbound and fails when the query is opened.
void PreparaConsultaCarcaca(Query &q, const QString &sql, const TCarcacaGarrao &c)
{
    static const QHash<QString, FieldType> tipos{{QStringLiteral("CRACHA"), FieldType::String},
                                                 {QStringLiteral("DATA_ABATE"), FieldType::DateTime},
                                                 {QStringLiteral("EMPRESA"), FieldType::Float},
                                                 {QStringLiteral("ID_CARCACA_PESAGEM"), FieldType::Float}};
    q.close();
    q.setSql(OracleDialect::typedParameters(q.database().dialect().engine(), sql, tipos));
    for (const QString &nome : q.paramNames()) {
        const QString chave = nome.toUpper();
        if (chave == QLatin1String("CRACHA"))
            q.paramByName(nome).setAsString(c.cracha);
        else if (chave == QLatin1String("DATA_ABATE"))
            q.paramByName(nome).setValue(FieldType::DateTime, c.dataAbate);
        else if (chave == QLatin1String("EMPRESA"))
            q.paramByName(nome).setValue(FieldType::Float, c.codigoEmpresa);
        else if (chave == QLatin1String("ID_CARCACA_PESAGEM"))
            q.paramByName(nome).setValue(FieldType::Float, c.idCarcacaPesagem);
    }
}

// The layout's rows narrowed to the chosen pieces (key 1) and halves (key 2) of the keyed IN-list.
QString FiltraPecasEBandas(const QString &sql)
{
    return QStringLiteral("SELECT T.*") + QLatin1Char('\r') + QStringLiteral("  FROM (") + sql + QStringLiteral(" ) T ")
        + QLatin1Char('\r') + QStringLiteral(" WHERE ORIGEM IN (SELECT NUMERO FROM KELDA.CLAUSULA_IN WHERE CHAVE = 1)   ")
        + QLatin1Char('\r') + QStringLiteral("   AND BANDA  IN (SELECT CARACTER FROM KELDA.CLAUSULA_IN WHERE CHAVE = 2) ");
}

bool TemPecaEBanda(const Query &dados)
{
    if (!dados.hasField(QStringLiteral("ORIGEM")) || !dados.hasField(QStringLiteral("BANDA")))
        return false;
    return !dados.fieldByName(QStringLiteral("ORIGEM")).isNull() && !dados.fieldByName(QStringLiteral("BANDA")).isNull();
}

QCheckBox *caixa(const QString &nome, const QString &texto, QWidget *pai)
{
    auto *c = new QCheckBox(texto, pai);
    c->setObjectName(nome);
    c->setChecked(true);
    return c;
}

} // namespace

TF_PesagemGancheiraSegundaViaGarrao::TF_PesagemGancheiraSegundaViaGarrao(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(kSecao);
    setWindowTitle(QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "Impressão 2ª Via Etiqueta Garrão"));

    B_Confirmar = addSpeedButton(ToolBar1, QStringLiteral("B_Confirmar"), QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "&Confirmar"), QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "Fechar a tela"),
                                 QStyle::SP_DialogOkButton);
    connect(B_Confirmar, &QToolButton::clicked, this, ExceptionHook::guarded([this] { B_ConfirmarClick(); }));
    criaControles();
    criaConsultas();
    FormCreate();
}

void TF_PesagemGancheiraSegundaViaGarrao::criaControles()
{
    QWidget *area = clientArea();
    lblDataAbate = new QLabel(QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "Data Abate"), area);
    edtDataAbate = new DateEdit(area);
    edtDataAbate->setObjectName(QStringLiteral("edtDataAbate"));
    lblSequencia = new QLabel(QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "Sequência"), area);
    edtSequencia = new TNumEdit(area);
    edtSequencia->setObjectName(QStringLiteral("edtSequencia"));
    edtSequencia->setDecimals(0);
    edtSequencia->setShowSeparator(true);
    lblPorta = new QLabel(QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "Porta"), area);
    cmbPortaImpressora = new QComboBox(area);
    cmbPortaImpressora->setObjectName(QStringLiteral("cmbPortaImpressora"));
    cmbPortaImpressora->setEditable(false);
    cmbPortaImpressora->addItems({QStringLiteral("PRN"), QStringLiteral("TSPRN"), QStringLiteral("LPT1"), QStringLiteral("LPT2"),
                                  QStringLiteral("LPT3"), QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3")});

    grpPeca = new QGroupBox(QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "Peça:"), area);
    chkTraserio = caixa(QStringLiteral("chkTraserio"), QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "Traseiro"), grpPeca);
    chkPontaAgulha = caixa(QStringLiteral("chkPontaAgulha"), QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "Ponta De Agulha"), grpPeca);
    chkDianteiro = caixa(QStringLiteral("chkDianteiro"), QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "Dianteiro"), grpPeca);
    auto *pecas = new QHBoxLayout(grpPeca);
    pecas->addWidget(chkTraserio);
    pecas->addWidget(chkPontaAgulha);
    pecas->addWidget(chkDianteiro);
    grpBanda = new QGroupBox(QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "Banda:"), area);
    chkBandaA = caixa(QStringLiteral("chkBandaA"), QStringLiteral("A"), grpBanda);
    chkBandaB = caixa(QStringLiteral("chkBandaB"), QStringLiteral("B"), grpBanda);
    auto *bandas = new QHBoxLayout(grpBanda);
    bandas->addWidget(chkBandaA);
    bandas->addWidget(chkBandaB);

    auto *grade = new QGridLayout();
    grade->addWidget(lblDataAbate, 0, 0);
    grade->addWidget(edtDataAbate, 0, 1);
    grade->addWidget(lblSequencia, 1, 0);
    grade->addWidget(edtSequencia, 1, 1);
    grade->addWidget(lblPorta, 2, 0);
    grade->addWidget(cmbPortaImpressora, 2, 1);
    grade->addWidget(grpPeca, 3, 0, 1, 2);
    grade->addWidget(grpBanda, 4, 0, 1, 2);
    clientLayout()->addLayout(grade);
}

void TF_PesagemGancheiraSegundaViaGarrao::criaConsultas()
{
    Q_RegistroAbate = new Query(QStringLiteral("Data_Base"));
    Q_RegistroAbate->addLine(QStringLiteral("SELECT r.sequencia_abate, r.data_abate, r.cracha, r.codigo_empresa, r.id_carcaca_pesagem"));
    Q_RegistroAbate->addLine(QStringLiteral("  FROM kelda_pec.registro_abate r"));
    Q_RegistroAbate->addLine(QStringLiteral(" WHERE r.data_abate = :data_abate"));
    Q_RegistroAbate->addLine(QStringLiteral("   AND r.sequencia_abate = :sequencia"));
    Q_ParametroGado = new Query(QStringLiteral("Data_Base"));
    Q_ParametroGado->setSql(QStringLiteral(
        "SELECT /*PRG# 7184*/ p.exibir_media_pesagem_carcaca Media, p.tara_pesagem_carcaca, p.codigo_almoxarifado_padrao,\n"
        "       p.codigo_tipo_movimentacao, p.utiliza_end_class_final, p.grava_dados_porta, p.imprime_romaneio_final,\n"
        "       p.aguarda_estabilizacao, p.etq_abate_sem_rastreabilidade, p.porta_impressao_etq_abate, p.id_layout_etq_abate,\n"
        "       p.quando_imp_etq_carcaca_abate, p.perc_desconto_acerto_preco, p.utiliza_desconto_default_preco,\n"
        "       CASE WHEN COALESCE(p.quantidade_etiquetas, 0) = 0 THEN 1 ELSE p.quantidade_etiquetas END QUANTIDADE_ETIQUETAS,\n"
        "       p.layout_etiqueta_classificacao LAYOUT_ETIQUETA_CLASSIFICACAO,\n"
        "       l.ativo etiqueta_classificacao_ativa, l.novo_layout\n"
        "  FROM kelda_pec.parametros p\n"
        "  LEFT JOIN kelda_ven.layout_exp l ON p.layout_etiqueta_classificacao = l.id_layout_exp\n"
        " WHERE p.codigo_empresa = :codigo_empresa"));
    Q_Campos = new Query(QStringLiteral("Data_Base"));
    Q_Campos->setSql(QStringLiteral(
        "SELECT /*PRG# 7570*/ R.ORDEM ORDEM_REGISTRO, L.ID_LAYOUT_EXP_CAMPO, L.ID_LAYOUT_EXP_REGISTRO, L.ORDEM, L.TIPO,\n"
        "       L.FORMATO, L.TAMANHO, L.CONTEUDO, L.NOME\n"
        "  FROM KELDA_VEN.LAYOUT_EXP_CAMPO L\n"
        "  JOIN KELDA_VEN.LAYOUT_EXP_REGISTRO R ON L.ID_LAYOUT_EXP_REGISTRO = R.ID_LAYOUT_EXP_REGISTRO\n"
        " WHERE R.ID_LAYOUT_EXP = :ID_LAYOUT_EXP\n"
        " ORDER BY R.ORDEM, L.ORDEM"));
    Q_Sql = new Query(QStringLiteral("Data_Base"));
}

TF_PesagemGancheiraSegundaViaGarrao::~TF_PesagemGancheiraSegundaViaGarrao()
{
    delete Q_RegistroAbate;
    delete Q_ParametroGado;
    delete Q_Campos;
    delete Q_Sql;
}

void TF_PesagemGancheiraSegundaViaGarrao::FormShow()
{
    TF_Single_Form5::FormShow();
    cmbPortaImpressora->setCurrentIndex(0);
    const QString lida = LeChaveIni(arquivoPorta(), kSecao, kChave, cmbPortaImpressora->currentText());
    cmbPortaImpressora->setCurrentIndex(cmbPortaImpressora->findText(lida)); // a port not in the list selects none
}

void TF_PesagemGancheiraSegundaViaGarrao::FormClose()
{
    GravaChaveIni(arquivoPorta(), kSecao, kChave, cmbPortaImpressora->currentText());
}

void TF_PesagemGancheiraSegundaViaGarrao::done(int result)
{
    FormClose();
    TF_Single_Form5::done(result);
}

void TF_PesagemGancheiraSegundaViaGarrao::B_ConfirmarClick()
{
    if (!edtDataAbate->date().isValid())
        informa(this, kSemData());
    if (edtSequencia->Value() <= 0)
        informa(this, kSemSequencia());
    if (!chkTraserio->isChecked() && !chkPontaAgulha->isChecked() && !chkDianteiro->isChecked())
        informa(this, kSemPeca());
    if (!chkBandaA->isChecked() && !chkBandaB->isChecked())
        informa(this, kSemBanda());
    registraPecasEBandas();
    ImprimeSegundaViaGarrao();
}

void TF_PesagemGancheiraSegundaViaGarrao::registraPecasEBandas()
{
    LimpaClausulaIn(1);
    LimpaClausulaIn(2);
    const QList<QPair<QCheckBox *, int>> pecas{{chkTraserio, 1}, {chkPontaAgulha, 2}, {chkDianteiro, 3}};
    for (const auto &[marca, numero] : pecas) {
        if (marca->isChecked())
            InsereClausulaIn(1, QVariant(numero));
    }
    if (chkBandaA->isChecked())
        InsereClausulaIn(2, QVariant(QStringLiteral("A")));
    if (chkBandaB->isChecked())
        InsereClausulaIn(2, QVariant(QStringLiteral("B")));
}

TCarcacaGarrao TF_PesagemGancheiraSegundaViaGarrao::localizaCarcaca()
{
    Q_RegistroAbate->close();
    Q_RegistroAbate->paramByName(QStringLiteral("data_abate")).setAsDate(edtDataAbate->date());
    Q_RegistroAbate->paramByName(QStringLiteral("sequencia")).setAsFloat(double(edtSequencia->Value()));
    Q_RegistroAbate->open();
    if (Q_RegistroAbate->isEmpty()) {
        ModalRunner::error(this, QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "Erro"), kSemDados());
        throw ExceptionHook::Abort();
    }
    TCarcacaGarrao c;
    c.cracha = Q_RegistroAbate->fieldByName(QStringLiteral("cracha")).asString();
    c.dataAbate = Q_RegistroAbate->fieldByName(QStringLiteral("data_abate")).value();
    c.codigoEmpresa = Q_RegistroAbate->fieldByName(QStringLiteral("codigo_empresa")).value();
    c.idCarcacaPesagem = Q_RegistroAbate->fieldByName(QStringLiteral("id_carcaca_pesagem")).value();
    return c;
}

void TF_PesagemGancheiraSegundaViaGarrao::ImprimeSegundaViaGarrao()
{
    const TCarcacaGarrao carcaca = localizaCarcaca();
    Q_ParametroGado->close();
    Q_ParametroGado->paramByName(QStringLiteral("codigo_empresa")).setValue(FieldType::Float, carcaca.codigoEmpresa);
    Q_ParametroGado->open();
    porta = cmbPortaImpressora->currentText();
    const double idLayout = Q_ParametroGado->isEmpty() ? 0 : Q_ParametroGado->fieldByName(QStringLiteral("LAYOUT_ETIQUETA_CLASSIFICACAO")).asFloat();
    if (idLayout == 0) {
        ModalRunner::warning(this, QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "Aviso"), kSemLayout());
        throw ExceptionHook::Abort();
    }
    if (Q_ParametroGado->fieldByName(QStringLiteral("etiqueta_classificacao_ativa")).asFloat() == 0) {
        ModalRunner::error(this, QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "Erro"),
                           QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "O Layout (%1) encontra-se inativo! Por favor, verifique! ")
                               .arg(TextoIdLayout(idLayout)));
        throw ExceptionHook::Abort();
    }
    const int copias = qMax(1, int(Q_ParametroGado->fieldByName(QStringLiteral("QUANTIDADE_ETIQUETAS")).asInteger()));
    QString sql = BuscaCampo(QStringLiteral("KELDA_VEN.LAYOUT_EXP"), QStringLiteral("SQL"), QStringLiteral("ID_LAYOUT_EXP"), QString(),
                             TextoIdLayout(idLayout))
                      .toString();
    PreparaConsultaCarcaca(*Q_Sql, sql, carcaca);
    Q_Sql->open();
    if (Q_Sql->isEmpty()) {
        ModalRunner::error(this, QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "Erro"), kSemDados());
        throw ExceptionHook::Abort();
    }
    // A layout that says which piece and half each row is gets only the chosen ones; any other prints all.
    if (TemPecaEBanda(*Q_Sql))
        sql = FiltraPecasEBandas(sql);
    if (Q_ParametroGado->fieldByName(QStringLiteral("novo_layout")).asFloat() != 0)
        imprimeLayoutNovo(idLayout, copias, sql, carcaca);
    else
        imprimeLayoutAntigo(idLayout, copias, sql, carcaca);
}

// The label worker renders and prints in the background; the screen stays open for the next carcass.
void TF_PesagemGancheiraSegundaViaGarrao::imprimeLayoutNovo(double idLayout, int copias, const QString &sql, const TCarcacaGarrao &carcaca)
{
    TEtiqueta etq = TEtiqueta::SomenteImpressao(idLayout, porta, copias);
    etq.sqlFixaImpressao = sql;
    etq.cracha = carcaca.cracha;
    etq.dataAbate = carcaca.dataAbate;
    etq.codigoEmpresa = carcaca.codigoEmpresa;
    etq.idCarcacaPesagem = carcaca.idCarcacaPesagem;
    TGeraEtiquetaTesteira::CriarEtq(etq, false);
}

QString TF_PesagemGancheiraSegundaViaGarrao::MontaColunaGarrao(const TColunasDados &colunas, bool primeira) const
{
    // Only "V" is a variable field here; any other kind, unicode included, prints its content as it stands.
    const bool variavel = Q_Campos->fieldByName(QStringLiteral("TIPO")).asString() == QLatin1String("V");
    const QString conteudo = Q_Campos->fieldByName(QStringLiteral("CONTEUDO")).asString();
    TipoColunaLayout tipo = TipoColunaLayout::Outro;
    if (variavel) {
        const int coluna = int(colunas.nomes.indexOf(conteudo));
        if (coluna < 0)
            throw DataError(QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "Campo (%1) do Layout não existe no SQL da Etiqueta!")
                                .arg(conteudo));
        tipo = colunas.tipos.at(coluna);
    }
    const QString expressao = MontaExpressaoColuna(variavel ? QStringLiteral("V") : QStringLiteral("C"), tipo, true, false, conteudo,
                                                   Q_Campos->fieldByName(QStringLiteral("FORMATO")).asString(),
                                                   Q_Campos->fieldByName(QStringLiteral("TAMANHO")).asString(),
                                                   Q_Campos->fieldByName(QStringLiteral("ORDEM_REGISTRO")).asString());
    if (expressao.isEmpty())
        return {};
    if (primeira)
        return QStringLiteral("SELECT ") + expressao;
    return (variavel ? QStringLiteral(", ") : QStringLiteral("\r, ")) + expressao;
}

// Written straight to the port: every line of every row, the whole set once per copy. The port is opened
// first, so a port that cannot be opened leaves everything as it was.
void TF_PesagemGancheiraSegundaViaGarrao::imprimeLayoutAntigo(double idLayout, int copias, const QString &sql, const TCarcacaGarrao &carcaca)
{
    SaidaImpressora saida(porta, porta == QLatin1String("TSPRN"), ConfiguracaoImpressao::carrega());
    if (!saida.abre())
        throw ErroImpressao(QCoreApplication::translate("U_PesagemGancheiraSegundaViaGarrao", "Problemas ao abrir a porta %1 da impressora !").arg(porta), saida.erro());
    const TColunasDados colunas = ColunasDados(*Q_Sql);
    Q_Campos->close();
    Q_Campos->paramByName(QStringLiteral("ID_LAYOUT_EXP")).setAsFloat(idLayout);
    Q_Campos->open();
    QString TempSQL;
    for (Q_Campos->first(); !Q_Campos->eof(); Q_Campos->next())
        TempSQL += MontaColunaGarrao(colunas, TempSQL.isEmpty());
    const Dialect::Engine engine = Q_Sql->database().dialect().engine();
    const QString tabela = OracleDialect::derivedTable(engine, sql, colunas.nomes);
    PreparaConsultaCarcaca(*Q_Sql, TempSQL.isEmpty() ? QStringLiteral("SELECT NULL LINHA FROM ") + tabela : TempSQL + QStringLiteral("   FROM ") + tabela,
                           carcaca);
    Q_Sql->open();
    const QStringList linhas = LinhasEtiqueta(*Q_Sql);
    QByteArray texto;
    for (const QString &linha : linhas)
        texto += CodificaAnsi(linha) + "\r\n";
    for (int copia = 0; copia < copias; ++copia) {
        if (!saida.escreve(texto))
            throw ErroImpressao(MensagemFalhaEnviar(), saida.erro());
    }
    if (!saida.fecha())
        throw ErroImpressao(MensagemFalhaFechar(), saida.erro());
    SetaDataUtilizacaoLayout(QStringLiteral("Data_Base"), idLayout);
}

void SegundaViaGarrao(QWidget *estacao)
{
    auto login = std::make_unique<TF_VerificaSenha>(estacao);
    login->showModal();
    if (!login->Conectou)
        return;
    if (!ServicoParametros::PermiteSegundaVia(login->Usuario->text())) {
        ExibeMensagemPadrao(kSemPermissao(), 27, true);
        return;
    }
    auto tela = std::make_unique<TF_PesagemGancheiraSegundaViaGarrao>(estacao);
    tela->showModal();
}
