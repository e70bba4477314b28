-- Quarteio plant database: tables, sequences and indexes.
--
-- Portable DDL shared by SQLite and PostgreSQL. The plant database creator
-- splits this file at each statement end, creates the schemas (PostgreSQL) or
-- attaches one file per schema (SQLite), and rewrites sequences, indexes and
-- BLOB for the engine. Keep to the rules the creator relies on: one statement
-- per chunk, no semicolon inside a statement, comments on their own lines,
-- types NUMERIC / VARCHAR / TEXT / TIMESTAMP / BLOB only, lower-case names,
-- schema-qualified tables, index names unique across the database.
--
-- Weights are kilograms, ids are numbers, dates are timestamps to the second.

-- ===========================================================================
-- kelda: suite core
-- ===========================================================================

-- Lets the creator recognise a plant database and upgrade it later (the
-- creator keeps its one row). The one-row table dual is the creator's too.
CREATE TABLE kelda.schema_version (
    version NUMERIC NOT NULL
);

-- SQLite only: logins of the station. Never a password in clear: a slow
-- salted hash in crypt(3)'s format (older plants: a salt and the hex SHA-256
-- of salt followed by password, replaced once the password is known again).
CREATE TABLE kelda.kelda_user (
    user_name     VARCHAR(60) PRIMARY KEY,
    salt          VARCHAR(64) NOT NULL,
    password_hash VARCHAR(128) NOT NULL
);

-- Session tables. Each connection sees and deletes only its own rows: the
-- module reads the views kelda.kelda_session, kelda.clausula_in and
-- kelda_fis.inconsistencia_contabilizacao (made for each engine by the dialect
-- scripts), which keep to the rows whose sessao is the connection's key,
-- kelda_session_id(). Rows of connections that ended are removed on connect.

-- Session parameters handed over by the host ("*BDE*" + parameter name).
CREATE TABLE kelda.kelda_session_base (
    sessao  VARCHAR(100) NOT NULL,
    name    VARCHAR(200),
    c_value TEXT,
    n_value NUMERIC
);

CREATE INDEX ix_kelda_session_base ON kelda.kelda_session_base (sessao, name);

-- The suite's one-row configuration table.
CREATE TABLE kelda.config_kelda (
    versao_controle_estoque NUMERIC(2)
);

-- Keyed IN-list: a caller clears its key, inserts values, then filters with
-- an IN subquery on the key.
CREATE TABLE kelda.clausula_in_base (
    sessao   VARCHAR(100) NOT NULL,
    chave    NUMERIC(10),
    numero   NUMERIC,
    data     TIMESTAMP,
    caracter VARCHAR(4000)
);

CREATE INDEX ix_clausula_in_base ON kelda.clausula_in_base (sessao, chave);

-- Companies a database user may work for (read by permissao_empresa).
CREATE TABLE kelda.usuario_empresa (
    usuario        VARCHAR(60) NOT NULL,
    codigo_empresa NUMERIC(10) NOT NULL,
    PRIMARY KEY (usuario, codigo_empresa)
);

-- User wording of database errors (read by pkg_erro_mensagem_*): of the rows
-- whose fragment occurs in the raw message, the one with the longest fragment
-- (the most specific), then the first by id, gives the wording.
-- The rows below are written so that an upgrade can run them again.
CREATE TABLE kelda.mensagem_erro (
    id_mensagem_erro NUMERIC(10) PRIMARY KEY,
    trecho           VARCHAR(400) NOT NULL,
    mensagem         VARCHAR(2000) NOT NULL
);

-- A live record of a carcass piece that is already there (PostgreSQL names
-- the index, SQLite its columns): the longer fragment wins over the general
-- duplicate wording.
INSERT INTO kelda.mensagem_erro (id_mensagem_erro, trecho, mensagem)
SELECT 20, 'duplicate key value violates unique constraint "ux_quarteio_peca_viva"',
       'Esta Etiqueta já foi lida!'
 WHERE NOT EXISTS (SELECT 1 FROM kelda.mensagem_erro WHERE id_mensagem_erro = 20);

INSERT INTO kelda.mensagem_erro (id_mensagem_erro, trecho, mensagem)
SELECT 21, 'UNIQUE constraint failed: quarteio.id_registro_abate, quarteio.banda, quarteio.tipo_peca',
       'Esta Etiqueta já foi lida!'
 WHERE NOT EXISTS (SELECT 1 FROM kelda.mensagem_erro WHERE id_mensagem_erro = 21);

INSERT INTO kelda.mensagem_erro (id_mensagem_erro, trecho, mensagem)
SELECT 1, 'duplicate key value violates unique constraint',
       'Operação não permitida! O registro já existe no banco de dados.'
 WHERE NOT EXISTS (SELECT 1 FROM kelda.mensagem_erro WHERE id_mensagem_erro = 1);

INSERT INTO kelda.mensagem_erro (id_mensagem_erro, trecho, mensagem)
SELECT 2, 'UNIQUE constraint failed',
       'Operação não permitida! O registro já existe no banco de dados.'
 WHERE NOT EXISTS (SELECT 1 FROM kelda.mensagem_erro WHERE id_mensagem_erro = 2);

INSERT INTO kelda.mensagem_erro (id_mensagem_erro, trecho, mensagem)
SELECT 3, 'violates not-null constraint',
       'Operação não permitida! Um campo obrigatório não foi informado.'
 WHERE NOT EXISTS (SELECT 1 FROM kelda.mensagem_erro WHERE id_mensagem_erro = 3);

INSERT INTO kelda.mensagem_erro (id_mensagem_erro, trecho, mensagem)
SELECT 4, 'NOT NULL constraint failed',
       'Operação não permitida! Um campo obrigatório não foi informado.'
 WHERE NOT EXISTS (SELECT 1 FROM kelda.mensagem_erro WHERE id_mensagem_erro = 4);

INSERT INTO kelda.mensagem_erro (id_mensagem_erro, trecho, mensagem)
SELECT 5, 'database is locked',
       'O banco de dados está ocupado por outra operação. Tente novamente.'
 WHERE NOT EXISTS (SELECT 1 FROM kelda.mensagem_erro WHERE id_mensagem_erro = 5);

INSERT INTO kelda.mensagem_erro (id_mensagem_erro, trecho, mensagem)
SELECT 6, 'server closed the connection',
       'A conexão com o banco de dados foi perdida. Verifique a rede e tente novamente.'
 WHERE NOT EXISTS (SELECT 1 FROM kelda.mensagem_erro WHERE id_mensagem_erro = 6);

INSERT INTO kelda.mensagem_erro (id_mensagem_erro, trecho, mensagem)
SELECT 7, 'could not connect to server',
       'Não foi possível conectar ao banco de dados. Verifique a rede e tente novamente.'
 WHERE NOT EXISTS (SELECT 1 FROM kelda.mensagem_erro WHERE id_mensagem_erro = 7);

