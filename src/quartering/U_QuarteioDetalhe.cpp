// The weighing station: its screen, start-up, keys, opening and closing of the weighing, the reset after
// each piece and the grid of the day's pieces.
#include "U_QuarteioDetalhe.h"

#include "DBGrid.h"
#include "DBLookupComboBox.h"
#include "DateEdit.h"
#include "ExceptionHook.h"
#include "MediaPlayer.h"
#include "ModalRunner.h"
#include "NumEdit.h"
#include "PacketFramer.h"
#include "Panel.h"
#include "Query.h"
#include "Rotinas.h"
#include "RotinasBD.h"
#include "U_Mensagem.h"
#include "U_MensagemPadrao.h"
#include "U_Quarteio.h"
#include "U_QuarteioImpressora.h"
#include "U_RotinaBalanca.h"
#include "FormatFloat.h"
#include "NumberFormat.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSerialPort>
#include <QTcpSocket>
#include <QToolButton>
#include <QVBoxLayout>

using ExceptionHook::guarded;

TF_QuarteioDetalhe *F_QuarteioDetalhe = nullptr;
TF_QuarteioImpressora *F_QuarteioImpressora = nullptr;

namespace U_QuarteioDetalhe {
double id_linha_producao = 0;
QDateTime data_producao;
int dias_validade = 0;
bool etiqueta_lida = false;
qint32 id_registro_abate = 0;
qint32 banda = 0;
qint32 tipo_peca = 0;
qint32 id_carcaca_pesagem = 0;
QVariant data_abate;
QString sexo_carcaca;
QString codigo_produto_anterior;
double peso_liquido = 0;
} // namespace U_QuarteioDetalhe

using namespace U_QuarteioDetalhe;

namespace {

const QString kAbrir = QStringLiteral("F1-&Abrir Pesagem");
const QString kEncerrar = QStringLiteral("F1-E&ncerrar Pesagem");
const QString kErro = QStringLiteral("Erro");

QLabel *rotulo(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

constexpr int kPesoPontosMaximo = 30;
constexpr int kPesoPontosMinimo = 16;

// Width of the widest weight the display shows, at a given size.
int larguraPeso(QFont f, int pontos)
{
    f.setPointSize(pontos);
    return QFontMetrics(f).horizontalAdvance(QStringLiteral("-9999.999")) + 8;
}

// A weight as large as its cell allows: 30 points on a wide screen, never below 16, so the three weights
// stay apart and whole on a 1024-pixel terminal too.
class PesoGrande : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        int pontos = kPesoPontosMaximo;
        while (pontos > kPesoPontosMinimo && larguraPeso(font(), pontos) > contentsRect().width())
            --pontos;
        if (font().pointSize() == pontos)
            return;
        QFont f = font();
        f.setPointSize(pontos);
        setFont(f);
    }
};

QLabel *valorPeso(QWidget *parent, const QString &name)
{
    auto *l = new PesoGrande(QStringLiteral("0.000"), parent);
    l->setObjectName(name);
    QFont f = l->font();
    f.setPointSize(kPesoPontosMaximo);
    f.setBold(true);
    l->setFont(f);
    l->setMinimumWidth(larguraPeso(f, kPesoPontosMinimo));
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setStyleSheet(QStringLiteral("color: #00ff00;"));
    return l;
}

QLabel *tituloPeso(QWidget *parent, const QString &name, const QString &text)
{
    auto *l = rotulo(parent, name, text);
    QFont f = l->font();
    f.setPointSize(14);
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color: yellow;"));
    return l;
}

void corDeFundo(QLineEdit *edit, bool janela)
{
    edit->setStyleSheet(janela ? QStringLiteral("background-color: white;") : QStringLiteral("background-color: palette(button);"));
}

QToolButton *corLegenda(QToolButton *b, const QString &texto, const char *cor)
{
    b->setText(texto);
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, QColor(QLatin1String(cor)));
    b->setPalette(p);
    b->setProperty("corLegenda", QLatin1String(cor));
    return b;
}

} // namespace

TLedSwitch::TLedSwitch(QWidget *parent) : QCheckBox(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 28px; height: 28px; border-radius: 14px; border: 2px solid #333; }"
                                 "QCheckBox::indicator:unchecked { background: #400000; }"
                                 "QCheckBox::indicator:checked { background: #00e000; }"));
}

TF_QuarteioDetalhe::TF_QuarteioDetalhe(QWidget *parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_QuarteioDetalhe"));
    setWindowTitle(QStringLiteral("Detalhes da Pesagem do Quarteio"));
    F_QuarteioDetalhe = this;
    montaConsultas();
    montaTela();
    ligaEventos();
    FormCreate();
}

TF_QuarteioDetalhe::~TF_QuarteioDetalhe()
{
    FormDestroy();
    if (F_QuarteioDetalhe == this)
        F_QuarteioDetalhe = nullptr;
}