-- ===========================================================================
-- kelda_fis: companies, accounting
-- ===========================================================================

CREATE TABLE kelda_fis.empresa (
    codigo_empresa NUMERIC(10) PRIMARY KEY,
    razao_social   VARCHAR(120),
    nome_fantasia  VARCHAR(120),
    cnpj           VARCHAR(20),
    sif            VARCHAR(20)
);

-- Accounting inconsistencies recorded for the session that hit them (a
-- session table, see kelda.kelda_session_base).
CREATE TABLE kelda_fis.inconsistencia_contabilizacao_base (
    sessao         VARCHAR(100) NOT NULL,
    codigo_empresa NUMERIC(10),
    data           TIMESTAMP,
    chave          VARCHAR(100),
    especie        VARCHAR(30),
    documento      VARCHAR(60),
    descricao_erro TEXT
);

CREATE INDEX ix_inconsistencia_contabilizacao_base ON kelda_fis.inconsistencia_contabilizacao_base (sessao);

-- ===========================================================================
-- kelda_rh: staff
-- ===========================================================================

CREATE TABLE kelda_rh.funcionario (
    id_funcionario          NUMERIC(10) PRIMARY KEY,
    nome                    VARCHAR(120),
    username                VARCHAR(60),
    permite_impressao_2_via NUMERIC(1)
);

CREATE INDEX ix_funcionario_username ON kelda_rh.funcionario (username);

-- ===========================================================================
-- kelda_mat: warehouses and storage addresses
-- ===========================================================================

CREATE TABLE kelda_mat.almoxarifado (
    codigo_almoxarifado     NUMERIC(10) PRIMARY KEY,
    descricao               VARCHAR(100),
    codigo_empresa          NUMERIC(10),
    id_entidade_relacionada NUMERIC(10)
);

CREATE INDEX ix_almoxarifado_entidade ON kelda_mat.almoxarifado (id_entidade_relacionada);

CREATE TABLE kelda_mat.camara (
    id_camara           NUMERIC(10) PRIMARY KEY,
    descricao           VARCHAR(100),
    tipo_camara         VARCHAR(1),
    codigo_almoxarifado NUMERIC(10)
);

CREATE TABLE kelda_mat.endereco_almoxarifado (
    id_endereco_almoxarifado  NUMERIC(10) PRIMARY KEY,
    codigo_almoxarifado       NUMERIC(10),
    id_camara                 NUMERIC(10),
    descricao                 VARCHAR(100),
    busca                     VARCHAR(30),
    situacao                  VARCHAR(1),
    tipo_endereco             VARCHAR(1),
    alocado                   NUMERIC(1),
    numero_posicoes           NUMERIC(10),
    modo_armazenagem          VARCHAR(1),
    permite_misturar_produtos NUMERIC(1),
    ativo                     NUMERIC(1)
);

CREATE INDEX ix_endereco_almox_almox ON kelda_mat.endereco_almoxarifado (codigo_almoxarifado, ativo);

CREATE TABLE kelda_mat.motivo_bloqueio_endereco (
    id_motivo_bloqueio_endereco NUMERIC(10) PRIMARY KEY,
    descricao                   VARCHAR(100)
);

CREATE TABLE kelda_mat.historico_bloqueio_endereco (
    id_historico_bloqueio_endereco NUMERIC(10) PRIMARY KEY,
    id_endereco_almoxarifado       NUMERIC(10),
    id_motivo_bloqueio_endereco    NUMERIC(10),
    tipo                           VARCHAR(1),
    data                           TIMESTAMP,
    observacao                     VARCHAR(400),
    usuario                        VARCHAR(60)
);

CREATE INDEX ix_hist_bloqueio_endereco ON kelda_mat.historico_bloqueio_endereco (id_endereco_almoxarifado, data);

CREATE TABLE kelda_mat.material (
    codigo_material     NUMERIC(10) PRIMARY KEY,
    descricao           VARCHAR(120),
    codigo_almoxarifado NUMERIC(10)
);

CREATE TABLE kelda_mat.parametro_materiais (
    codigo_empresa       NUMERIC(10) PRIMARY KEY,
    dias_futuros_estoque NUMERIC(5)
);

CREATE TABLE kelda_mat.tipo_movimentacao (
    codigo_tipo_movimentacao NUMERIC(10) PRIMARY KEY,
    descricao                VARCHAR(100),
    especie_relacionada      VARCHAR(10)
);

-- ===========================================================================
-- kelda_ven: products, label layouts, sales
-- ===========================================================================

CREATE TABLE kelda_ven.embalagem (
    id_embalagem NUMERIC(10) PRIMARY KEY,
    descricao    VARCHAR(100),
    peso         NUMERIC(12,3)
);

CREATE TABLE kelda_ven.produto (
    sequencial_produto        NUMERIC(10) PRIMARY KEY,
    codigo_produto            VARCHAR(20) NOT NULL,
    descricao                 VARCHAR(120),
    codigo_material           NUMERIC(10),
    id_grupo                  NUMERIC(10),
    codigo_almoxarifado       NUMERIC(10),
    codigo_unidade_medida     VARCHAR(6),
    tipo_peca                 NUMERIC(2),
    sexo                      VARCHAR(1),
    ignorar_sexo              NUMERIC(1),
    tipo_classificacao        VARCHAR(10),
    utiliza_gancheira         NUMERIC(1),
    tara_gancheira            NUMERIC(12,3),
    tara_carretilha           NUMERIC(12,3),
    dias_validade             NUMERIC(5),
    quantidade_embalagem      NUMERIC(10),
    peso_liquido              NUMERIC(12,3),
    quantidade_caixa_pallet   NUMERIC(10),
    forma_movimentacao        VARCHAR(1),
    imprime_etiqueta_quarteio NUMERIC(1),
    quarto_traseiro           NUMERIC(1),
    id_embalagem              NUMERIC(10),
    embalagem_individual      NUMERIC(12,3),
    embalagem_coletiva        NUMERIC(12,3),
    limite_peso_minimo        NUMERIC(12,3),
    limite_peso_maximo        NUMERIC(12,3),
    ativo                     NUMERIC(1)
);

CREATE INDEX ix_produto_codigo ON kelda_ven.produto (codigo_produto);

CREATE INDEX ix_produto_material ON kelda_ven.produto (codigo_material);

CREATE INDEX ix_produto_grupo ON kelda_ven.produto (id_grupo);

-- Product descriptions per label language.
CREATE TABLE kelda_ven.produto_pcp (
    sequencial_produto NUMERIC(10) NOT NULL,
    id_idioma          NUMERIC(10) NOT NULL,
    descricao          VARCHAR(200),
    PRIMARY KEY (sequencial_produto, id_idioma)
);

-- Pieces that make up a product, by traceability reference.
CREATE TABLE kelda_ven.composicao_rastreabilidade (
    id_composicao_rastreabilidade NUMERIC(10) PRIMARY KEY,
    sequencial_produto            NUMERIC(10),
    sequencial_produto_filho      NUMERIC(10)
);

CREATE INDEX ix_composicao_rastr_produto ON kelda_ven.composicao_rastreabilidade (sequencial_produto);

CREATE TABLE kelda_ven.ordem_venda (
    id_ordem_venda   NUMERIC(10) PRIMARY KEY,
    codigo_empresa   NUMERIC(10),
    id_destino_abate NUMERIC(10),
    data_emissao     TIMESTAMP
);

CREATE TABLE kelda_ven.recepcao_produto (
    id_recepcao_produto   NUMERIC(10) PRIMARY KEY,
    id_ordemrecebimento   NUMERIC(10),
    data_recepcao         TIMESTAMP,
    codigo_empresa        NUMERIC(10),
    tipo_certificado      VARCHAR(10),
    certificado_sanitario VARCHAR(40)
);

-- Label layouts: SQL of the label data and, for new-style layouts, one ZPL
-- template per printer resolution.
CREATE TABLE kelda_ven.layout_exp (
    id_layout_exp          NUMERIC(10) PRIMARY KEY,
    descricao              VARCHAR(120),
    prefixo                VARCHAR(20),
    extensao               VARCHAR(10),
    tipo                   VARCHAR(10),
    id_idioma              NUMERIC(10),
    sql                    TEXT,
    ativo                  NUMERIC(1),
    novo_layout            NUMERIC(1),
    layout_etiqueta        TEXT,
    layout_etiqueta_300dpi TEXT,
    layout_etiqueta_600dpi TEXT,
    data_utilizacao        TIMESTAMP
);

CREATE TABLE kelda_ven.layout_exp_registro (
    id_layout_exp_registro NUMERIC(10) PRIMARY KEY,
    id_layout_exp          NUMERIC(10),
    ordem                  NUMERIC(5),
    fixo                   NUMERIC(1)
);

CREATE INDEX ix_layout_exp_registro_layout ON kelda_ven.layout_exp_registro (id_layout_exp, ordem);

CREATE TABLE kelda_ven.layout_exp_campo (
    id_layout_exp_campo    NUMERIC(10) PRIMARY KEY,
    id_layout_exp_registro NUMERIC(10),
    ordem                  NUMERIC(5),
    tipo                   VARCHAR(1),
    formato                VARCHAR(60),
    tamanho                NUMERIC(5),
    conteudo               VARCHAR(400),
    nome                   VARCHAR(60),
    elimina_espaco_vazio   NUMERIC(1)
);

CREATE INDEX ix_layout_exp_campo_registro ON kelda_ven.layout_exp_campo (id_layout_exp_registro, ordem);

-- Graphics packages a layout needs.
CREATE TABLE kelda_ven.layout_exp_grf (
    id_layout_exp NUMERIC(10) NOT NULL,
    id_pacote_grf NUMERIC(10) NOT NULL,
    PRIMARY KEY (id_layout_exp, id_pacote_grf)
);

-- ===========================================================================
-- kelda_pcp: production control
-- ===========================================================================

CREATE TABLE kelda_pcp.linha_producao (
    id_linha_producao            NUMERIC(10) PRIMARY KEY,
    codigo_empresa               NUMERIC(10),
    descricao                    VARCHAR(100),
    codigo_fabrica               VARCHAR(10),
    codigo_almoxarifado_producao NUMERIC(10),
    id_endereco_almoxarifado     NUMERIC(10),
    dias_limite_data_abate       NUMERIC(5),
    ativa                        NUMERIC(1),
    tipo_processo                VARCHAR(1)
);

CREATE INDEX ix_linha_producao_empresa ON kelda_pcp.linha_producao (codigo_empresa, tipo_processo);

-- Lines a database user may weigh on.
CREATE TABLE kelda_pcp.usuario_linha_producao (
    id_linha_producao NUMERIC(10) NOT NULL,
    usuario           VARCHAR(60) NOT NULL,
    PRIMARY KEY (id_linha_producao, usuario)
);

CREATE INDEX ix_usuario_linha_usuario ON kelda_pcp.usuario_linha_producao (usuario);

-- Scale models.
CREATE TABLE kelda_pcp.balanca (
    id_balanca                 NUMERIC(10) PRIMARY KEY,
    nome_modelo_balanca        VARCHAR(60),
    rotina                     VARCHAR(5),
    forma_envio_peso           NUMERIC(2),
    posicao_inicio_seq_pesagem NUMERIC(5),
    tamanho_seq_pesagem        NUMERIC(5)
);