void TF_QuarteioDetalhe::montaConsultas()
{
    for (Query **q : {&Q_PesagemQuarteio, &Q_Produto, &Q_Tara, &Q_MotivoDesclassificacaoProduto, &Q_ParametroQuarteioProdutoMotivo,
                      &Q_Enderecamento, &Q_ParametroNumeroEtiqueta, &Q_DadosEtiqueta, &Q_ParametoCodigoBarras, &Q_RegistroAbate,
                      &Q_VerificaComposicao, &Q_VerificaRastreabilidade, &Q_ParametroRendimento})
        *q = new Query();

    Q_PesagemQuarteio->sql() = {
        QStringLiteral("SELECT * FROM ("),
        QStringLiteral("SELECT Q.id_quarteio, Q.sequencial_produto, Q.peso, Q.tara, Q.data_movimentacao, Q.usuario_criacao,"),
        QStringLiteral("       Q.Peso - Q.Tara peso_liquido, Q.forma_pesagem, P.Codigo_Produto, P.Descricao descricao_produto,"),
        QStringLiteral("       L.numero_caixa, L.quantidade qtd_pecas, Q.id_lote_entrada, Q.origem,"),
        QStringLiteral("       CASE Q.origem WHEN 'Q' THEN 'Quarteio' WHEN 'E' THEN 'Expedição' WHEN 'G' THEN 'Gancheira'"),
        QStringLiteral("                     WHEN 'R' THEN 'Recepção Produtos' END desc_origem,"),
        QStringLiteral("       CASE Q.forma_pesagem WHEN 'Q' THEN 'Quarteio' WHEN 'C' THEN 'Cortes Menores' WHEN 'P' THEN 'Produção Tendal'"),
        QStringLiteral("                            WHEN 'G' THEN 'Gancheira' WHEN 'R' THEN 'Reprocesso' END desc_pesagem,"),
        QStringLiteral("       E.descricao desc_endereco, L.id_gancheira"),
        QStringLiteral("  FROM Kelda_Pcp.Quarteio Q"),
        QStringLiteral("  JOIN Kelda_Ven.Produto P ON P.Sequencial_Produto = Q.Sequencial_Produto"),
        QStringLiteral("  JOIN Kelda_Pcp.Lote_Entrada L ON Q.id_lote_entrada = L.id_lote_entrada"),
        QStringLiteral("  JOIN kelda_mat.endereco_almoxarifado E ON E.id_endereco_almoxarifado = Q.id_endereco_almoxarifado"),
        QStringLiteral(" WHERE Q.Data_Estorno IS NULL"),
        QStringLiteral("   AND trunc_date(Q.data_movimentacao) = :data_movimentacao"),
        QStringLiteral("   AND Q.Id_Linha_Producao = :linha_producao"),
        QStringLiteral("   AND L.id_tabela_pcp = :id_tabela_pcp"),
        QStringLiteral("   AND Q.origem = 'Q'"),
        QStringLiteral(" ORDER BY Q.id_quarteio DESC"),
        QStringLiteral(") X ORDER BY X.id_quarteio DESC LIMIT 50"),
    };

    Q_ParametroNumeroEtiqueta->sql() = {
        QStringLiteral("select /*PRG#7794*/ p.*, e.sif"),
        QStringLiteral("  from kelda_pcp.parametro_numero_etiqueta p, kelda_fis.empresa e"),
        QStringLiteral(" where p.codigo_empresa = e.codigo_empresa"),
        QStringLiteral("   and e.codigo_empresa = :codigo_empresa"),
    };

    Q_Enderecamento->sql() = {
        QStringLiteral("select ea.id_endereco_almoxarifado, ea.descricao, ea.codigo_almoxarifado, c.id_camara"),
        QStringLiteral("  from kelda_mat.endereco_almoxarifado ea, kelda_mat.camara c"),
        QStringLiteral(" where ea.codigo_almoxarifado = :codigo_almoxarifado"),
        QStringLiteral("   and ea.id_camara = c.id_camara"),
        QStringLiteral("   and c.tipo_camara = 'P'"),
        QStringLiteral("   and ea.ativo = 1"),
        QStringLiteral(" order by ea.busca"),
    };

    Q_Produto->sql() = {
        QStringLiteral("SELECT DISTINCT P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO, P.SEXO, P.TIPO_CLASSIFICACAO,"),
        QStringLiteral("       P.UTILIZA_GANCHEIRA, P.TARA_GANCHEIRA, P.TARA_CARRETILHA,"),
        QStringLiteral("       COALESCE(P.DIAS_VALIDADE, 0) DIAS_VALIDADE, COALESCE(P.QUANTIDADE_EMBALAGEM, 0) QUANTIDADE_EMBALAGEM,"),
        QStringLiteral("       COALESCE(peso_bruto_produto(P.SEQUENCIAL_PRODUTO, P.PESO_LIQUIDO), 0) PESO_BRUTO,"),
        QStringLiteral("       P.QUANTIDADE_CAIXA_PALLET, P.FORMA_MOVIMENTACAO, F.REFERENCIA_RASTREABILIDADE, P.imprime_etiqueta_quarteio"),
        QStringLiteral("  FROM KELDA_PCP.FAMILIA F, KELDA_PCP.FAMILIA_MATERIA_PRIMA FP, KELDA_VEN.PRODUTO P,"),
        QStringLiteral("       KELDA_PCP.ITEM_TABELA_PCP IP, KELDA_PCP.PARAMETRO_QUARTEIO_ESPECIE PQ"),
        QStringLiteral(" WHERE F.REFERENCIA_RASTREABILIDADE = :TIPO"),
        QStringLiteral("   AND F.ID_FAMILIA = FP.ID_FAMILIA"),
        QStringLiteral("   AND P.CODIGO_MATERIAL = FP.CODIGO_MATERIAL"),
        QStringLiteral("   AND IP.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO"),
        QStringLiteral("   AND P.SEQUENCIAL_PRODUTO = PQ.SEQUENCIAL_PRODUTO"),
        QStringLiteral("   AND PQ.ID_ESPECIE_GADO = :ID_ESPECIE_GADO"),
        QStringLiteral("   AND IP.ID_TABELA_PCP = :ID_TABELA_PCP"),
        QStringLiteral("   AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO"),
    };

    Q_Tara->sql() = {
        QStringLiteral("Select /*PRG#7794*/ COALESCE(P.embalagem_individual, 0) embalagem_individual,"),
        QStringLiteral("       COALESCE(P.embalagem_coletiva, 0) embalagem_coletiva,"),
        QStringLiteral("       peso_bruto_produto(P.Sequencial_Produto, 0, :p_qtd_pc, :p_qtd_cx) tara_total,"),
        QStringLiteral("       COALESCE(E.Peso, 0) peso_embalagem"),
        QStringLiteral("  from kelda_ven.produto P"),
        QStringLiteral("  LEFT JOIN kelda_ven.embalagem E ON P.id_embalagem = E.id_embalagem"),
        QStringLiteral(" where P.codigo_produto = :p_codigo_produto"),
    };

    Q_MotivoDesclassificacaoProduto->sql() = {
        QStringLiteral("select m.sigla, m.descricao"),
        QStringLiteral("  from kelda_pec.motivo_desclass_quarteio p, kelda_pec.motivo_desclassificacao m"),
        QStringLiteral(" where p.sigla_motivo_desclassificacao = m.sigla"),
        QStringLiteral("   and p.sequencial_produto = :sequencial_produto"),
    };
    Q_ParametroQuarteioProdutoMotivo->sql() = {
        QStringLiteral("select p.sigla, m.descricao"),
        QStringLiteral("  from kelda_pcp.parametro_quarteio_motivo p, kelda_pec.motivo_desclassificacao m"),
        QStringLiteral(" where p.sigla = m.sigla"),
        QStringLiteral("   and p.sequencial_produto = :sequencial_produto"),
    };

    Q_ParametoCodigoBarras->sql() = {
        QStringLiteral("select i.*"),
        QStringLiteral("  from kelda_pcp.item_parametro_codigo_barras i"),
        QStringLiteral("  join kelda_pcp.parametro_codigo_barras p ON p.id_parametro_codigo_barras = i.id_parametro_codigo_barras"),
        QStringLiteral(" where p.campo_chave = :campo_chave"),
        QStringLiteral("   and (i.coluna_relacionada = :coluna_relacionada OR COALESCE(:coluna_relacionada, '') = '')"),
    };

    Q_DadosEtiqueta->sql() = {
        QStringLiteral("SELECT R.DATA_ABATE, R.ID_ESPECIE, E.DESCRICAO DESCRICAO_ESPECIE, R.ID_LOTE_ABATE, R.SEQUENCIA_ABATE,"),
        QStringLiteral("       CAST(:BANDA AS INTEGER) BANDA, CASE CAST(:TIPO AS INTEGER) WHEN 1 THEN 'Traseiro' WHEN 2 THEN 'Ponta de Agulha' ELSE 'Dianteiro' END DESCRICAO_TIPO,"),
        QStringLiteral("       E.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO DESCRICAO_PRODUTO, CAST(:TIPO AS INTEGER) TIPO, E.SEXO, R.ID_REGISTRO_ABATE,"),
        QStringLiteral("       '' DESCRICAO_PRODUTO_ESTOQUE, 0 SEQUENCIAL_PRODUTO_CARCACA, '' DESCRICAO_GRUPO"),
        QStringLiteral("  FROM KELDA_PEC.REGISTRO_ABATE R"),
        QStringLiteral("  JOIN KELDA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = R.ID_ESPECIE"),
        QStringLiteral("  JOIN KELDA_PEC.CARCACA_PESAGEM CP ON CP.ID_CARCACA_PESAGEM = R.ID_CARCACA_PESAGEM"),
        QStringLiteral("  LEFT JOIN KELDA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = E.SEQUENCIAL_PRODUTO"),
        QStringLiteral(" WHERE R.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE"),
        QStringLiteral("   AND CP.SEQUENCIAL_PRODUTO_CARCACA_1 IS NULL AND CP.SEQUENCIAL_PRODUTO_CARCACA_2 IS NULL"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT R.DATA_ABATE, R.ID_ESPECIE, E.DESCRICAO, R.ID_LOTE_ABATE, R.SEQUENCIA_ABATE,"),
        QStringLiteral("       CAST(:BANDA AS INTEGER), CASE CAST(:TIPO AS INTEGER) WHEN 1 THEN 'Traseiro' WHEN 2 THEN 'Ponta de Agulha' ELSE 'Dianteiro' END,"),
        QStringLiteral("       E.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO, CAST(:TIPO AS INTEGER), E.SEXO, R.ID_REGISTRO_ABATE,"),
        QStringLiteral("       substr(P.CODIGO_PRODUTO || ' - ' || P.DESCRICAO, 1, 80), CP.SEQUENCIAL_PRODUTO_CARCACA_1,"),
        QStringLiteral("       G.CODIGO_GRUPO || ' - ' || G.DESCRICAO"),
        QStringLiteral("  FROM KELDA_PEC.REGISTRO_ABATE R"),
        QStringLiteral("  JOIN KELDA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = R.ID_ESPECIE"),
        QStringLiteral("  JOIN KELDA_PEC.CARCACA_PESAGEM CP ON CP.ID_CARCACA_PESAGEM = R.ID_CARCACA_PESAGEM"),
        QStringLiteral("  JOIN KELDA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = CP.SEQUENCIAL_PRODUTO_CARCACA_1"),
        QStringLiteral("  LEFT JOIN KELDA_PCP.GRUPO G ON G.ID_GRUPO = P.ID_GRUPO"),
        QStringLiteral(" WHERE R.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE AND CAST(:BANDA AS INTEGER) = 1"),
        QStringLiteral("UNION ALL"),
        QStringLiteral("SELECT R.DATA_ABATE, R.ID_ESPECIE, E.DESCRICAO, R.ID_LOTE_ABATE, R.SEQUENCIA_ABATE,"),
        QStringLiteral("       CAST(:BANDA AS INTEGER), CASE CAST(:TIPO AS INTEGER) WHEN 1 THEN 'Traseiro' WHEN 2 THEN 'Ponta de Agulha' ELSE 'Dianteiro' END,"),
        QStringLiteral("       E.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO, P.DESCRICAO, CAST(:TIPO AS INTEGER), E.SEXO, R.ID_REGISTRO_ABATE,"),
        QStringLiteral("       substr(P.CODIGO_PRODUTO || ' - ' || P.DESCRICAO, 1, 80), CP.SEQUENCIAL_PRODUTO_CARCACA_2,"),
        QStringLiteral("       G.CODIGO_GRUPO || ' - ' || G.DESCRICAO"),
        QStringLiteral("  FROM KELDA_PEC.REGISTRO_ABATE R"),
        QStringLiteral("  JOIN KELDA_PEC.ESPECIE_GADO E ON E.ID_ESPECIE_GADO = R.ID_ESPECIE"),
        QStringLiteral("  JOIN KELDA_PEC.CARCACA_PESAGEM CP ON CP.ID_CARCACA_PESAGEM = R.ID_CARCACA_PESAGEM"),
        QStringLiteral("  JOIN KELDA_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = CP.SEQUENCIAL_PRODUTO_CARCACA_2"),
        QStringLiteral("  LEFT JOIN KELDA_PCP.GRUPO G ON G.ID_GRUPO = P.ID_GRUPO"),
        QStringLiteral(" WHERE R.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE AND CAST(:BANDA AS INTEGER) = 2"),
    };

    Q_VerificaRastreabilidade->sql() = {
        QStringLiteral("SELECT Q.* FROM KELDA_PCP.QUARTEIO Q"),
        QStringLiteral(" WHERE Q.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE AND Q.TIPO_PECA = :TIPO_PECA"),
        QStringLiteral("   AND Q.BANDA = :BANDA AND Q.DATA_ESTORNO IS NULL"),
    };
    Q_ParametroRendimento->sql() = {
        QStringLiteral("SELECT m.* FROM KELDA_PCP.FAMILIA f"),
        QStringLiteral("  JOIN KELDA_PCP.FAMILIA_MATERIA_PRIMA m ON f.id_familia = m.id_familia"),
        QStringLiteral("  JOIN KELDA_VEN.PRODUTO p ON p.codigo_material = m.codigo_material"),
        QStringLiteral(" WHERE f.referencia_rastreabilidade = :tipo_peca AND p.sequencial_produto = :sequencial_produto"),
    };
    Q_VerificaComposicao->sql() = {
        QStringLiteral("SELECT prf.sequencial_produto, f.referencia_rastreabilidade"),
        QStringLiteral("  FROM KELDA_VEN.PRODUTO prp"),
        QStringLiteral("  JOIN KELDA_VEN.COMPOSICAO_RASTREABILIDADE cr ON cr.sequencial_produto = prp.sequencial_produto"),
        QStringLiteral("  JOIN KELDA_VEN.PRODUTO prf ON prf.sequencial_produto = cr.sequencial_produto_filho"),
        QStringLiteral("  JOIN KELDA_MAT.MATERIAL m ON m.codigo_material = prf.codigo_material"),
        QStringLiteral("  JOIN KELDA_PCP.FAMILIA_MATERIA_PRIMA fmp ON fmp.codigo_material = m.codigo_material"),
        QStringLiteral("  JOIN KELDA_PCP.FAMILIA f ON fmp.id_familia = f.id_familia"),
        QStringLiteral(" WHERE prp.codigo_produto = :codigo_produto AND f.referencia_rastreabilidade <> :referencia"),
    };
}

void TF_QuarteioDetalhe::montaTela()
{
    btnAbrirPesagem = addSpeedButton(ToolBar1, QStringLiteral("btnAbrirPesagem"), kAbrir, QStringLiteral("Inicia Leitura de Pesos da Balança"),
                                     QStyle::SP_MediaPlay, 150);
    btnEstorno = addSpeedButton(ToolBar1, QStringLiteral("btnEstorno"), QStringLiteral("Ctrl+F2-&Estorno"),
                                QStringLiteral("Estorna última Pesagem"), QStyle::SP_BrowserReload, 120);
    btnUltimaEtiqueta = addSpeedButton(ToolBar1, QStringLiteral("btnUltimaEtiqueta"), QStringLiteral("Ctrl+F3-&Última Etiqueta"),
                                       QStringLiteral("Última Etiqueta"), QStyle::SP_FileIcon, 150);
    btnSegundaViaGarrao = addSpeedButton(ToolBar1, QStringLiteral("btnSegundaViaGarrao"), QStringLiteral("F10-2ª Via Etiq.&Garrão"),
                                         QStringLiteral("Segunda Via de Etiqueta Garrão"), QStyle::SP_FileDialogDetailedView, 150);
    btnSegundaVia = addSpeedButton(ToolBar1, QStringLiteral("btnSegundaVia"), QStringLiteral("F11-2ª &Via Etiq.Estoque"),
                                   QStringLiteral("Segunda Via Etiqueta Estoque"), QStyle::SP_FileDialogContentsView, 150);
    btnImpressora = addSpeedButton(ToolBar1, QStringLiteral("btnImpressora"), QStringLiteral("&Impressora"),
                                   QStringLiteral("Configuração de Etiqueta"), QStyle::SP_ComputerIcon, 90);
    corLegenda(btnAbrirPesagem, kAbrir, "navy");

    QWidget *area = clientArea();
    QFont legivel = area->font();
    legivel.setPointSize(11);

    // Upper area: carcass label on the left, weighing on the right.
    pnlTopo = new QFrame(area);
    pnlTopo->setObjectName(QStringLiteral("pnlTopo"));
    pnlTopo->setMinimumHeight(260);
    pnlTopo->setFont(legivel);
    auto *topo = new QHBoxLayout(pnlTopo);
    topo->setContentsMargins(2, 2, 2, 2);

    grpEtiquetaCarcaca = new QGroupBox(QStringLiteral("Etiqueta Carcaça <F2>"), pnlTopo);
    grpEtiquetaCarcaca->setObjectName(QStringLiteral("grpEtiquetaCarcaca"));
    grpEtiquetaCarcaca->setFixedWidth(327);
    auto *etq = new QGridLayout(grpEtiquetaCarcaca);
    chkManual = new QCheckBox(QStringLiteral("<F6>&Manual ID"), grpEtiquetaCarcaca);
    chkManual->setObjectName(QStringLiteral("chkManual"));
    chkManual->setEnabled(false);
    edtManualID = new QLineEdit(grpEtiquetaCarcaca);
    edtManualID->setObjectName(QStringLiteral("edtManualID"));
    edtManualID->setReadOnly(true);
    corDeFundo(edtManualID, false);
    QFont grande = edtManualID->font();
    grande.setPointSize(14);
    grande.setBold(true);
    edtManualID->setFont(grande);
    etq->addWidget(chkManual, 0, 0, 1, 2);
    etq->addWidget(edtManualID, 1, 0, 1, 2);
    const QList<std::pair<QString, QLabel **>> dados = {
        {QStringLiteral("Espécie:"), &DBText1}, {QStringLiteral("Banda:"), &DBText2},     {QStringLiteral("Tipo:"), &DBText5},
        {QStringLiteral("Data Abate:"), &DBText3}, {QStringLiteral("Lote:"), &DBText4}, {QStringLiteral("Sequencia Abate:"), &DBText6},
    };
    int linha = 2;
    const QStringList nomes = {QStringLiteral("DBText1"), QStringLiteral("DBText2"), QStringLiteral("DBText5"),
                               QStringLiteral("DBText3"), QStringLiteral("DBText4"), QStringLiteral("DBText6")};
    for (int i = 0; i < dados.size(); ++i) {
        etq->addWidget(new QLabel(dados[i].first, grpEtiquetaCarcaca), linha, 0);
        *dados[i].second = rotulo(grpEtiquetaCarcaca, nomes[i], QString());
        QFont b = legivel;
        b.setBold(true);
        (*dados[i].second)->setFont(b);
        etq->addWidget(*dados[i].second, linha++, 1);
    }
    pnlProdutoEstoque = new QFrame(grpEtiquetaCarcaca);
    pnlProdutoEstoque->setObjectName(QStringLiteral("pnlProdutoEstoque"));
    auto *pe = new QHBoxLayout(pnlProdutoEstoque);
    pe->setContentsMargins(0, 0, 0, 0);
    pe->addWidget(new QLabel(QStringLiteral("Produto:"), pnlProdutoEstoque));
    txtProdutoEstoquet = rotulo(pnlProdutoEstoque, QStringLiteral("txtProdutoEstoquet"), QString());
    txtProdutoEstoquet->setWordWrap(true);
    pe->addWidget(txtProdutoEstoquet, 1);
    etq->addWidget(pnlProdutoEstoque, linha++, 0, 1, 2);
    etq->setRowStretch(linha, 1);
    PlayerOK = new TMediaPlayer(QStringLiteral("c:\\work\\ok.wav"), this);
    PlayerOK->setObjectName(QStringLiteral("PlayerOK"));
    PlayerErro = new TMediaPlayer(QStringLiteral("c:\\work\\Erro.wav"), this);
    PlayerErro->setObjectName(QStringLiteral("PlayerErro"));
    topo->addWidget(grpEtiquetaCarcaca);

    grpPesagem = new QGroupBox(QStringLiteral("Pesagem"), pnlTopo);
    grpPesagem->setObjectName(QStringLiteral("grpPesagem"));
    auto *pes = new QVBoxLayout(grpPesagem);
    pnlPesagemTopo = new QFrame(grpPesagem);
    pnlPesagemTopo->setObjectName(QStringLiteral("pnlPesagemTopo"));
    // Two rows, so the address keeps a usable width on a 1024-pixel terminal: order and product above,
    // the address below.
    auto *pt = new QGridLayout(pnlPesagemTopo);
    pt->setContentsMargins(0, 0, 0, 0);
    pt->addWidget(new QLabel(QStringLiteral("Ordem Produção:"), pnlPesagemTopo), 0, 0);
    txtOrdemProducao = rotulo(pnlPesagemTopo, QStringLiteral("txtOrdemProducao"), QString());
    QFont negrito = legivel;
    negrito.setBold(true);
    txtOrdemProducao->setFont(negrito);
    txtOrdemProducao->setMinimumWidth(70);
    pt->addWidget(txtOrdemProducao, 0, 1);
    auto *lblEnd = new QLabel(QStringLiteral("&Endereçamento <F4>:"), pnlPesagemTopo);
    pt->addWidget(lblEnd, 1, 0);
    cbxEnderecamento = new DBLookupComboBox(Q_Enderecamento, QStringLiteral("ID_ENDERECO_ALMOXARIFADO"), QStringLiteral("DESCRICAO"), pnlPesagemTopo);
    cbxEnderecamento->setObjectName(QStringLiteral("cbxEnderecamento"));
    cbxEnderecamento->setMinimumWidth(200);
    lblEnd->setBuddy(cbxEnderecamento);
    pt->addWidget(cbxEnderecamento, 1, 1, 1, 5);
    pt->setColumnStretch(2, 1);
    pt->addWidget(new QLabel(QStringLiteral("Produto <F3>:"), pnlPesagemTopo), 0, 3);
    edtProduto = new QLineEdit(pnlPesagemTopo);
    edtProduto->setObjectName(QStringLiteral("edtProduto"));
    edtProduto->setFixedWidth(110);
    edtProduto->setFont(negrito);
    pt->addWidget(edtProduto, 0, 4);
    btnProduto = new QToolButton(pnlPesagemTopo);
    btnProduto->setObjectName(QStringLiteral("btnProduto"));
    btnProduto->setText(QStringLiteral("..."));
    btnProduto->setFocusPolicy(Qt::NoFocus);
    pt->addWidget(btnProduto, 0, 5);
    pes->addWidget(pnlPesagemTopo);

    pnlPesagemMeio = new QFrame(grpPesagem);
    pnlPesagemMeio->setObjectName(QStringLiteral("pnlPesagemMeio"));
    auto *pm = new QHBoxLayout(pnlPesagemMeio);
    pm->setContentsMargins(0, 0, 0, 0);
    txtProduto = rotulo(pnlPesagemMeio, QStringLiteral("txtProduto"), QString());
    txtProduto->setAlignment(Qt::AlignCenter);
    QFont fprod = legivel;
    fprod.setPointSize(16);
    fprod.setBold(true);
    txtProduto->setFont(fprod);
    txtProduto->setStyleSheet(QStringLiteral("color: navy;"));
    pm->addWidget(txtProduto);
    pes->addWidget(pnlPesagemMeio);

    pnlPesagemBottom = new QFrame(grpPesagem);
    pnlPesagemBottom->setObjectName(QStringLiteral("pnlPesagemBottom"));
    auto *pb = new QHBoxLayout(pnlPesagemBottom);
    pb->setContentsMargins(0, 0, 0, 0);
    chkPesagemAuto = new QCheckBox(QStringLiteral("Pesagem Automática"), pnlPesagemBottom);
    chkPesagemAuto->setObjectName(QStringLiteral("chkPesagemAuto"));
    auto *centro = new QVBoxLayout;
    centro->addWidget(chkPesagemAuto);

    pnlPesagem = new QFrame(pnlPesagemBottom);
    pnlPesagem->setObjectName(QStringLiteral("pnlPesagem"));
    pnlPesagem->setStyleSheet(QStringLiteral("QFrame#pnlPesagem { background-color: black; border-radius: 6px; }"));
    pnlPesagem->setMinimumHeight(110);
    auto *pp = new QGridLayout(pnlPesagem);
    pp->setContentsMargins(10, 8, 10, 8);
    lblPesoBruto = tituloPeso(pnlPesagem, QStringLiteral("lblPesoBruto"), QStringLiteral("Peso Bruto"));
    lblTara = tituloPeso(pnlPesagem, QStringLiteral("lblTara"), QStringLiteral("Tara"));
    lblPesoLiquido = tituloPeso(pnlPesagem, QStringLiteral("lblPesoLiquido"), QStringLiteral("Líquido"));
    txtPesoBruto = valorPeso(pnlPesagem, QStringLiteral("txtPesoBruto"));
    txtTara = valorPeso(pnlPesagem, QStringLiteral("txtTara"));
    txtPesoLiquido = valorPeso(pnlPesagem, QStringLiteral("txtPesoLiquido"));
    pp->addWidget(lblPesoBruto, 0, 0);
    pp->addWidget(lblTara, 0, 1);
    pp->addWidget(lblPesoLiquido, 0, 2);
    pp->addWidget(txtPesoBruto, 1, 0);
    pp->addWidget(txtTara, 1, 1);
    pp->addWidget(txtPesoLiquido, 1, 2);
    for (int coluna = 0; coluna < 3; ++coluna)
        pp->setColumnStretch(coluna, 1);
    lblPesagemDesativada = new QLabel(QString(), pnlPesagem);
    lblPesagemDesativada->setObjectName(QStringLiteral("lblPesagemDesativada"));
    lblPesagemDesativada->setAlignment(Qt::AlignCenter);
    QFont fdes = legivel;
    fdes.setPointSize(28);
    fdes.setBold(true);
    lblPesagemDesativada->setFont(fdes);
    lblPesagemDesativada->setStyleSheet(QStringLiteral("background-color: black; color: red;"));
    lblPesagemDesativada->hide();
    centro->addWidget(pnlPesagem, 1);
    pb->addLayout(centro, 1);

    auto *colunaDireita = new QWidget(pnlPesagemBottom);
    colunaDireita->setFixedWidth(210);
    auto *direita = new QVBoxLayout(colunaDireita);
    direita->setContentsMargins(0, 0, 0, 0);
    auto *taraLinha = new QHBoxLayout;
    auto *lblTaraEd = new QLabel(QStringLiteral("Tara <F8>:"), colunaDireita);
    taraLinha->addWidget(lblTaraEd);
    edtTara = new TNumEdit(colunaDireita);
    edtTara->setObjectName(QStringLiteral("edtTara"));
    edtTara->setDecimals(3);
    edtTara->setShowSeparator(true);
    edtTara->setFixedWidth(100);
    taraLinha->addWidget(edtTara);
    direita->addLayout(taraLinha);
    LedConfirma = new TLedSwitch(colunaDireita);
    LedConfirma->setObjectName(QStringLiteral("LedConfirma"));
    direita->addWidget(LedConfirma, 0, Qt::AlignHCenter);
    btnConfirma = new QPushButton(QStringLiteral("<F5> - &Confirma"), colunaDireita);
    btnConfirma->setObjectName(QStringLiteral("btnConfirma"));
    btnConfirma->setMinimumHeight(48);
    QFont fconf = legivel;
    fconf.setPointSize(13);
    fconf.setBold(true);
    btnConfirma->setFont(fconf);
    direita->addWidget(btnConfirma);
    direita->addStretch(1);
    pb->addWidget(colunaDireita);
    pes->addWidget(pnlPesagemBottom, 1);
    topo->addWidget(grpPesagem, 1);
    clientLayout()->addWidget(pnlTopo);

    // Lower area: the day's pieces and the message bar.
    pnlBottom = new QFrame(area);
    pnlBottom->setObjectName(QStringLiteral("pnlBottom"));
    auto *bottom = new QVBoxLayout(pnlBottom);
    bottom->setContentsMargins(2, 2, 2, 2);
    grdPesagemQuarteio = new DBGrid(Q_PesagemQuarteio, pnlBottom);
    grdPesagemQuarteio->setObjectName(QStringLiteral("grdPesagemQuarteio"));
    grdPesagemQuarteio->setFont(legivel);
    grdPesagemQuarteio->setColumns({
        {QStringLiteral("CODIGO_PRODUTO"), QStringLiteral("Produto"), 109},
        {QStringLiteral("DESCRICAO_PRODUTO"), QStringLiteral("Descrição"), 259},
        {QStringLiteral("QTD_PECAS"), QStringLiteral("Peças"), 100, QStringLiteral("0.0"), Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("PESO"), QStringLiteral("Peso"), 100, QStringLiteral(",0.000;(,0.000)"), Qt::AlignRight | Qt::AlignVCenter},
        {QStringLiteral("NUMERO_CAIXA"), QStringLiteral("Série"), 209},
        {QStringLiteral("DESC_PESAGEM"), QStringLiteral("Tipo"), 90},
        {QStringLiteral("DESC_ENDERECO"), QStringLiteral("Endereço"), 219},
        {QStringLiteral("DESC_ORIGEM"), QStringLiteral("Origem"), 80},
    });
    bottom->addWidget(grdPesagemQuarteio, 1);
    pnlMensagem = new QFrame(pnlBottom);
    pnlMensagem->setObjectName(QStringLiteral("pnlMensagem"));
    pnlMensagem->setStyleSheet(QStringLiteral("QFrame#pnlMensagem { background-color: black; }"));
    pnlMensagem->setMinimumHeight(44);
    auto *pmsg = new QHBoxLayout(pnlMensagem);
    lblMensagem = new TLabel(pnlMensagem);
    lblMensagem->setObjectName(QStringLiteral("lblMensagem"));
    lblMensagem->setCaption(QStringLiteral("Mensagem de Leitura"));
    lblMensagem->setAlignment(Qt::AlignCenter);
    QFont fmsg = legivel;
    fmsg.setPointSize(18);
    fmsg.setBold(true);
    lblMensagem->setFont(fmsg);
    lblMensagem->setStyleSheet(QStringLiteral("color: yellow;"));
    pmsg->addWidget(lblMensagem);
    bottom->addWidget(pnlMensagem);
    clientLayout()->addWidget(pnlBottom, 1);

    criaDispositivos();

    // The station fills the terminal's screen; the size below is what it returns to when restored.
    resize(1280, 800);
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TF_QuarteioDetalhe::ligaEventos()
{
    connect(btnAbrirPesagem, &QToolButton::clicked, this, guarded([this] { btnAbrirPesagemClick(); }));
    connect(btnImpressora, &QToolButton::clicked, this, guarded([this] { btnImpressoraClick(); }));
    connect(btnProduto, &QToolButton::clicked, this, guarded([this] { btnProdutoClick(); }));
    connect(chkManual, &QCheckBox::clicked, this, guarded([this] { chkManualClick(); }));
    connect(grdPesagemQuarteio, &DBGrid::afterOpen, this, [this] { Q_PesagemQuarteioAfterOpen(); });

    setExitHandler(edtManualID, [this] { edtManualIDExit(); });
    setExitHandler(edtProduto, [this] { edtProdutoExit(); });
    setExitHandler(edtTara, [this] { edtTaraExit(); });
    setExitHandler(cbxEnderecamento, [this] { cbxEnderecamentoExit(); });
    edtProduto->installEventFilter(this);
    // The label field shows what it holds in upper case, as it is checked.
    connect(edtManualID, &QLineEdit::textEdited, this, [this](const QString &t) {
        const QString upper = t.toUpper();
        if (upper != t) {
            const int pos = edtManualID->cursorPosition();
            edtManualID->setText(upper);
            edtManualID->setCursorPosition(pos);
        }
    });
}

void TF_QuarteioDetalhe::FormCreate()
{
    TF_Single_Form5::FormCreate();
    objBalanca = new TBalanca();
    AjustaSeparadores();
    vtipoPecaOld = 0;
    vidEspecieOld = 0;
    F_QuarteioImpressora = new TF_QuarteioImpressora(this);
}

void TF_QuarteioDetalhe::FormDestroy()
{
    delete grdPesagemQuarteio; // its model reads Q_PesagemQuarteio until it goes
    grdPesagemQuarteio = nullptr;
    delete cbxEnderecamento;
    cbxEnderecamento = nullptr;
    delete objBalanca;
    objBalanca = nullptr;
    if (F_QuarteioImpressora && F_QuarteioImpressora->parent() == this) {
        delete F_QuarteioImpressora;
        F_QuarteioImpressora = nullptr;
    }
    for (Query *q : {Q_PesagemQuarteio, Q_Produto, Q_Tara, Q_MotivoDesclassificacaoProduto, Q_ParametroQuarteioProdutoMotivo,
                     Q_Enderecamento, Q_ParametroNumeroEtiqueta, Q_DadosEtiqueta, Q_ParametoCodigoBarras, Q_RegistroAbate,
                     Q_VerificaComposicao, Q_VerificaRastreabilidade, Q_ParametroRendimento})
        delete q;
    Q_PesagemQuarteio = nullptr;
}

bool TF_QuarteioDetalhe::pesagemAberta() const
{
    return btnAbrirPesagem->text() == kEncerrar;
}

void TF_QuarteioDetalhe::FormShow()
{
    TF_Single_Form5::FormShow();
    m_fechada = false;
    TF_Quarteio *lista = F_Quarteio;
    Query *par = lista->Q_Parametros;
    Query *lin = lista->Q_Linha;

    ProcessoEtiqueta = par->fieldByName(QStringLiteral("imprime_etiq_estoque_quartos")).asInteger() == 1;
    ProcessoEtiquetaProduto = par->fieldByName(QStringLiteral("imprime_etiq_estoque_quartos")).asInteger() == 2;

    Q_ParametroNumeroEtiqueta->close();
    Q_ParametroNumeroEtiqueta->paramByName(QStringLiteral("codigo_empresa")).setAsFloat(lin->fieldByName(QStringLiteral("codigo_empresa")).asFloat());
    Q_ParametroNumeroEtiqueta->open();

    const Field almox = lin->fieldByName(QStringLiteral("codigo_almoxarifado_producao"));
    if (almox.isNull() || almox.asString().trimmed().isEmpty()) {
        ModalRunner::error(this, kErro, QStringLiteral("É necessário informar o Almoxarifado de Produção no Cadastro de Linha de Produção! "));
    } else {
        Q_Enderecamento->close();
        Q_Enderecamento->paramByName(QStringLiteral("codigo_almoxarifado")).setAsFloat(almox.asFloat());
        Q_Enderecamento->open();
        cbxEnderecamento->reload();
    }

    const Field endereco = lin->fieldByName(QStringLiteral("id_endereco_almoxarifado"));
    if (endereco.isNull() || endereco.asString().trimmed().isEmpty()) {
        ModalRunner::error(this, kErro, QStringLiteral("É necessário informar o Endereço do Almoxarifado no Cadastro de Linha de Produção! "));
    } else {
        id_endereco_almox = endereco.asFloat();
        cbxEnderecamento->setKeyValue(QVariant(id_endereco_almox));
        Query q;
        q.sql() = {
            QStringLiteral("select E.Codigo_Almoxarifado, E.id_endereco_almoxarifado"),
            QStringLiteral("  from kelda_mat.almoxarifado A, kelda_mat.endereco_almoxarifado E"),
            QStringLiteral(" where A.Codigo_Almoxarifado = E.Codigo_Almoxarifado"),
            QStringLiteral("   and E.ATIVO = 1"),
            QStringLiteral("   and E.id_endereco_almoxarifado = :id_endereco_almoxarifado"),
        };
        q.paramByName(QStringLiteral("id_endereco_almoxarifado")).setAsFloat(id_endereco_almox);
        q.open();
        if (q.isEmpty())
            ModalRunner::error(this, kErro, QStringLiteral("Endereço do Almoxarifado Inválido"));
        else
            codigo_almox = double(q.fieldByName(QStringLiteral("Codigo_Almoxarifado")).asInteger());
    }

    id_linha_producao = lin->fieldByName(QStringLiteral("id_linha_producao")).asFloat();
    data_producao = DataServidor();

    const double limite = par->fieldByName(QStringLiteral("limite_peso_minimo_quarteio")).asFloat();
    if (limite <= 0) {
        ExibeMensagem(QStringLiteral("Limite de Peso Mínimo muito baixo (") + FormatFloat(QStringLiteral("##0.00 %"), limite)
                          + QStringLiteral(") informado nos Parâmetros de Produção(Pesagem Quarteio)!") + QChar(13)
                          + QStringLiteral("A abertura de Novas Pesagens pode demorar mais tempo com valores baixos."),
                      18);
    }

    const Field entrada = par->fieldByName(QStringLiteral("tipo_mov_quarteio_entrada"));
    if (entrada.isNull() || entrada.asString().trimmed().isEmpty()) {
        ModalRunner::error(this, kErro,
                           QStringLiteral("É necessário informar o Tipo de Movimento de Entrada do Quarteio no Cadastro de Parâmetros de Produção! "));
    } else {
        tipo_movimento_entrada = entrada.asFloat();
        especie_movimento = par->hasField(QStringLiteral("especie_mov_entrada"))
                                ? par->fieldByName(QStringLiteral("especie_mov_entrada")).asString()
                                : QString();
    }
    const Field saida = par->fieldByName(QStringLiteral("tipo_mov_quarteio_saida"));
    if (saida.isNull() || saida.asString().trimmed().isEmpty()) {
        ModalRunner::error(this, kErro,
                           QStringLiteral("É necessário informar o Tipos de Movimento de Saída do Quarteio no Cadastro de Parâmetros de Produção! "));
    } else {
        tipo_movimento_saida = saida.asFloat();
    }
    const Field layout = par->fieldByName(QStringLiteral("layout_quarteio"));
    if (layout.isNull() || layout.asString().trimmed().isEmpty()) {
        ModalRunner::error(this, kErro,
                           QStringLiteral("É necessário configurar o Layout de Etiqueta do Quarteio no Cadastro de Parâmetros de Produção! "));
    } else if (LayoutAtivo(layout.asFloat()) != 0) {
        id_layout = layout.asFloat();
    } else {
        ModalRunner::error(this, kErro, QStringLiteral("O Layout (") + layout.asString() + QStringLiteral(") encontra-se inativo! Por favor, verifique! "));
    }

    txtOrdemProducao->setText(QString::number(lista->id_tabela_pcp));
    nomeTerminal = NomeEstacao();

    parametroPeriferico = CarregaParametrizacaoPeriferico(int(lin->fieldByName(QStringLiteral("codigo_empresa")).asInteger()), nomeTerminal,
                                                          int(lista->Q_Parametro_Balanca->fieldByName(QStringLiteral("ID_PARAMETRO_BALANCA_ITEM")).asInteger()));
    ConfiguraBalanca();

    const bool etiquetas = (ProcessoEtiqueta || ProcessoEtiquetaProduto) && lista->ativa;
    for (QToolButton *b : {btnUltimaEtiqueta, btnSegundaVia, btnImpressora}) {
        b->setEnabled(etiquetas);
        b->setVisible(etiquetas);
    }

    pnlMensagem->show();
    lblMensagem->show();
    lblMensagem->setCaption(QString());
    LedConfirma->setLigado(false);
    Estorno = false;
    PesoMinimoNovaPesagem = 0;
    Nova_Pesagem = true;
    txtProduto->clear();
    btnConfirma->setEnabled(false);
    chkPesagemAuto->setEnabled(false);
    edtTara->setEnabled(false);
    corLegenda(btnAbrirPesagem, kAbrir, "navy");
    edtManualID->setFocus();
    etiqueta_lida = false;
    Pesando = false;

    if (parametroPeriferico.TerminalSemPortaSerial == 0)
        AbreBalanca();

    chkManual->setChecked(parametroPeriferico.TipoLeitor == QLatin1String("L"));
    chkManualClick();
    AbreLeitor();

    F_QuarteioImpressora->CarregaPortaImpressora(QStringLiteral("F_QuarteioDetalhe"));

    PlayerOK->setEnabled(QFileInfo::exists(PlayerOK->FileName()));
    if (PlayerOK->Enabled())
        PlayerOK->Open();

    txtOrdemProducao->setText(QString::number(lista->id_tabela_pcp));
    ReiniciaPesagem(true);
}

void TF_QuarteioDetalhe::done(int r)
{
    if (!m_fechada) {
        m_fechada = true;
        ExceptionHook::guard([this] { FormClose(); });
    }
    TF_Single_Form5::done(r);
}

void TF_QuarteioDetalhe::FormClose()
{
    Pesando = false;
    FechaDispositivos();
    try {
        F_QuarteioImpressora->GravaPortaImpressora(QStringLiteral("F_QuarteioDetalhe"));
    } catch (...) {
    }
}

bool TF_QuarteioDetalhe::previewKeyPress(QKeyEvent *event)
{
    FormKeyDown(event);
    return TF_Single_Form5::previewKeyPress(event);
}

void TF_QuarteioDetalhe::FormKeyDown(QKeyEvent *event)
{
    const int key = event->key();
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    ExceptionHook::guard([&] {
        if (key == Qt::Key_F1)
            btnAbrirPesagem->click();
        if (key == Qt::Key_F2) {
            chkManual->setFocus();
            if (ctrl)
                btnEstorno->click();
        }
        if (key == Qt::Key_F3) {
            edtProduto->setFocus();
            if (ctrl)
                btnUltimaEtiqueta->click();
        }
        if (key == Qt::Key_F4)
            cbxEnderecamento->setFocus();
        if (key == Qt::Key_F5 && btnConfirma->isEnabled())
            btnConfirma->click();
        if (key == Qt::Key_F6) {
            chkManual->setChecked(!chkManual->isChecked());
            chkManualClick();
        }
        if (key == Qt::Key_F8)
            edtTara->setFocus();
        if (key == Qt::Key_F10 && btnSegundaViaGarrao->isVisible())
            btnSegundaViaGarrao->click();
        if (key == Qt::Key_F11 && btnSegundaVia->isEnabled())
            btnSegundaVia->click();
    });
}

bool TF_QuarteioDetalhe::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtProduto) {
        if (event->type() == QEvent::FocusIn)
            ExceptionHook::guard([this] { edtProdutoEnter(); });
        else if (event->type() == QEvent::KeyPress) {
            bool usada = false;
            ExceptionHook::guard([&] { usada = edtProdutoKeyDown(static_cast<QKeyEvent *>(event)); });
            if (usada)
                return true;
        }
    }
    return TF_Single_Form5::eventFilter(watched, event);
}