-- Devices of a work station (one header per company and station name).
CREATE TABLE kelda_pcp.parametro_balanca (
    id_parametro_balanca           NUMERIC(10) PRIMARY KEY,
    codigo_empresa                 NUMERIC(10),
    estacao                        VARCHAR(60),
    balanca                        VARCHAR(60),
    resolucao_impressora_zebra     VARCHAR(1),
    armazena_buffer                NUMERIC(1),
    bits_dados                     NUMERIC(2),
    bits_parada                    NUMERIC(3,1),
    bits_segundos                  NUMERIC(7),
    caracter_estab                 VARCHAR(5),
    caracter_zerada                VARCHAR(5),
    casas_decimais_arredonda_peso  NUMERIC(2),
    controle_fluxo                 VARCHAR(20),
    fim_string                     NUMERIC(5),
    inicio_string                  NUMERIC(5),
    intervalo_peso                 NUMERIC(10),
    mascara_string_peso            VARCHAR(60),
    numero_decimais                NUMERIC(2),
    paridade                       VARCHAR(20),
    porta                          VARCHAR(60),
    posicoes_estab                 NUMERIC(5),
    posicoes_peso                  NUMERIC(5),
    quantidade_verificacao_peso    NUMERIC(5),
    sleep                          NUMERIC(10),
    tamanho_string                 NUMERIC(5),
    utiliza_estabilizacao_balanca  NUMERIC(1),
    utiliza_estabilizacao_balancao NUMERIC(1),
    variacao_verificacao_peso      NUMERIC(12,3),
    porta_leitor                   VARCHAR(60),
    tipo_leitor                    VARCHAR(1),
    string_inicio_leitor           VARCHAR(20),
    string_fim_leitor              VARCHAR(20),
    bits_segundos_leitor           NUMERIC(7),
    bits_dados_leitor              NUMERIC(2),
    bits_parada_leitor             NUMERIC(3,1),
    paridade_leitor                VARCHAR(20),
    controle_fluxo_leitor          VARCHAR(20),
    enviar_feedback_leitor_serial  NUMERIC(1),
    ativa_leitor_2                 NUMERIC(1),
    porta_leitor_2                 VARCHAR(60),
    tipo_leitor_2                  VARCHAR(1),
    string_inicio_leitor_2         VARCHAR(20),
    string_fim_leitor_2            VARCHAR(20),
    bits_segundos_leitor_2         NUMERIC(7),
    bits_dados_leitor_2            NUMERIC(2),
    bits_parada_leitor_2           NUMERIC(3,1),
    paridade_leitor_2              VARCHAR(20),
    controle_fluxo_leitor_2        VARCHAR(20),
    env_feedback_leitor_serial_2   NUMERIC(1),
    tamanho_string_leitor_2        NUMERIC(5),
    porta_leitor_ph                VARCHAR(60),
    tipo_leitor_ph                 VARCHAR(1),
    bits_segundos_leitor_ph        NUMERIC(7),
    bits_dados_leitor_ph           NUMERIC(2),
    bits_parada_leitor_ph          NUMERIC(3,1),
    paridade_leitor_ph             VARCHAR(20),
    controle_fluxo_leitor_ph       VARCHAR(20),
    utiliza_leitor_ph              NUMERIC(1),
    string_inicio_leitor_ph        VARCHAR(20),
    string_fim_leitor_ph           VARCHAR(20),
    tamanho_medicao_ph             NUMERIC(5),
    posicao_inicio_medicao_ph      NUMERIC(5),
    numero_decimais_medicao_ph     NUMERIC(2),
    tamanho_string_leitor_ph       NUMERIC(5),
    usa_spool_impressao_etiqueta   NUMERIC(1),
    terminal_sem_porta_serial      NUMERIC(1),
    utiliza_rfid                   NUMERIC(1),
    equip_clas_utiliza             NUMERIC(1),
    equip_clas_confirmacao_auto    NUMERIC(1),
    equip_clas_carc_ini_str        VARCHAR(20),
    equip_clas_carc_fim_str        VARCHAR(20),
    equip_clas_porta               VARCHAR(60),
    equip_clas_bits_segundos       NUMERIC(7),
    equip_clas_bits_dados          NUMERIC(2),
    equip_clas_bits_parada         NUMERIC(3,1),
    equip_clas_paridade            VARCHAR(20),
    equip_clas_controle_fluxo      VARCHAR(20),
    equip_clas_inicio_toucinho     NUMERIC(5),
    equip_clas_tamanho_toucinho    NUMERIC(5),
    equip_clas_inicio_lombo        NUMERIC(5),
    equip_clas_tamanho_lombo       NUMERIC(5),
    equip_clas_inicio_pcm          NUMERIC(5),
    equip_clas_tamanho_pcm         NUMERIC(5),
    trocar_prod_balanca_zerada     NUMERIC(1),
    porta_impressora_1             VARCHAR(60),
    porta_impressora_2             VARCHAR(60),
    terminal_dif                   NUMERIC(1)
);

CREATE INDEX ix_parametro_balanca_estacao ON kelda_pcp.parametro_balanca (codigo_empresa, estacao);

-- Scale items of a station: each item's values win over the header's.
CREATE TABLE kelda_pcp.parametro_balanca_item (
    id_parametro_balanca_item     NUMERIC(10) PRIMARY KEY,
    id_parametro_balanca          NUMERIC(10) NOT NULL,
    id_balanca                    NUMERIC(10),
    descricao                     VARCHAR(100),
    padrao                        NUMERIC(1),
    armazena_buffer               NUMERIC(1),
    bits_dados                    NUMERIC(2),
    bits_parada                   NUMERIC(3,1),
    bits_segundos                 NUMERIC(7),
    caracter_estab                VARCHAR(5),
    caracter_zerada               VARCHAR(5),
    casas_decimais_arredonda_peso NUMERIC(2),
    controle_fluxo                VARCHAR(20),
    fim_string                    NUMERIC(5),
    inicio_string                 NUMERIC(5),
    intervalo_peso                NUMERIC(10),
    mascara_string_peso           VARCHAR(60),
    numero_decimais               NUMERIC(2),
    paridade                      VARCHAR(20),
    porta                         VARCHAR(60),
    posicoes_estab                NUMERIC(5),
    posicoes_peso                 NUMERIC(5),
    quantidade_verificacao_peso   NUMERIC(5),
    sleep                         NUMERIC(10),
    tamanho_string                NUMERIC(5),
    utiliza_estabilizacao_balanca NUMERIC(1),
    variacao_verificacao_peso     NUMERIC(12,3),
    forma_envio_peso              NUMERIC(2),
    posicao_inicio_seq_pesagem    NUMERIC(5),
    tamanho_seq_pesagem           NUMERIC(5),
    tamanho_buffer                NUMERIC(5),
    comando_leitura_balanca       NUMERIC(5),
    protocolo_captura_peso        NUMERIC(2),
    comunicacao                   VARCHAR(1),
    detectar_porta_serial         NUMERIC(1),
    ip                            VARCHAR(60),
    ip_porta                      NUMERIC(5)
);

CREATE INDEX ix_parametro_balanca_item_pai ON kelda_pcp.parametro_balanca_item (id_parametro_balanca);

-- Production parameters of a company.
CREATE TABLE kelda_pcp.parametros (
    codigo_empresa                 NUMERIC(10) PRIMARY KEY,
    tipo_mov_quarteio_entrada      NUMERIC(10),
    tipo_mov_quarteio_saida        NUMERIC(10),
    tara_carretilha                NUMERIC(12,3),
    tara_gancheira                 NUMERIC(12,3),
    limite_peso_minimo_quarteio    NUMERIC(6,2),
    layout_quarteio                NUMERIC(10),
    utiliza_bloq_mot_desclas_quart NUMERIC(1),
    imprime_etiq_estoque_quartos   NUMERIC(1),
    validar_padrao_etq_rastreab    NUMERIC(1),
    padrao_etq_rastreabilidade     VARCHAR(1),
    bloqueia_quarteio_pesagem_conf NUMERIC(1),
    limite_tempo_estorno_etiqueta  NUMERIC(10)
);

-- Return piece types configured per product (boning raw-material returns).
CREATE TABLE kelda_pcp.parametros_produto_retorno (
    id_parametros_produto_retorno NUMERIC(10) PRIMARY KEY,
    codigo_empresa                NUMERIC(10),
    sequencial_produto            NUMERIC(10),
    tipo_peca_retorno             NUMERIC(2)
);

CREATE INDEX ix_param_produto_retorno ON kelda_pcp.parametros_produto_retorno (sequencial_produto);

-- Box numbering of a company.
CREATE TABLE kelda_pcp.parametro_numero_etiqueta (
    codigo_empresa       NUMERIC(10) PRIMARY KEY,
    formato_numero_caixa VARCHAR(40),
    imprime_empresa      NUMERIC(1)
);

-- Reversal rights of a database user.
CREATE TABLE kelda_pcp.parametro_usuario_estorno (
    codigo_empresa         NUMERIC(10) NOT NULL,
    usuario                VARCHAR(60) NOT NULL,
    tipo_permissao_estorno VARCHAR(1),
    forma_leitura          VARCHAR(1),
    PRIMARY KEY (codigo_empresa, usuario)
);