void TF_QuarteioDetalhe::mostraPesos(const QString &bruto, const QString &tara, const QString &liquido)
{
    txtPesoBruto->setText(bruto);
    txtTara->setText(tara);
    txtPesoLiquido->setText(liquido);
}

void TF_QuarteioDetalhe::confirmacao(bool ligada)
{
    if (ligada)
        LedConfirma->setEnabled(true);
    LedConfirma->setLigado(ligada);
    btnConfirma->setEnabled(ligada);
}

void TF_QuarteioDetalhe::btnAbrirPesagemClick()
{
    if (!btnAbrirPesagem->isEnabled())
        return;
    chkPesagemAuto->setEnabled(true);
    edtTara->setEnabled(true);
    edtManualID->clear();
    edtManualID->setFocus();
    if (btnAbrirPesagem->text() != kAbrir) {
        corLegenda(btnAbrirPesagem, kAbrir, "green");
        Nova_Pesagem = false;
        Pesando = false;
        lblPesagemDesativada->setText(QStringLiteral("Pesagem Desativada"));
        lblPesagemDesativada->setGeometry(0, 0, pnlPesagem->width() - 4, pnlPesagem->height());
        lblPesagemDesativada->show();
        lblPesagemDesativada->raise();
        lblPesoBruto->clear();
        lblTara->clear();
        lblPesoLiquido->clear();
        mostraPesos(QString(), QString(), QString());
    } else {
        corLegenda(btnAbrirPesagem, kEncerrar, "red");
        Nova_Pesagem = true;
        Pesando = false;
        lblPesagemDesativada->hide();
        lblPesoBruto->setText(QStringLiteral("Peso Bruto"));
        lblTara->setText(QStringLiteral("Tara"));
        lblPesoLiquido->setText(QStringLiteral("Líquido"));
        mostraPesos(QStringLiteral("0.000"), QStringLiteral("0.000"), QStringLiteral("0.000"));
    }
    chkManualClick();
}