-- Bar-code layouts by code length and the fields placed in them.
CREATE TABLE kelda_pcp.parametro_codigo_barras (
    id_parametro_codigo_barras NUMERIC(10) PRIMARY KEY,
    campo_chave                NUMERIC(5),
    descricao                  VARCHAR(100)
);

CREATE INDEX ix_param_cod_barras_chave ON kelda_pcp.parametro_codigo_barras (campo_chave);

CREATE TABLE kelda_pcp.item_parametro_codigo_barras (
    id_item_parametro_codigo_barras NUMERIC(10) PRIMARY KEY,
    id_parametro_codigo_barras      NUMERIC(10),
    coluna_relacionada              VARCHAR(60),
    posicao                         NUMERIC(5),
    qtd_digitos                     NUMERIC(5)
);

CREATE INDEX ix_item_param_cod_barras ON kelda_pcp.item_parametro_codigo_barras (id_parametro_codigo_barras);

CREATE TABLE kelda_pcp.parametro_lote (
    id_parametro_lote NUMERIC(10) PRIMARY KEY,
    numero_lote       NUMERIC(10),
    descricao         VARCHAR(100),
    valida_peso       NUMERIC(1)
);

CREATE INDEX ix_parametro_lote_numero ON kelda_pcp.parametro_lote (numero_lote);

-- Quartering rules per product: slaughter lines, species and
-- declassification reasons allowed.
CREATE TABLE kelda_pcp.parametro_quarteio_linha (
    sequencial_produto NUMERIC(10) NOT NULL,
    id_linha_abate     NUMERIC(10) NOT NULL,
    PRIMARY KEY (sequencial_produto, id_linha_abate)
);

CREATE TABLE kelda_pcp.parametro_quarteio_especie (
    sequencial_produto NUMERIC(10) NOT NULL,
    id_especie_gado    NUMERIC(10) NOT NULL,
    PRIMARY KEY (sequencial_produto, id_especie_gado)
);

CREATE INDEX ix_param_quarteio_especie ON kelda_pcp.parametro_quarteio_especie (id_especie_gado);

CREATE TABLE kelda_pcp.parametro_quarteio_motivo (
    sequencial_produto NUMERIC(10) NOT NULL,
    sigla              VARCHAR(10) NOT NULL,
    PRIMARY KEY (sequencial_produto, sigla)
);

-- Product families, their groups and raw materials.
CREATE TABLE kelda_pcp.familia (
    id_familia                 NUMERIC(10) PRIMARY KEY,
    codigo_familia             VARCHAR(20),
    descricao                  VARCHAR(100),
    referencia_rastreabilidade NUMERIC(2)
);

CREATE TABLE kelda_pcp.grupo (
    id_grupo     NUMERIC(10) PRIMARY KEY,
    id_familia   NUMERIC(10),
    codigo_grupo VARCHAR(20),
    descricao    VARCHAR(100)
);

CREATE INDEX ix_grupo_familia ON kelda_pcp.grupo (id_familia);

CREATE TABLE kelda_pcp.familia_materia_prima (
    id_familia_materia_prima NUMERIC(10) PRIMARY KEY,
    id_familia               NUMERIC(10),
    codigo_material          NUMERIC(10)
);

CREATE INDEX ix_familia_mp_familia ON kelda_pcp.familia_materia_prima (id_familia);

CREATE INDEX ix_familia_mp_material ON kelda_pcp.familia_materia_prima (codigo_material);

CREATE TABLE kelda_pcp.grupo_materia_prima (
    id_grupo_materia_prima NUMERIC(10) PRIMARY KEY,
    id_grupo               NUMERIC(10),
    sequencial_produto     NUMERIC(10)
);

CREATE INDEX ix_grupo_mp_produto ON kelda_pcp.grupo_materia_prima (sequencial_produto);

CREATE INDEX ix_grupo_mp_grupo ON kelda_pcp.grupo_materia_prima (id_grupo);

CREATE TABLE kelda_pcp.familia_composicao_produto (
    id_familia_composicao_produto NUMERIC(10) PRIMARY KEY,
    sequencial_produto            NUMERIC(10),
    id_grupo                      NUMERIC(10),
    sequencial_produto_composicao NUMERIC(10)
);

CREATE INDEX ix_familia_comp_produto ON kelda_pcp.familia_composicao_produto (sequencial_produto);

-- Production orders ("OP"), their items and time records.
CREATE TABLE kelda_pcp.tabela_pcp (
    id_tabela_pcp     NUMERIC(10) PRIMARY KEY,
    codigo_empresa    NUMERIC(10),
    id_linha_producao NUMERIC(10),
    id_familia        NUMERIC(10),
    origem            VARCHAR(1),
    data_programacao  TIMESTAMP,
    descricao         VARCHAR(100)
);

CREATE INDEX ix_tabela_pcp_linha ON kelda_pcp.tabela_pcp (id_linha_producao, origem);

CREATE TABLE kelda_pcp.item_tabela_pcp (
    id_item_tabela_pcp            NUMERIC(10) PRIMARY KEY,
    id_tabela_pcp                 NUMERIC(10) NOT NULL,
    sequencial_produto            NUMERIC(10) NOT NULL,
    id_parametro_lote             NUMERIC(10),
    id_ordem_venda                NUMERIC(10),
    situacao                      VARCHAR(1),
    tipo_unidade_medida           VARCHAR(6),
    quantidade_produzir           NUMERIC(14,3),
    quantidade_produzida          NUMERIC(14,3),
    tolerancia                    NUMERIC(6,2),
    limite_minimo_peso            NUMERIC(12,3),
    limite_maximo_peso            NUMERIC(12,3),
    fator_rastreabilidade_desossa NUMERIC(10,4)
);

CREATE INDEX ix_item_tabela_pcp_produto ON kelda_pcp.item_tabela_pcp (id_tabela_pcp, sequencial_produto);

CREATE TABLE kelda_pcp.historico_horas_tabela_pcp (
    id_historico_horas_tabela_pcp NUMERIC(10) PRIMARY KEY,
    id_tabela_pcp                 NUMERIC(10) NOT NULL,
    situacao                      VARCHAR(1),
    data_inicio                   TIMESTAMP,
    data_fim                      TIMESTAMP,
    usuario                       VARCHAR(60)
);

CREATE INDEX ix_historico_horas_tabela ON kelda_pcp.historico_horas_tabela_pcp (id_tabela_pcp, situacao);

CREATE TABLE kelda_pcp.ordem_producao (
    id_ordem_producao  NUMERIC(10) PRIMARY KEY,
    id_tabela_pcp      NUMERIC(10),
    id_linha_producao  NUMERIC(10),
    sequencial_produto NUMERIC(10),
    data_abate         TIMESTAMP
);

CREATE INDEX ix_ordem_producao_tabela ON kelda_pcp.ordem_producao (id_tabela_pcp, sequencial_produto);