void TF_QuarteioDetalhe::ReiniciaPesagem(bool LimpaProduto)
{
    Atualiza_Grids();
    id_carcaca_pesagem = 0;
    id_registro_abate = 0;
    banda = 0;
    tipo_peca = 0;
    data_abate = QVariant();
    AjustaSeparadores();
    if (edtManualID->isVisible() && edtManualID->isEnabled() && !edtManualID->isReadOnly() && parametroPeriferico.TipoLeitor == QLatin1String("L"))
        edtManualID->setFocus();
    Q_DadosEtiqueta->close();
    DBText1->clear();
    DBText2->clear();
    DBText3->clear();
    DBText4->clear();
    DBText5->clear();
    DBText6->clear();
    txtProdutoEstoquet->clear();
    if (LimpaProduto) {
        edtProduto->clear();
        btnProduto->setEnabled(false);
        edtProduto->setReadOnly(true);
        corDeFundo(edtProduto, false);
        txtProduto->clear();
    }
    erro = false;
    Pesando = false;
    Nova_Pesagem = false;
    lblPesagemDesativada->hide();
    lblPesagemDesativada->clear();
    lblPesoBruto->setText(QStringLiteral("Peso Bruto"));
    lblTara->setText(QStringLiteral("Tara"));
    lblPesoLiquido->setText(QStringLiteral("Líquido"));
    mostraPesos(QStringLiteral("0.000"), QStringLiteral("0.000"), QStringLiteral("0.000"));
    LedConfirma->setLigado(false);
    btnConfirma->setEnabled(false);
    lblMensagem->setCaption(QString());
    edtManualID->clear();
}

void TF_QuarteioDetalhe::Atualiza_Grids()
{
    TF_Quarteio *lista = F_Quarteio;
    const QDate dia = lista->edtDataMovimento->date();
    if (dia.isValid())
        Q_PesagemQuarteio->paramByName(QStringLiteral("data_movimentacao")).setAsDate(dia);
    else
        Q_PesagemQuarteio->paramByName(QStringLiteral("data_movimentacao")).clear(FieldType::Date);
    Q_PesagemQuarteio->paramByName(QStringLiteral("linha_producao")).setAsFloat(lista->Q_Linha->fieldByName(QStringLiteral("id_linha_producao")).asFloat());
    Q_PesagemQuarteio->paramByName(QStringLiteral("id_tabela_pcp")).setAsFloat(lista->id_tabela_pcp);
    grdPesagemQuarteio->open();
}

void TF_QuarteioDetalhe::Q_PesagemQuarteioAfterOpen()
{
    // The weight field's own format; the grid's weight column keeps its three decimals over it.
    grdPesagemQuarteio->queryModel()->setFieldDisplayFormat(QStringLiteral("PESO"), QStringLiteral("##,###,##0.0"));
}

// Messages ------------------------------------------------------------------------------------------

void TF_QuarteioDetalhe::MensagemPainel(const QString &texto, int tamanho)
{
    auto *f = new TF_Mensagem(this);
    QFont font = f->Panel1->font();
    font.setPointSize(tamanho);
    f->Panel1->setFont(font);
    f->Panel1->setCaption(texto);
    f->SpeedButton2->hide();
    f->SpeedButton3->hide();
    f->SpeedButton1->show();
    f->showModal();
    delete f;
}

void TF_QuarteioDetalhe::MensagemLinha(const QString &texto, int tamanho)
{
    auto *f = new TF_Mensagem(this);
    QFont font = f->Panel1->font();
    font.setPointSize(12);
    f->Panel1->setFont(font);
    f->Panel1->setCaption(QString());
    f->SpeedButton2->hide();
    f->SpeedButton3->hide();
    f->lblPnlMsg->show();
    if (tamanho > 0) {
        QFont lf = f->lblPnlMsg->font();
        lf.setPointSize(tamanho);
        f->lblPnlMsg->setFont(lf);
    }
    f->lblPnlMsg->setCaption(texto);
    f->showModal();
    delete f;
}