-- One weighed quarter. Reversed rows keep their data and get data_estorno.
CREATE TABLE kelda_pcp.quarteio (
    id_quarteio              NUMERIC(12) PRIMARY KEY,
    codigo_almoxarifado      NUMERIC(10),
    id_endereco_almoxarifado NUMERIC(10),
    sequencial_produto       NUMERIC(10),
    id_carcaca_pesagem       NUMERIC(12),
    data_movimentacao        TIMESTAMP,
    peso                     NUMERIC(12,3),
    tara                     NUMERIC(12,3),
    usuario_criacao          VARCHAR(60),
    id_linha_producao        NUMERIC(10),
    forma_pesagem            VARCHAR(1),
    tipo_peca                NUMERIC(2),
    id_lote_entrada_saida    NUMERIC(12),
    id_registro_abate        NUMERIC(13),
    banda                    NUMERIC(1),
    origem                   VARCHAR(1),
    historico_estoque        VARCHAR(400),
    nome_terminal            VARCHAR(60),
    id_tabela_pcp            NUMERIC(10),
    id_lote_entrada          NUMERIC(12),
    id_lote_anterior         NUMERIC(12),
    id_pallet                NUMERIC(12),
    data_estorno             TIMESTAMP,
    usuario_estorno          VARCHAR(60)
);

-- The day's records of a line, newest first.
CREATE INDEX ix_quarteio_linha_data ON kelda_pcp.quarteio (id_linha_producao, data_movimentacao);

-- The duplicate test of a carcass half and piece.
CREATE INDEX ix_quarteio_registro ON kelda_pcp.quarteio (id_registro_abate, banda, tipo_peca);

-- One live record per carcass half and piece: two stations reading the same
-- label at once get one record. A reversed record no longer counts.
CREATE UNIQUE INDEX ux_quarteio_peca_viva ON kelda_pcp.quarteio (id_registro_abate, banda, tipo_peca) WHERE data_estorno IS NULL;

-- The last weighing of a user.
CREATE INDEX ix_quarteio_usuario ON kelda_pcp.quarteio (usuario_criacao, id_quarteio);

CREATE INDEX ix_quarteio_lote ON kelda_pcp.quarteio (id_lote_entrada);

-- Pieces stored at an address.
CREATE INDEX ix_quarteio_endereco ON kelda_pcp.quarteio (id_endereco_almoxarifado, data_movimentacao);

-- A production lot (box) with its box number.
CREATE TABLE kelda_pcp.lote_entrada (
    id_lote_entrada           NUMERIC(12) PRIMARY KEY,
    numero_caixa              VARCHAR(40),
    data_producao             TIMESTAMP,
    sequencial_produto        NUMERIC(10),
    peso                      NUMERIC(12,3),
    tipo_movimento            NUMERIC(10),
    especie_movimento         VARCHAR(10),
    id_parametro_lote         NUMERIC(10),
    data_validade             TIMESTAMP,
    quantidade                NUMERIC(10),
    tipo_embalagem            NUMERIC(5),
    tara_total                NUMERIC(12,3),
    reimpressao               NUMERIC(1),
    producao                  NUMERIC(1),
    reprocessamento           NUMERIC(1),
    cancelado                 NUMERIC(1),
    tara_embalagem            NUMERIC(12,3),
    tara_caixa                NUMERIC(12,3),
    id_tabela_pcp             NUMERIC(10),
    id_item_tabela_pcp        NUMERIC(10),
    id_idioma                 NUMERIC(10),
    data_impressa             TIMESTAMP,
    data_abate                TIMESTAMP,
    data_congelamento         TIMESTAMP,
    id_lote_anterior          NUMERIC(12),
    sexo                      VARCHAR(1),
    codigo_sif                VARCHAR(20),
    id_local_producao         NUMERIC(10),
    id_linha_producao         NUMERIC(10),
    id_ordem_venda            NUMERIC(10),
    id_pallet                 NUMERIC(12),
    nome_terminal             VARCHAR(60),
    peso_padrao_real          NUMERIC(12,3),
    id_processo               NUMERIC(10),
    agruparprocesso           VARCHAR(10),
    utiliza_processo_producao NUMERIC(1),
    qtde_vara                 NUMERIC(10),
    id_recipiente_industrial  NUMERIC(10),
    tara_total_vara           NUMERIC(12,3),
    peso_recipiente           NUMERIC(12,3),
    id_recepcao_origem        NUMERIC(12),
    id_rastreio_origem        NUMERIC(12),
    codigo_almoxarifado       NUMERIC(10),
    id_endereco_almoxarifado  NUMERIC(10),
    id_camara                 NUMERIC(10),
    quarteio                  NUMERIC(1),
    id_item_recepcao_produto  NUMERIC(12),
    id_item_lote_devolucao    NUMERIC(12),
    corte_menor               NUMERIC(1),
    quarteio_sem_corte_menor  NUMERIC(1),
    id_gancheira              NUMERIC(12),
    quantidade_gancheira      NUMERIC(10),
    id_item_pedido_lote       NUMERIC(12),
    expedido                  NUMERIC(1),
    segunda_via               NUMERIC(1),
    data_etiqueta             TIMESTAMP,
    usuario_criacao           VARCHAR(60),
    data_criacao              TIMESTAMP
);

-- Lots by box number.
CREATE INDEX ix_lote_entrada_caixa ON kelda_pcp.lote_entrada (numero_caixa);

-- Lots of an order and product (plan quantity, generic orders).
CREATE INDEX ix_lote_entrada_tabela ON kelda_pcp.lote_entrada (id_tabela_pcp, sequencial_produto);

-- The last label of a user.
CREATE INDEX ix_lote_entrada_usuario ON kelda_pcp.lote_entrada (usuario_criacao, id_lote_entrada);

CREATE INDEX ix_lote_entrada_rastreio ON kelda_pcp.lote_entrada (id_rastreio_origem);

CREATE TABLE kelda_pcp.lote_entrada_lote_abate (
    id_lote_entrada_lote_abate NUMERIC(12) PRIMARY KEY,
    id_lote_entrada            NUMERIC(12),
    id_lote_abate              NUMERIC(12),
    quantidade_peca            NUMERIC(10)
);

CREATE INDEX ix_lote_entrada_lote_abate ON kelda_pcp.lote_entrada_lote_abate (id_lote_entrada, id_lote_abate);

-- Movements of a lot's current account.
CREATE TABLE kelda_pcp.conta_corrente_lote (
    id_conta_corrente_lote NUMERIC(12) PRIMARY KEY,
    id_lote_entrada        NUMERIC(12),
    id_nota_fiscal         NUMERIC(12),
    id_item_nota_fiscal    NUMERIC(12),
    id_ordem_venda         NUMERIC(12),
    id_item_pedido         NUMERIC(12),
    id_pallet              NUMERIC(12),
    sequencial_produto     NUMERIC(10),
    codigo_almoxarifado    NUMERIC(10),
    numero_caixa           VARCHAR(40),
    data_movimento         TIMESTAMP,
    peso                   NUMERIC(12,3),
    id_lote_entrada_origem NUMERIC(12),
    tipo_movimento         NUMERIC(10),
    especie_movimento      VARCHAR(10),
    observacao             VARCHAR(400),
    entrada_saida          VARCHAR(1),
    data_criacao           TIMESTAMP,
    usuario_criacao        VARCHAR(60)
);

CREATE INDEX ix_conta_corrente_lote ON kelda_pcp.conta_corrente_lote (id_lote_entrada, data_criacao);

CREATE TABLE kelda_pcp.etiqueta_interna (
    id_etiqueta_interna NUMERIC(12) PRIMARY KEY,
    id_lote_entrada     NUMERIC(12),
    codigo_barras       VARCHAR(60),
    data_criacao        TIMESTAMP
);

CREATE TABLE kelda_pcp.producao_automatica (
    id_producao_automatica NUMERIC(12) PRIMARY KEY,
    id_linha_producao      NUMERIC(10),
    id_pre_etiqueta        NUMERIC(12),
    id_lote_entrada        NUMERIC(12),
    data_producao          TIMESTAMP,
    data_criacao           TIMESTAMP,
    usuario_criacao        VARCHAR(60),
    string_plc             VARCHAR(400),
    mensagem_erro          VARCHAR(400),
    id_tabela_pcp          NUMERIC(10),
    origem_automatica      NUMERIC(1)
);

-- Shelves and their positions.
CREATE TABLE kelda_pcp.prateleira (
    id_prateleira      NUMERIC(10) PRIMARY KEY,
    numero_prateleira  NUMERIC(10),
    sequencial_produto NUMERIC(10),
    corredor           NUMERIC(10)
);

CREATE TABLE kelda_pcp.item_prateleira (
    id_item_prateleira NUMERIC(12) PRIMARY KEY,
    id_prateleira      NUMERIC(10),
    ordem              NUMERIC(10),
    id_lote_entrada    NUMERIC(12)
);

CREATE INDEX ix_item_prateleira_prat ON kelda_pcp.item_prateleira (id_prateleira, ordem);

CREATE INDEX ix_item_prateleira_lote ON kelda_pcp.item_prateleira (id_lote_entrada);

-- Second copies of stock labels.
CREATE TABLE kelda_pcp.motivo_segunda_via (
    id_motivo_segunda_via NUMERIC(10) PRIMARY KEY,
    descricao             VARCHAR(100)
);

CREATE TABLE kelda_pcp.segunda_via (
    id_lote_entrada       NUMERIC(12),
    id_motivo_segunda_via NUMERIC(10),
    estacao               VARCHAR(60),
    data_criacao          TIMESTAMP,
    usuario_criacao       VARCHAR(60)
);

CREATE INDEX ix_segunda_via_lote ON kelda_pcp.segunda_via (id_lote_entrada);

-- Printer graphics (GRF) packages and their send log.
CREATE TABLE kelda_pcp.pacote_grf (
    id_pacote_grf NUMERIC(10) PRIMARY KEY,
    descricao     VARCHAR(100)
);

CREATE TABLE kelda_pcp.arquivos_grf (
    id_arquivos_grf NUMERIC(10) PRIMARY KEY,
    id_pacote_grf   NUMERIC(10),
    nome_arquivo    VARCHAR(100),
    arquivo         TEXT
);

CREATE INDEX ix_arquivos_grf_pacote ON kelda_pcp.arquivos_grf (id_pacote_grf);

CREATE TABLE kelda_pcp.arquivos_grf_impressao (
    id_arquivos_grf_impressao NUMERIC(12) PRIMARY KEY,
    id_arquivos_grf           NUMERIC(10),
    descricao_pacote          VARCHAR(100),
    nome_arquivo              VARCHAR(100),
    data_impressao            TIMESTAMP,
    usuario_impressao         VARCHAR(60),
    estacao_trabalho          VARCHAR(60),
    porta_impressao           VARCHAR(100)
);

-- Received items traced into production.
CREATE TABLE kelda_pcp.recepcao_item_rastreado (
    id_recepcao_item_rastreado NUMERIC(12) PRIMARY KEY,
    id_recepcao_produto        NUMERIC(12),
    sequencial_produto         NUMERIC(10),
    ignorar_recepcao           NUMERIC(1),
    tipo_documento             VARCHAR(10),
    numero_documento           VARCHAR(40),
    sif                        VARCHAR(20),
    data_producao              TIMESTAMP,
    data_validade              TIMESTAMP,
    lote                       VARCHAR(40)
);

CREATE SEQUENCE kelda_pcp.sq_quarteio;

CREATE SEQUENCE kelda_pcp.sq_lote_entrada;

CREATE SEQUENCE kelda_pcp.sq_numero_caixa;

CREATE SEQUENCE kelda_pcp.sq_lote_entrada_lote_abate;

CREATE SEQUENCE kelda_pcp.sq_producao_automatica;

CREATE SEQUENCE kelda_pcp.sq_arquivos_grf_impressao;

CREATE SEQUENCE kelda_pcp.sq_conta_corrente_lote;

CREATE SEQUENCE kelda_pcp.sq_historico_horas_tabela_pcp;

-- ===========================================================================
-- kelda_pec: slaughter
-- ===========================================================================

CREATE TABLE kelda_pec.especie_gado (
    id_especie_gado    NUMERIC(10) PRIMARY KEY,
    descricao          VARCHAR(100),
    sequencial_produto NUMERIC(10),
    sexo               VARCHAR(1)
);

CREATE TABLE kelda_pec.linha_abate (
    id_linha_abate NUMERIC(10) PRIMARY KEY,
    descricao      VARCHAR(100)
);

CREATE TABLE kelda_pec.destino_abate (
    id_destino_abate              NUMERIC(10) PRIMARY KEY,
    descricao                     VARCHAR(100),
    validar_sexo_carcaca_quarteio NUMERIC(1),
    modelo_rastreabilidade        VARCHAR(1),
    resultado_classificacao       VARCHAR(2),
    mercado_interno               NUMERIC(1),
    tipo_destino                  VARCHAR(1)
);

CREATE TABLE kelda_pec.ordem_compra_gado (
    id_ordem_compra_gado    NUMERIC(10) PRIMARY KEY,
    codigo_empresa          NUMERIC(10),
    data_abate              TIMESTAMP,
    tipo_abate              VARCHAR(1),
    id_entidade_proprietario NUMERIC(10)
);

CREATE INDEX ix_ordem_compra_gado_abate ON kelda_pec.ordem_compra_gado (data_abate, codigo_empresa);

CREATE TABLE kelda_pec.lote_abate (
    id_lote_abate        NUMERIC(12) PRIMARY KEY,
    id_ordem_compra_gado NUMERIC(10),
    id_destino_abate     NUMERIC(10),
    codigo_empresa       NUMERIC(10),
    data_abate           TIMESTAMP
);

CREATE INDEX ix_lote_abate_ordem ON kelda_pec.lote_abate (id_ordem_compra_gado);

-- Slaughter registration of one carcass. The flags a1..b3 mark a half
-- (A/B) and piece (1/2/3) whose traceability label was already read.
CREATE TABLE kelda_pec.registro_abate (
    id_registro_abate   NUMERIC(13) PRIMARY KEY,
    codigo_empresa      NUMERIC(10),
    data_abate          TIMESTAMP,
    sequencia_abate     NUMERIC(10),
    cracha              VARCHAR(40),
    id_lote_abate       NUMERIC(12),
    id_especie          NUMERIC(10),
    sexo                VARCHAR(1),
    id_linha_abate      NUMERIC(10),
    id_linha_abate_b    NUMERIC(10),
    id_carcaca_pesagem  NUMERIC(12),
    imprimiu            NUMERIC(1),
    segunda_via         NUMERIC(1),
    usuario_segunda_via VARCHAR(60),
    a1                  NUMERIC(1),
    a2                  NUMERIC(1),
    a3                  NUMERIC(1),
    b1                  NUMERIC(1),
    b2                  NUMERIC(1),
    b3                  NUMERIC(1)
);

CREATE INDEX ix_registro_abate_sequencia ON kelda_pec.registro_abate (data_abate, sequencia_abate);

CREATE INDEX ix_registro_abate_empresa ON kelda_pec.registro_abate (codigo_empresa, data_abate);

CREATE INDEX ix_registro_abate_lote ON kelda_pec.registro_abate (id_lote_abate);

-- Hot carcass weighing of both halves.
CREATE TABLE kelda_pec.carcaca_pesagem (
    id_carcaca_pesagem           NUMERIC(12) PRIMARY KEY,
    id_registro_abate            NUMERIC(13),
    id_lote_abate                NUMERIC(12),
    data_pesagem                 TIMESTAMP,
    peso1                        NUMERIC(12,3),
    peso2                        NUMERIC(12,3),
    sequencial_produto_carcaca_1 NUMERIC(10),
    sequencial_produto_carcaca_2 NUMERIC(10)
);

-- Carcass weighings by registration.
CREATE INDEX ix_carcaca_pesagem_registro ON kelda_pec.carcaca_pesagem (id_registro_abate);

-- Check-weighing (cold weight) of a half; situacao 'L' releases it.
CREATE TABLE kelda_pec.carcaca_pesagem_conferencia (
    id_carcaca_pesagem_conferencia NUMERIC(12) PRIMARY KEY,
    id_carcaca_pesagem             NUMERIC(12),
    id_registro_abate              NUMERIC(13),
    banda                          NUMERIC(1),
    peso_conferencia               NUMERIC(12,3),
    situacao                       VARCHAR(1),
    data_conferencia               TIMESTAMP
);

CREATE INDEX ix_carcaca_conferencia_reg ON kelda_pec.carcaca_pesagem_conferencia (id_registro_abate, banda);

CREATE TABLE kelda_pec.historico_abertura_camara (
    id_historico_abertura_camara NUMERIC(12) PRIMARY KEY,
    id_camara                    NUMERIC(10),
    data_abertura                TIMESTAMP
);

CREATE TABLE kelda_pec.historico_abertura_camara_item (
    id_historico_abertura_camara_item NUMERIC(12) PRIMARY KEY,
    id_historico_abertura_camara      NUMERIC(12),
    id_registro_abate                 NUMERIC(13),
    banda                             NUMERIC(1),
    conferir_pesagem                  NUMERIC(1)
);

CREATE INDEX ix_hist_abertura_item_reg ON kelda_pec.historico_abertura_camara_item (id_registro_abate, banda);

CREATE INDEX ix_hist_abertura_item_hist ON kelda_pec.historico_abertura_camara_item (id_historico_abertura_camara);

-- Declassification reasons and anomalies of a carcass.
CREATE TABLE kelda_pec.motivo_desclassificacao (
    sigla     VARCHAR(10) PRIMARY KEY,
    descricao VARCHAR(100)
);

CREATE TABLE kelda_pec.motivo_desclass_quarteio (
    sequencial_produto            NUMERIC(10) NOT NULL,
    sigla_motivo_desclassificacao VARCHAR(10) NOT NULL,
    PRIMARY KEY (sequencial_produto, sigla_motivo_desclassificacao)
);

CREATE TABLE kelda_pec.historico_anomalia (
    id_historico_anomalia   NUMERIC(12) PRIMARY KEY,
    id_registro_abate       NUMERIC(13),
    motivo_desclassificacao VARCHAR(10),
    data                    TIMESTAMP
);

CREATE INDEX ix_historico_anomalia_reg ON kelda_pec.historico_anomalia (id_registro_abate);

-- Cattle purchase parameters of a company (classification labels).
CREATE TABLE kelda_pec.parametros (
    codigo_empresa                 NUMERIC(10) PRIMARY KEY,
    layout_etiqueta_classificacao  NUMERIC(10),
    quantidade_etiquetas           NUMERIC(5),
    exibir_media_pesagem_carcaca   NUMERIC(1),
    tara_pesagem_carcaca           NUMERIC(12,3),
    codigo_almoxarifado_padrao     NUMERIC(10),
    codigo_tipo_movimentacao       NUMERIC(10),
    utiliza_end_class_final        NUMERIC(1),
    grava_dados_porta              NUMERIC(1),
    imprime_romaneio_final         NUMERIC(1),
    aguarda_estabilizacao          NUMERIC(1),
    etq_abate_sem_rastreabilidade  NUMERIC(1),
    porta_impressao_etq_abate      VARCHAR(60),
    id_layout_etq_abate            NUMERIC(10),
    quando_imp_etq_carcaca_abate   VARCHAR(1),
    perc_desconto_acerto_preco     NUMERIC(6,2),
    utiliza_desconto_default_preco NUMERIC(1)
);

-- Boning weighings and returns of raw material.
CREATE TABLE kelda_pec.pesagem_desossa (
    id_pesagem_desossa NUMERIC(12) PRIMARY KEY,
    id_ordem_producao  NUMERIC(10),
    sequencial_produto NUMERIC(10),
    tipo_peca          NUMERIC(2),
    peso               NUMERIC(12,3),
    data_pesagem       TIMESTAMP
);

CREATE INDEX ix_pesagem_desossa_ordem ON kelda_pec.pesagem_desossa (id_ordem_producao);

CREATE TABLE kelda_pec.entrada_desossa_retorno (
    id_entrada_desossa_retorno NUMERIC(12) PRIMARY KEY,
    id_ordem_producao          NUMERIC(10),
    peso_retorno               NUMERIC(12,3)
);

CREATE INDEX ix_entrada_desossa_ret_ordem ON kelda_pec.entrada_desossa_retorno (id_ordem_producao);
