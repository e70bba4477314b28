-- Quarteio demo plant.
--
-- Runs after the schema, on SQLite and PostgreSQL. The seeder replaces
-- {{TODAY}} (YYYY-MM-DD), {{TODAY-N}} and {{TODAY+N}} (N days before or after
-- today), {{NOW}} (YYYY-MM-DD HH:MM:SS), {{STATION}} (this work station's
-- name, upper case) and {{USER}} (the demo database user), and afterwards
-- moves the id sequences past the ids used here.
--
-- One company (1, FRIGORIFICO DEMONSTRACAO LTDA), quartering line 1 with the
-- active tendal order 1001, started yesterday (family QUARTEIO BOVINO, items 3001 to
-- 3004), line 2 without an order, the production warehouse 10 and its
-- addresses, a new-style quartering label layout (1) and a classification
-- label layout (2), both with 203/300/600 dpi ZPL, and the station's scale:
-- a positional scale over TCP at 127.0.0.1 port 4001. The reader is a
-- keyboard reader ("L"): codes are typed or scanned into the ID field.
--
-- Scale frame: STX (code 2), the stability character ("S" stable, "M"
-- moving), six digits of weight in grams, ETX (code 3). STX counts as
-- position 1, so stability is at 2 and the weight at 3 to 8 with three
-- decimals: STX S055200 ETX is a stable 55.200 kg.
--
-- Carcass labels: "R" + 13-digit slaughter registration + half (A/B) +
-- piece (1 hindquarter, 2 plate, 3 forequarter). All carcasses are male
-- cattle slaughtered today unless said otherwise.
--   R0000000000101A1 .. R0000000000101B3  carcass 101: every piece accepted;
--       the product is proposed (1 -> 3001, 2 -> 3002, 3 -> 3003)
--   R0000000000102A1 .. R0000000000102B3  carcass 102: the same
--   R0000000000103A2, A3, B1 .. B3        carcass 103: accepted
--   R0000000000103A1                      declassified (CT, contusion): the
--       hindquarter 3001 allows only AB, so the confirmation refuses it
--   R0000000000104A1 .. R0000000000104A3  carcass 104, half A: accepted
--   R0000000000104B1                      half B not released: cold weight
--       (133.000) above the hot weight (130.000)
--   R0000000000105A1                      carcass 105: no check-weighing
--   R0000000000106A1                      carcass 106, slaughtered on
--       2000-01-01: not the slaughter date of order 1001
--   R0000000000107A1, R0000000000108A1    see the end of this file
--   R0000000000109A1, R0000000000110A1    buffalo carcasses of 6 and 5 days
--       ago (see the end of this file)
--   PA                                    a plate without a label
-- Product 3004 (whole hindquarter with the plate) is chosen by hand for a
-- hindquarter label; once it is weighed, the plate of that half is refused,
-- and the other way round.
--
-- Storage addresses of warehouse 10: T01 (the line's default) and T02
-- collective; T03 does not mix products; T04 is blocked; P01 is a pallet
-- address; U01 takes a single piece. U02, U03, T05, T06 and T07 are filled
-- by yesterday's pieces (see the end of this file).
--
-- Box numbers: sequence value in eight digits followed by the factory code
-- 007 (11 digits), which the bar-code parameter of length 11 decodes.

-- ---------------------------------------------------------------------------
-- Suite core, company, users
-- ---------------------------------------------------------------------------

INSERT INTO kelda.config_kelda (versao_controle_estoque) VALUES (2);

INSERT INTO kelda_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cnpj, sif)
VALUES (1, 'FRIGORIFICO DEMONSTRACAO LTDA', 'FRIGODEMO', '12.345.678/0001-90', '4321');

INSERT INTO kelda.usuario_empresa (usuario, codigo_empresa) VALUES ('{{USER}}', 1);

INSERT INTO kelda_rh.funcionario (id_funcionario, nome, username, permite_impressao_2_via)
VALUES (1, 'OPERADOR DEMONSTRACAO', '{{USER}}', 1);

INSERT INTO kelda_pcp.parametro_usuario_estorno (codigo_empresa, usuario, tipo_permissao_estorno, forma_leitura)
VALUES (1, '{{USER}}', 'T', 'M');

-- ---------------------------------------------------------------------------
-- Warehouse, chambers, storage addresses, movement types
-- ---------------------------------------------------------------------------

INSERT INTO kelda_mat.almoxarifado (codigo_almoxarifado, descricao, codigo_empresa, id_entidade_relacionada)
VALUES (10, 'ALMOXARIFADO PRODUCAO QUARTEIO', 1, NULL);

INSERT INTO kelda_mat.camara (id_camara, descricao, tipo_camara, codigo_almoxarifado)
VALUES (1, 'CAMARA 01 - RESFRIAMENTO DE QUARTOS', 'P', 10);

INSERT INTO kelda_mat.camara (id_camara, descricao, tipo_camara, codigo_almoxarifado)
VALUES (2, 'CAMARA 02 - PALLETS', 'P', 10);

INSERT INTO kelda_mat.endereco_almoxarifado
       (id_endereco_almoxarifado, codigo_almoxarifado, id_camara, descricao, busca, situacao, tipo_endereco,
        alocado, numero_posicoes, modo_armazenagem, permite_misturar_produtos, ativo)
VALUES (101, 10, 1, 'TRILHO 01', 'T01', 'L', 'C', 0, 400, 'C', 1, 1);

INSERT INTO kelda_mat.endereco_almoxarifado
       (id_endereco_almoxarifado, codigo_almoxarifado, id_camara, descricao, busca, situacao, tipo_endereco,
        alocado, numero_posicoes, modo_armazenagem, permite_misturar_produtos, ativo)
VALUES (102, 10, 1, 'TRILHO 02', 'T02', 'L', 'C', 0, 400, 'C', 1, 1);

INSERT INTO kelda_mat.endereco_almoxarifado
       (id_endereco_almoxarifado, codigo_almoxarifado, id_camara, descricao, busca, situacao, tipo_endereco,
        alocado, numero_posicoes, modo_armazenagem, permite_misturar_produtos, ativo)
VALUES (103, 10, 1, 'TRILHO 03 - UM PRODUTO', 'T03', 'L', 'C', 0, 200, 'C', 0, 1);

INSERT INTO kelda_mat.endereco_almoxarifado
       (id_endereco_almoxarifado, codigo_almoxarifado, id_camara, descricao, busca, situacao, tipo_endereco,
        alocado, numero_posicoes, modo_armazenagem, permite_misturar_produtos, ativo)
VALUES (104, 10, 1, 'TRILHO 04', 'T04', 'B', 'C', 0, 400, 'C', 1, 1);

INSERT INTO kelda_mat.endereco_almoxarifado
       (id_endereco_almoxarifado, codigo_almoxarifado, id_camara, descricao, busca, situacao, tipo_endereco,
        alocado, numero_posicoes, modo_armazenagem, permite_misturar_produtos, ativo)
VALUES (105, 10, 2, 'PALLET 01', 'P01', 'L', 'C', 0, 40, 'P', 1, 1);

INSERT INTO kelda_mat.endereco_almoxarifado
       (id_endereco_almoxarifado, codigo_almoxarifado, id_camara, descricao, busca, situacao, tipo_endereco,
        alocado, numero_posicoes, modo_armazenagem, permite_misturar_produtos, ativo)
VALUES (106, 10, 1, 'GANCHO UNICO 01', 'U01', 'L', 'U', 0, 1, 'C', 1, 1);

INSERT INTO kelda_mat.motivo_bloqueio_endereco (id_motivo_bloqueio_endereco, descricao)
VALUES (1, 'MANUTENCAO DO TRILHO');

INSERT INTO kelda_mat.historico_bloqueio_endereco
       (id_historico_bloqueio_endereco, id_endereco_almoxarifado, id_motivo_bloqueio_endereco, tipo, data,
        observacao, usuario)
VALUES (1, 104, 1, 'B', '{{NOW}}', 'Trilho em manutenção', '{{USER}}');

INSERT INTO kelda_mat.tipo_movimentacao (codigo_tipo_movimentacao, descricao, especie_relacionada)
VALUES (101, 'ENTRADA PRODUCAO QUARTEIO', 'PRD');

INSERT INTO kelda_mat.tipo_movimentacao (codigo_tipo_movimentacao, descricao, especie_relacionada)
VALUES (201, 'SAIDA CARCACA PARA QUARTEIO', 'CON');

INSERT INTO kelda_mat.parametro_materiais (codigo_empresa, dias_futuros_estoque) VALUES (1, 5);

-- ---------------------------------------------------------------------------
-- Products: the carcass half and the quarters, with tares and gross weights
-- ---------------------------------------------------------------------------

INSERT INTO kelda_mat.material (codigo_material, descricao, codigo_almoxarifado)
VALUES (2001, 'MEIA CARCACA BOVINA', 10);

INSERT INTO kelda_mat.material (codigo_material, descricao, codigo_almoxarifado)
VALUES (3001, 'TRASEIRO SERROTE BOVINO', 10);

INSERT INTO kelda_mat.material (codigo_material, descricao, codigo_almoxarifado)
VALUES (3002, 'PONTA DE AGULHA BOVINA', 10);

INSERT INTO kelda_mat.material (codigo_material, descricao, codigo_almoxarifado)
VALUES (3003, 'DIANTEIRO BOVINO', 10);

INSERT INTO kelda_mat.material (codigo_material, descricao, codigo_almoxarifado)
VALUES (3004, 'TRASEIRO COMPLETO BOVINO', 10);

INSERT INTO kelda_ven.embalagem (id_embalagem, descricao, peso) VALUES (1, 'FILME PLASTICO QUARTO', 0.05);

INSERT INTO kelda_ven.embalagem (id_embalagem, descricao, peso) VALUES (2, 'CAIXA PAPELAO PA', 1.2);

INSERT INTO kelda_ven.produto
       (sequencial_produto, codigo_produto, descricao, codigo_material, id_grupo, codigo_almoxarifado,
        codigo_unidade_medida, tipo_peca, sexo, ignorar_sexo, tipo_classificacao, utiliza_gancheira,
        tara_gancheira, tara_carretilha, dias_validade, quantidade_embalagem, peso_liquido,
        quantidade_caixa_pallet, forma_movimentacao, imprime_etiqueta_quarteio, quarto_traseiro,
        id_embalagem, embalagem_individual, embalagem_coletiva, limite_peso_minimo, limite_peso_maximo, ativo)
VALUES (2001, '2001', 'MEIA CARCACA BOVINA MACHO', 2001, NULL, 10, 'KG', NULL, 'M', 0, NULL, 0,
        0, 0, 7, 1, 130, NULL, 'S', 0, 0, NULL, 0, 0, NULL, NULL, 1);

INSERT INTO kelda_ven.produto
       (sequencial_produto, codigo_produto, descricao, codigo_material, id_grupo, codigo_almoxarifado,
        codigo_unidade_medida, tipo_peca, sexo, ignorar_sexo, tipo_classificacao, utiliza_gancheira,
        tara_gancheira, tara_carretilha, dias_validade, quantidade_embalagem, peso_liquido,
        quantidade_caixa_pallet, forma_movimentacao, imprime_etiqueta_quarteio, quarto_traseiro,
        id_embalagem, embalagem_individual, embalagem_coletiva, limite_peso_minimo, limite_peso_maximo, ativo)
VALUES (3001, '3001', 'TRASEIRO SERROTE BOVINO', 3001, 11, 10, 'KG', 1, 'M', 0, 'CCO', 1,
        0, 0, 30, 1, 55, NULL, 'C', 1, 0, 1, 0.15, 0, 30, 90, 1);

INSERT INTO kelda_ven.produto
       (sequencial_produto, codigo_produto, descricao, codigo_material, id_grupo, codigo_almoxarifado,
        codigo_unidade_medida, tipo_peca, sexo, ignorar_sexo, tipo_classificacao, utiliza_gancheira,
        tara_gancheira, tara_carretilha, dias_validade, quantidade_embalagem, peso_liquido,
        quantidade_caixa_pallet, forma_movimentacao, imprime_etiqueta_quarteio, quarto_traseiro,
        id_embalagem, embalagem_individual, embalagem_coletiva, limite_peso_minimo, limite_peso_maximo, ativo)
VALUES (3002, '3002', 'PONTA DE AGULHA BOVINA', 3002, 12, 10, 'KG', 2, 'M', 0, NULL, 0,
        0, 0, 30, 1, 18, 60, 'C', 1, 0, 2, 0.1, 0, 8, 40, 1);

INSERT INTO kelda_ven.produto
       (sequencial_produto, codigo_produto, descricao, codigo_material, id_grupo, codigo_almoxarifado,
        codigo_unidade_medida, tipo_peca, sexo, ignorar_sexo, tipo_classificacao, utiliza_gancheira,
        tara_gancheira, tara_carretilha, dias_validade, quantidade_embalagem, peso_liquido,
        quantidade_caixa_pallet, forma_movimentacao, imprime_etiqueta_quarteio, quarto_traseiro,
        id_embalagem, embalagem_individual, embalagem_coletiva, limite_peso_minimo, limite_peso_maximo, ativo)
VALUES (3003, '3003', 'DIANTEIRO BOVINO', 3003, 13, 10, 'KG', 3, 'M', 0, 'CCO', 0,
        0, 0, 30, 1, 60, NULL, 'C', 1, 0, 1, 0.15, 0, 35, 100, 1);

INSERT INTO kelda_ven.produto
       (sequencial_produto, codigo_produto, descricao, codigo_material, id_grupo, codigo_almoxarifado,
        codigo_unidade_medida, tipo_peca, sexo, ignorar_sexo, tipo_classificacao, utiliza_gancheira,
        tara_gancheira, tara_carretilha, dias_validade, quantidade_embalagem, peso_liquido,
        quantidade_caixa_pallet, forma_movimentacao, imprime_etiqueta_quarteio, quarto_traseiro,
        id_embalagem, embalagem_individual, embalagem_coletiva, limite_peso_minimo, limite_peso_maximo, ativo)
VALUES (3004, '3004', 'TRASEIRO COMPLETO BOVINO (COM PA)', 3004, 11, 10, 'KG', 4, 'M', 0, 'CCO', 1,
        0, 0, 30, 1, 75, NULL, 'C', 1, 1, 1, 0.15, 0, 45, 120, 1);

INSERT INTO kelda_ven.produto_pcp (sequencial_produto, id_idioma, descricao)
VALUES (3001, 1, 'TRASEIRO SERROTE BOVINO RESFRIADO');

INSERT INTO kelda_ven.produto_pcp (sequencial_produto, id_idioma, descricao)
VALUES (3002, 1, 'PONTA DE AGULHA BOVINA RESFRIADA');

INSERT INTO kelda_ven.produto_pcp (sequencial_produto, id_idioma, descricao)
VALUES (3003, 1, 'DIANTEIRO BOVINO RESFRIADO');

INSERT INTO kelda_ven.produto_pcp (sequencial_produto, id_idioma, descricao)
VALUES (3004, 1, 'TRASEIRO COMPLETO BOVINO RESFRIADO');

-- ---------------------------------------------------------------------------
-- Families and groups: the order's family, and one family per piece type
-- (its traceability reference) holding the quarters' materials
-- ---------------------------------------------------------------------------

INSERT INTO kelda_pcp.familia (id_familia, codigo_familia, descricao, referencia_rastreabilidade)
VALUES (1, 'TR', 'TRASEIRO', 1);

INSERT INTO kelda_pcp.familia (id_familia, codigo_familia, descricao, referencia_rastreabilidade)
VALUES (2, 'PA', 'PONTA DE AGULHA', 2);

INSERT INTO kelda_pcp.familia (id_familia, codigo_familia, descricao, referencia_rastreabilidade)
VALUES (3, 'DI', 'DIANTEIRO', 3);

INSERT INTO kelda_pcp.familia (id_familia, codigo_familia, descricao, referencia_rastreabilidade)
VALUES (10, 'QB', 'QUARTEIO BOVINO', NULL);

INSERT INTO kelda_pcp.familia_materia_prima (id_familia_materia_prima, id_familia, codigo_material) VALUES (1, 1, 3001);

INSERT INTO kelda_pcp.familia_materia_prima (id_familia_materia_prima, id_familia, codigo_material) VALUES (2, 1, 3004);

INSERT INTO kelda_pcp.familia_materia_prima (id_familia_materia_prima, id_familia, codigo_material) VALUES (3, 2, 3002);

INSERT INTO kelda_pcp.familia_materia_prima (id_familia_materia_prima, id_familia, codigo_material) VALUES (4, 3, 3003);

INSERT INTO kelda_pcp.familia_materia_prima (id_familia_materia_prima, id_familia, codigo_material) VALUES (5, 10, 2001);

INSERT INTO kelda_pcp.grupo (id_grupo, id_familia, codigo_grupo, descricao) VALUES (11, 10, 'QT', 'QUARTOS TRASEIROS');

INSERT INTO kelda_pcp.grupo (id_grupo, id_familia, codigo_grupo, descricao) VALUES (12, 10, 'PA', 'PONTAS DE AGULHA');

INSERT INTO kelda_pcp.grupo (id_grupo, id_familia, codigo_grupo, descricao) VALUES (13, 10, 'QD', 'QUARTOS DIANTEIROS');

-- ---------------------------------------------------------------------------
-- Quartering rules of the products
-- ---------------------------------------------------------------------------

INSERT INTO kelda_pcp.parametro_quarteio_especie (sequencial_produto, id_especie_gado) VALUES (3001, 1);

INSERT INTO kelda_pcp.parametro_quarteio_especie (sequencial_produto, id_especie_gado) VALUES (3002, 1);

INSERT INTO kelda_pcp.parametro_quarteio_especie (sequencial_produto, id_especie_gado) VALUES (3003, 1);

INSERT INTO kelda_pcp.parametro_quarteio_especie (sequencial_produto, id_especie_gado) VALUES (3004, 1);

INSERT INTO kelda_pec.motivo_desclassificacao (sigla, descricao) VALUES ('AB', 'ABSCESSO');

INSERT INTO kelda_pec.motivo_desclassificacao (sigla, descricao) VALUES ('CT', 'CONTUSAO');

INSERT INTO kelda_pec.motivo_desclassificacao (sigla, descricao) VALUES ('FR', 'FRATURA');

INSERT INTO kelda_pcp.parametro_quarteio_motivo (sequencial_produto, sigla) VALUES (3001, 'AB');

-- ---------------------------------------------------------------------------
-- Quartering lines, the user's lines, production parameters
-- ---------------------------------------------------------------------------

INSERT INTO kelda_pcp.linha_producao
       (id_linha_producao, codigo_empresa, descricao, codigo_fabrica, codigo_almoxarifado_producao,
        id_endereco_almoxarifado, dias_limite_data_abate, ativa, tipo_processo)
VALUES (1, 1, 'QUARTEIO LINHA 01', '7', 10, 101, 5, 1, 'T');

INSERT INTO kelda_pcp.linha_producao
       (id_linha_producao, codigo_empresa, descricao, codigo_fabrica, codigo_almoxarifado_producao,
        id_endereco_almoxarifado, dias_limite_data_abate, ativa, tipo_processo)
VALUES (2, 1, 'QUARTEIO LINHA 02', '7', 10, 102, 5, 1, 'T');

INSERT INTO kelda_pcp.usuario_linha_producao (id_linha_producao, usuario) VALUES (1, '{{USER}}');

INSERT INTO kelda_pcp.usuario_linha_producao (id_linha_producao, usuario) VALUES (2, '{{USER}}');

INSERT INTO kelda_pcp.parametros
       (codigo_empresa, tipo_mov_quarteio_entrada, tipo_mov_quarteio_saida, tara_carretilha, tara_gancheira,
        limite_peso_minimo_quarteio, layout_quarteio, utiliza_bloq_mot_desclas_quart, imprime_etiq_estoque_quartos,
        validar_padrao_etq_rastreab, padrao_etq_rastreabilidade, bloqueia_quarteio_pesagem_conf,
        limite_tempo_estorno_etiqueta)
VALUES (1, 101, 201, 1.8, 0.6, 50, 1, 0, 1, 0, 'A', 1, 120);

INSERT INTO kelda_pcp.parametro_numero_etiqueta (codigo_empresa, formato_numero_caixa, imprime_empresa)
VALUES (1, NULL, 1);

INSERT INTO kelda_pcp.parametro_codigo_barras (id_parametro_codigo_barras, campo_chave, descricao)
VALUES (1, 11, 'NUMERO DA CAIXA COM CODIGO DE FABRICA');

INSERT INTO kelda_pcp.item_parametro_codigo_barras
       (id_item_parametro_codigo_barras, id_parametro_codigo_barras, coluna_relacionada, posicao, qtd_digitos)
VALUES (1, 1, 'NUMERO_CAIXA', 1, 8);

INSERT INTO kelda_pcp.item_parametro_codigo_barras
       (id_item_parametro_codigo_barras, id_parametro_codigo_barras, coluna_relacionada, posicao, qtd_digitos)
VALUES (2, 1, 'CODIGO_FABRICA', 9, 3);

INSERT INTO kelda_pcp.parametro_lote (id_parametro_lote, numero_lote, descricao, valida_peso)
VALUES (1, 1, 'LOTE QUARTEIO', 1);

INSERT INTO kelda_pcp.motivo_segunda_via (id_motivo_segunda_via, descricao) VALUES (1, 'ETIQUETA DANIFICADA');

INSERT INTO kelda_pcp.motivo_segunda_via (id_motivo_segunda_via, descricao) VALUES (2, 'ETIQUETA EXTRAVIADA');

INSERT INTO kelda_pcp.motivo_segunda_via (id_motivo_segunda_via, descricao) VALUES (3, 'FALHA DE IMPRESSAO');

-- ---------------------------------------------------------------------------
-- The active tendal order of line 1, its items and its raw material
-- ---------------------------------------------------------------------------

INSERT INTO kelda_pcp.tabela_pcp
       (id_tabela_pcp, codigo_empresa, id_linha_producao, id_familia, origem, data_programacao, descricao)
VALUES (1001, 1, 1, 10, 'T', '{{TODAY-1}} 00:00:00', 'OP TENDAL DEMONSTRACAO');

-- Id 0: time records opened later draw their ids from a sequence that starts at 1.
INSERT INTO kelda_pcp.historico_horas_tabela_pcp
       (id_historico_horas_tabela_pcp, id_tabela_pcp, situacao, data_inicio, data_fim, usuario)
VALUES (0, 1001, 'A', '{{TODAY}} 00:00:00', NULL, '{{USER}}');

INSERT INTO kelda_pcp.item_tabela_pcp
       (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, id_parametro_lote, situacao, tipo_unidade_medida,
        quantidade_produzir, quantidade_produzida, tolerancia, limite_minimo_peso, limite_maximo_peso)
VALUES (10011, 1001, 3001, 1, 'A', 'KG', 5000, 0, 0, 30, 90);

INSERT INTO kelda_pcp.item_tabela_pcp
       (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, id_parametro_lote, situacao, tipo_unidade_medida,
        quantidade_produzir, quantidade_produzida, tolerancia, limite_minimo_peso, limite_maximo_peso)
VALUES (10012, 1001, 3002, 1, 'A', 'KG', 2000, 0, 0, 8, 40);

INSERT INTO kelda_pcp.item_tabela_pcp
       (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, id_parametro_lote, situacao, tipo_unidade_medida,
        quantidade_produzir, quantidade_produzida, tolerancia, limite_minimo_peso, limite_maximo_peso)
VALUES (10013, 1001, 3003, 1, 'A', 'KG', 5000, 0, 0, 35, 100);

INSERT INTO kelda_pcp.item_tabela_pcp
       (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, id_parametro_lote, situacao, tipo_unidade_medida,
        quantidade_produzir, quantidade_produzida, tolerancia, limite_minimo_peso, limite_maximo_peso)
VALUES (10014, 1001, 3004, 1, 'A', 'KG', 3000, 0, 0, 45, 120);

INSERT INTO kelda_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_linha_producao, sequencial_produto, data_abate)
VALUES (1, 1001, 1, 2001, '{{TODAY}} 00:00:00');

-- ---------------------------------------------------------------------------
-- Slaughter of today: species, lines, destination, lots, registrations,
-- carcass weighings and check-weighings
-- ---------------------------------------------------------------------------

INSERT INTO kelda_pec.especie_gado (id_especie_gado, descricao, sequencial_produto, sexo)
VALUES (1, 'BOVINO MACHO', 2001, 'M');

INSERT INTO kelda_pec.linha_abate (id_linha_abate, descricao) VALUES (1, 'LINHA DE ABATE 01');

INSERT INTO kelda_pec.linha_abate (id_linha_abate, descricao) VALUES (2, 'LINHA DE ABATE 02');

INSERT INTO kelda_pec.destino_abate
       (id_destino_abate, descricao, validar_sexo_carcaca_quarteio, modelo_rastreabilidade, resultado_classificacao,
        mercado_interno, tipo_destino)
VALUES (1, 'MERCADO INTERNO', 1, 'N', 'NR', 1, 'D');

INSERT INTO kelda_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, data_abate, tipo_abate, id_entidade_proprietario)
VALUES (1, 1, '{{TODAY}} 00:00:00', 'N', NULL);

INSERT INTO kelda_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, data_abate, tipo_abate, id_entidade_proprietario)
VALUES (2, 1, '2000-01-01 00:00:00', 'N', NULL);

INSERT INTO kelda_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, id_destino_abate, codigo_empresa, data_abate)
VALUES (1, 1, 1, 1, '{{TODAY}} 00:00:00');

INSERT INTO kelda_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, id_destino_abate, codigo_empresa, data_abate)
VALUES (2, 2, 1, 1, '2000-01-01 00:00:00');

INSERT INTO kelda_pec.registro_abate
       (id_registro_abate, codigo_empresa, data_abate, sequencia_abate, cracha, id_lote_abate, id_especie, sexo,
        id_linha_abate, id_linha_abate_b, id_carcaca_pesagem, imprimiu, segunda_via)
VALUES (101, 1, '{{TODAY}} 00:00:00', 1, '1001', 1, 1, 'M', 1, 1, 5101, 1, 0);

INSERT INTO kelda_pec.registro_abate
       (id_registro_abate, codigo_empresa, data_abate, sequencia_abate, cracha, id_lote_abate, id_especie, sexo,
        id_linha_abate, id_linha_abate_b, id_carcaca_pesagem, imprimiu, segunda_via)
VALUES (102, 1, '{{TODAY}} 00:00:00', 2, '1002', 1, 1, 'M', 1, 2, 5102, 1, 0);

INSERT INTO kelda_pec.registro_abate
       (id_registro_abate, codigo_empresa, data_abate, sequencia_abate, cracha, id_lote_abate, id_especie, sexo,
        id_linha_abate, id_linha_abate_b, id_carcaca_pesagem, imprimiu, segunda_via)
VALUES (103, 1, '{{TODAY}} 00:00:00', 3, '1003', 1, 1, 'M', 1, 1, 5103, 1, 0);

INSERT INTO kelda_pec.registro_abate
       (id_registro_abate, codigo_empresa, data_abate, sequencia_abate, cracha, id_lote_abate, id_especie, sexo,
        id_linha_abate, id_linha_abate_b, id_carcaca_pesagem, imprimiu, segunda_via)
VALUES (104, 1, '{{TODAY}} 00:00:00', 4, '1004', 1, 1, 'M', 1, 1, 5104, 1, 0);

INSERT INTO kelda_pec.registro_abate
       (id_registro_abate, codigo_empresa, data_abate, sequencia_abate, cracha, id_lote_abate, id_especie, sexo,
        id_linha_abate, id_linha_abate_b, id_carcaca_pesagem, imprimiu, segunda_via)
VALUES (105, 1, '{{TODAY}} 00:00:00', 5, '1005', 1, 1, 'M', 1, 1, 5105, 1, 0);

INSERT INTO kelda_pec.registro_abate
       (id_registro_abate, codigo_empresa, data_abate, sequencia_abate, cracha, id_lote_abate, id_especie, sexo,
        id_linha_abate, id_linha_abate_b, id_carcaca_pesagem, imprimiu, segunda_via)
VALUES (106, 1, '2000-01-01 00:00:00', 1, '1006', 2, 1, 'M', 1, 1, 5106, 1, 0);

INSERT INTO kelda_pec.carcaca_pesagem
       (id_carcaca_pesagem, id_registro_abate, id_lote_abate, data_pesagem, peso1, peso2,
        sequencial_produto_carcaca_1, sequencial_produto_carcaca_2)
VALUES (5101, 101, 1, '{{NOW}}', 132.4, 130.9, NULL, NULL);

INSERT INTO kelda_pec.carcaca_pesagem
       (id_carcaca_pesagem, id_registro_abate, id_lote_abate, data_pesagem, peso1, peso2,
        sequencial_produto_carcaca_1, sequencial_produto_carcaca_2)
VALUES (5102, 102, 1, '{{NOW}}', 128.6, 129.2, NULL, NULL);

INSERT INTO kelda_pec.carcaca_pesagem
       (id_carcaca_pesagem, id_registro_abate, id_lote_abate, data_pesagem, peso1, peso2,
        sequencial_produto_carcaca_1, sequencial_produto_carcaca_2)
VALUES (5103, 103, 1, '{{NOW}}', 140.1, 139.5, NULL, NULL);

INSERT INTO kelda_pec.carcaca_pesagem
       (id_carcaca_pesagem, id_registro_abate, id_lote_abate, data_pesagem, peso1, peso2,
        sequencial_produto_carcaca_1, sequencial_produto_carcaca_2)
VALUES (5104, 104, 1, '{{NOW}}', 131.0, 130.0, NULL, NULL);

INSERT INTO kelda_pec.carcaca_pesagem
       (id_carcaca_pesagem, id_registro_abate, id_lote_abate, data_pesagem, peso1, peso2,
        sequencial_produto_carcaca_1, sequencial_produto_carcaca_2)
VALUES (5105, 105, 1, '{{NOW}}', 125.7, 126.3, NULL, NULL);

INSERT INTO kelda_pec.carcaca_pesagem
       (id_carcaca_pesagem, id_registro_abate, id_lote_abate, data_pesagem, peso1, peso2,
        sequencial_produto_carcaca_1, sequencial_produto_carcaca_2)
VALUES (5106, 106, 2, '2000-01-01 10:00:00', 127.5, 127.0, NULL, NULL);

INSERT INTO kelda_pec.carcaca_pesagem_conferencia
       (id_carcaca_pesagem_conferencia, id_carcaca_pesagem, id_registro_abate, banda, peso_conferencia, situacao,
        data_conferencia)
VALUES (1, 5101, 101, 1, 130.5, 'L', '{{NOW}}');

INSERT INTO kelda_pec.carcaca_pesagem_conferencia
       (id_carcaca_pesagem_conferencia, id_carcaca_pesagem, id_registro_abate, banda, peso_conferencia, situacao,
        data_conferencia)
VALUES (2, 5101, 101, 2, 129.1, 'L', '{{NOW}}');

INSERT INTO kelda_pec.carcaca_pesagem_conferencia
       (id_carcaca_pesagem_conferencia, id_carcaca_pesagem, id_registro_abate, banda, peso_conferencia, situacao,
        data_conferencia)
VALUES (3, 5102, 102, 1, 126.9, 'L', '{{NOW}}');

INSERT INTO kelda_pec.carcaca_pesagem_conferencia
       (id_carcaca_pesagem_conferencia, id_carcaca_pesagem, id_registro_abate, banda, peso_conferencia, situacao,
        data_conferencia)
VALUES (4, 5102, 102, 2, 127.4, 'L', '{{NOW}}');

INSERT INTO kelda_pec.carcaca_pesagem_conferencia
       (id_carcaca_pesagem_conferencia, id_carcaca_pesagem, id_registro_abate, banda, peso_conferencia, situacao,
        data_conferencia)
VALUES (5, 5103, 103, 1, 138.2, 'L', '{{NOW}}');

INSERT INTO kelda_pec.carcaca_pesagem_conferencia
       (id_carcaca_pesagem_conferencia, id_carcaca_pesagem, id_registro_abate, banda, peso_conferencia, situacao,
        data_conferencia)
VALUES (6, 5103, 103, 2, 137.6, 'L', '{{NOW}}');

INSERT INTO kelda_pec.carcaca_pesagem_conferencia
       (id_carcaca_pesagem_conferencia, id_carcaca_pesagem, id_registro_abate, banda, peso_conferencia, situacao,
        data_conferencia)
VALUES (7, 5104, 104, 1, 129.3, 'L', '{{NOW}}');

INSERT INTO kelda_pec.carcaca_pesagem_conferencia
       (id_carcaca_pesagem_conferencia, id_carcaca_pesagem, id_registro_abate, banda, peso_conferencia, situacao,
        data_conferencia)
VALUES (8, 5104, 104, 2, 133.0, 'B', '{{NOW}}');

INSERT INTO kelda_pec.carcaca_pesagem_conferencia
       (id_carcaca_pesagem_conferencia, id_carcaca_pesagem, id_registro_abate, banda, peso_conferencia, situacao,
        data_conferencia)
VALUES (9, 5106, 106, 1, 125.8, 'L', '2000-01-02 08:00:00');

INSERT INTO kelda_pec.carcaca_pesagem_conferencia
       (id_carcaca_pesagem_conferencia, id_carcaca_pesagem, id_registro_abate, banda, peso_conferencia, situacao,
        data_conferencia)
VALUES (10, 5106, 106, 2, 125.2, 'L', '2000-01-02 08:00:00');

INSERT INTO kelda_pec.historico_anomalia (id_historico_anomalia, id_registro_abate, motivo_desclassificacao, data)
VALUES (1, 103, 'CT', '{{NOW}}');

-- ---------------------------------------------------------------------------
-- Label layouts: the quartering stock label and the classification label
-- ---------------------------------------------------------------------------

INSERT INTO kelda_ven.layout_exp
       (id_layout_exp, descricao, prefixo, extensao, tipo, id_idioma, sql, ativo, novo_layout,
        layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi, data_utilizacao)
VALUES (1, 'ETIQUETA ESTOQUE QUARTEIO', 'QRT', 'ZPL', 'Z', 1,
'SELECT le.numero_caixa AS "NUMERO_CAIXA",
       p.codigo_produto AS "CODIGO_PRODUTO",
       COALESCE(pp.descricao, p.descricao) AS "DESCRICAO",
       CAST(CAST(ROUND((le.peso) * 1000) AS BIGINT) / 1000 AS VARCHAR(12)) || '','' || SUBSTR(CAST(1000 + CAST(ROUND((le.peso) * 1000) AS BIGINT) % 1000 AS VARCHAR(12)), 2, 3) AS "PESO_LIQUIDO",
       CAST(CAST(ROUND((COALESCE(q.tara, le.tara_total, 0)) * 1000) AS BIGINT) / 1000 AS VARCHAR(12)) || '','' || SUBSTR(CAST(1000 + CAST(ROUND((COALESCE(q.tara, le.tara_total, 0)) * 1000) AS BIGINT) % 1000 AS VARCHAR(12)), 2, 3) AS "TARA",
       CAST(CAST(ROUND((le.peso + COALESCE(q.tara, le.tara_total, 0)) * 1000) AS BIGINT) / 1000 AS VARCHAR(12)) || '','' || SUBSTR(CAST(1000 + CAST(ROUND((le.peso + COALESCE(q.tara, le.tara_total, 0)) * 1000) AS BIGINT) % 1000 AS VARCHAR(12)), 2, 3) AS "PESO_BRUTO",
       SUBSTR(CAST(le.data_producao AS VARCHAR(19)), 9, 2) || ''/'' || SUBSTR(CAST(le.data_producao AS VARCHAR(19)), 6, 2) || ''/'' || SUBSTR(CAST(le.data_producao AS VARCHAR(19)), 1, 4) AS "DATA_PRODUCAO",
       SUBSTR(CAST(le.data_validade AS VARCHAR(19)), 9, 2) || ''/'' || SUBSTR(CAST(le.data_validade AS VARCHAR(19)), 6, 2) || ''/'' || SUBSTR(CAST(le.data_validade AS VARCHAR(19)), 1, 4) AS "DATA_VALIDADE",
       SUBSTR(CAST(le.data_abate AS VARCHAR(19)), 9, 2) || ''/'' || SUBSTR(CAST(le.data_abate AS VARCHAR(19)), 6, 2) || ''/'' || SUBSTR(CAST(le.data_abate AS VARCHAR(19)), 1, 4) AS "DATA_ABATE",
       e.razao_social AS "EMPRESA",
       e.sif AS "SIF",
       l.descricao AS "LINHA",
       CASE q.tipo_peca WHEN 1 THEN ''Traseiro'' WHEN 2 THEN ''Ponta de Agulha'' WHEN 3 THEN ''Dianteiro'' ELSE '''' END AS "PECA",
       CASE q.banda WHEN 1 THEN ''A'' WHEN 2 THEN ''B'' ELSE '''' END AS "BANDA",
       ''R'' || SUBSTR(CAST(CAST(10000000000000 + q.id_registro_abate AS BIGINT) AS VARCHAR(20)), 2, 13) || CASE q.banda WHEN 1 THEN ''A'' WHEN 2 THEN ''B'' ELSE '''' END
           || CAST(CAST(q.tipo_peca AS BIGINT) AS VARCHAR(2)) AS "RASTREABILIDADE"
  FROM kelda_pcp.lote_entrada le
  JOIN kelda_ven.produto p ON p.sequencial_produto = le.sequencial_produto
  LEFT JOIN kelda_ven.produto_pcp pp ON pp.sequencial_produto = le.sequencial_produto AND pp.id_idioma = le.id_idioma
  LEFT JOIN kelda_pcp.quarteio q ON q.id_lote_entrada = le.id_lote_entrada
  LEFT JOIN kelda_pcp.linha_producao l ON l.id_linha_producao = le.id_linha_producao
  LEFT JOIN kelda_fis.empresa e ON e.codigo_empresa = l.codigo_empresa
 WHERE le.id_lote_entrada = :ID_LOTE_ENTRADA',
1, 1,
'^XA
^CI28
^PW799
^LL559
^LH0,0
^FO16,16^GB767,527,3^FS
^FO32,30^A0N,30,30^FD<<EMPRESA>>^FS
^FO560,30^A0N,24,24^FDSIF <<SIF>>^FS
^FO32,66^GB735,0,2^FS
^FO32,80^A0N,34,30^FD<<CODIGO_PRODUTO>> - <<DESCRICAO>>^FS
^FO32,124^A0N,24,24^FDPeça: <<PECA>>   Banda: <<BANDA>>^FS
^FO32,158^A0N,24,24^FDProdução: <<DATA_PRODUCAO>>^FS
^FO400,158^A0N,24,24^FDValidade: <<DATA_VALIDADE>>^FS
^FO32,192^A0N,24,24^FDAbate: <<DATA_ABATE>>^FS
^FO400,192^A0N,24,24^FDLinha: <<LINHA>>^FS
^FO32,230^A0N,24,24^FDTara: <<TARA>> kg^FS
^FO400,230^A0N,24,24^FDBruto: <<PESO_BRUTO>> kg^FS
^FO32,266^A0N,56,50^FDLíquido: <<PESO_LIQUIDO>> kg^FS
^FO32,334^A0N,22,22^FDRastreabilidade: <<RASTREABILIDADE>>^FS
^FO32,366^BY2,3,100^BCN,100,Y,N,N^FD<<NUMERO_CAIXA>>^FS
^FO640,370^XGR:LOGO.GRF,1,1^FS
^FO32,506^A0N,20,20^FDCONSERVAR RESFRIADO DE 0 °C A 7 °C^FS
^PQ1,0,1,Y
^XZ',
'^XA
^CI28
^PW1181
^LL826
^LH0,0
^FO24,24^GB1133,779,4^FS
^FO47,44^A0N,44,44^FD<<EMPRESA>>^FS
^FO828,44^A0N,35,35^FDSIF <<SIF>>^FS
^FO47,98^GB1086,0,3^FS
^FO47,118^A0N,50,44^FD<<CODIGO_PRODUTO>> - <<DESCRICAO>>^FS
^FO47,183^A0N,35,35^FDPeça: <<PECA>>   Banda: <<BANDA>>^FS
^FO47,233^A0N,35,35^FDProdução: <<DATA_PRODUCAO>>^FS
^FO591,233^A0N,35,35^FDValidade: <<DATA_VALIDADE>>^FS
^FO47,284^A0N,35,35^FDAbate: <<DATA_ABATE>>^FS
^FO591,284^A0N,35,35^FDLinha: <<LINHA>>^FS
^FO47,340^A0N,35,35^FDTara: <<TARA>> kg^FS
^FO591,340^A0N,35,35^FDBruto: <<PESO_BRUTO>> kg^FS
^FO47,393^A0N,83,74^FDLíquido: <<PESO_LIQUIDO>> kg^FS
^FO47,494^A0N,33,33^FDRastreabilidade: <<RASTREABILIDADE>>^FS
^FO47,541^BY3,3,148^BCN,148,Y,N,N^FD<<NUMERO_CAIXA>>^FS
^FO946,547^XGR:LOGO.GRF,1,1^FS
^FO47,748^A0N,30,30^FDCONSERVAR RESFRIADO DE 0 °C A 7 °C^FS
^PQ1,0,1,Y
^XZ',
'^XA
^CI28
^PW2362
^LL1652
^LH0,0
^FO47,47^GB2267,1558,9^FS
^FO95,89^A0N,89,89^FD<<EMPRESA>>^FS
^FO1655,89^A0N,71,71^FDSIF <<SIF>>^FS
^FO95,195^GB2172,0,6^FS
^FO95,236^A0N,100,89^FD<<CODIGO_PRODUTO>> - <<DESCRICAO>>^FS
^FO95,367^A0N,71,71^FDPeça: <<PECA>>   Banda: <<BANDA>>^FS
^FO95,467^A0N,71,71^FDProdução: <<DATA_PRODUCAO>>^FS
^FO1182,467^A0N,71,71^FDValidade: <<DATA_VALIDADE>>^FS
^FO95,567^A0N,71,71^FDAbate: <<DATA_ABATE>>^FS
^FO1182,567^A0N,71,71^FDLinha: <<LINHA>>^FS
^FO95,680^A0N,71,71^FDTara: <<TARA>> kg^FS
^FO1182,680^A0N,71,71^FDBruto: <<PESO_BRUTO>> kg^FS
^FO95,786^A0N,166,148^FDLíquido: <<PESO_LIQUIDO>> kg^FS
^FO95,987^A0N,65,65^FDRastreabilidade: <<RASTREABILIDADE>>^FS
^FO95,1082^BY6,3,296^BCN,296,Y,N,N^FD<<NUMERO_CAIXA>>^FS
^FO1892,1094^XGR:LOGO.GRF,1,1^FS
^FO95,1496^A0N,59,59^FDCONSERVAR RESFRIADO DE 0 °C A 7 °C^FS
^PQ1,0,1,Y
^XZ',
NULL);

INSERT INTO kelda_ven.layout_exp
       (id_layout_exp, descricao, prefixo, extensao, tipo, id_idioma, sql, ativo, novo_layout,
        layout_etiqueta, layout_etiqueta_300dpi, layout_etiqueta_600dpi, data_utilizacao)
VALUES (2, 'ETIQUETA CLASSIFICACAO CARCACA', 'CLS', 'ZPL', 'Z', 1,
'SELECT x.origem AS ORIGEM,
       x.banda AS BANDA,
       e.razao_social AS "EMPRESA",
       CASE x.origem WHEN 1 THEN ''Traseiro'' WHEN 2 THEN ''Ponta de Agulha'' ELSE ''Dianteiro'' END AS "PECA",
       x.banda AS "BANDA_TXT",
       SUBSTR(CAST(r.data_abate AS VARCHAR(19)), 9, 2) || ''/'' || SUBSTR(CAST(r.data_abate AS VARCHAR(19)), 6, 2) || ''/'' || SUBSTR(CAST(r.data_abate AS VARCHAR(19)), 1, 4) AS "DATA_ABATE",
       CAST(CAST(r.sequencia_abate AS BIGINT) AS VARCHAR(10)) AS "SEQUENCIA_ABATE",
       es.descricao AS "ESPECIE",
       ''R'' || SUBSTR(CAST(CAST(10000000000000 + r.id_registro_abate AS BIGINT) AS VARCHAR(20)), 2, 13) || x.banda || CAST(x.origem AS VARCHAR(1)) AS "RASTREABILIDADE"
  FROM kelda_pec.registro_abate r
  JOIN (SELECT 1 AS origem, ''A'' AS banda UNION ALL SELECT 2, ''A'' UNION ALL SELECT 3, ''A''
        UNION ALL SELECT 1, ''B'' UNION ALL SELECT 2, ''B'' UNION ALL SELECT 3, ''B'') x ON 1 = 1
  LEFT JOIN kelda_pec.especie_gado es ON es.id_especie_gado = r.id_especie
  LEFT JOIN kelda_fis.empresa e ON e.codigo_empresa = r.codigo_empresa
 WHERE r.id_carcaca_pesagem = :ID_CARCACA_PESAGEM
 ORDER BY x.banda, x.origem',
1, 1,
'^XA
^CI28
^PW799
^LL400
^LH0,0
^FO16,16^GB767,368,3^FS
^FO32,30^A0N,28,28^FD<<EMPRESA>>^FS
^FO32,70^A0N,44,40^FD<<PECA>> - Banda <<BANDA_TXT>>^FS
^FO32,124^A0N,24,24^FDAbate: <<DATA_ABATE>>   Sequência: <<SEQUENCIA_ABATE>>^FS
^FO32,158^A0N,24,24^FDEspécie: <<ESPECIE>>^FS
^FO32,196^BY2,3,110^BCN,110,Y,N,N^FD<<RASTREABILIDADE>>^FS
^PQ1,0,1,Y
^XZ',
'^XA
^CI28
^PW1181
^LL591
^LH0,0
^FO24,24^GB1133,544,4^FS
^FO47,44^A0N,41,41^FD<<EMPRESA>>^FS
^FO47,103^A0N,65,59^FD<<PECA>> - Banda <<BANDA_TXT>>^FS
^FO47,183^A0N,35,35^FDAbate: <<DATA_ABATE>>   Sequência: <<SEQUENCIA_ABATE>>^FS
^FO47,233^A0N,35,35^FDEspécie: <<ESPECIE>>^FS
^FO47,290^BY3,3,163^BCN,163,Y,N,N^FD<<RASTREABILIDADE>>^FS
^PQ1,0,1,Y
^XZ',
'^XA
^CI28
^PW2362
^LL1182
^LH0,0
^FO47,47^GB2267,1088,9^FS
^FO95,89^A0N,83,83^FD<<EMPRESA>>^FS
^FO95,207^A0N,130,118^FD<<PECA>> - Banda <<BANDA_TXT>>^FS
^FO95,367^A0N,71,71^FDAbate: <<DATA_ABATE>>   Sequência: <<SEQUENCIA_ABATE>>^FS
^FO95,467^A0N,71,71^FDEspécie: <<ESPECIE>>^FS
^FO95,579^BY6,3,325^BCN,325,Y,N,N^FD<<RASTREABILIDADE>>^FS
^PQ1,0,1,Y
^XZ',
NULL);

INSERT INTO kelda_pec.parametros (codigo_empresa, layout_etiqueta_classificacao, quantidade_etiquetas)
VALUES (1, 2, 1);

-- The printer graphic the stock label recalls (a 16 x 16 dot logo).
INSERT INTO kelda_pcp.pacote_grf (id_pacote_grf, descricao) VALUES (1, 'LOGOTIPO FRIGODEMO');

INSERT INTO kelda_pcp.arquivos_grf (id_arquivos_grf, id_pacote_grf, nome_arquivo, arquivo)
VALUES (1, 1, 'LOGO.GRF',
'~DGR:LOGO.GRF,32,2,FFFF8001BFFDA005A7E5A425A425A7E5A425A425A425A005BFFD8001FFFF0000');

INSERT INTO kelda_ven.layout_exp_grf (id_layout_exp, id_pacote_grf) VALUES (1, 1);

-- ---------------------------------------------------------------------------
-- This work station: scale over TCP, keyboard reader, 203 dpi printer
-- ---------------------------------------------------------------------------

INSERT INTO kelda_pcp.balanca
       (id_balanca, nome_modelo_balanca, rotina, forma_envio_peso, posicao_inicio_seq_pesagem, tamanho_seq_pesagem)
VALUES (1, 'INDICADOR POSICIONAL TCP', 'G', 0, 0, 0);

INSERT INTO kelda_pcp.parametro_balanca
       (id_parametro_balanca, codigo_empresa, estacao, balanca, resolucao_impressora_zebra, armazena_buffer,
        bits_dados, bits_parada, bits_segundos, caracter_estab, caracter_zerada, casas_decimais_arredonda_peso,
        controle_fluxo, fim_string, inicio_string, intervalo_peso, numero_decimais, paridade, porta,
        posicoes_estab, posicoes_peso, quantidade_verificacao_peso, sleep, tamanho_string,
        utiliza_estabilizacao_balanca, utiliza_estabilizacao_balancao, variacao_verificacao_peso,
        porta_leitor, tipo_leitor, string_inicio_leitor, string_fim_leitor, bits_segundos_leitor,
        bits_dados_leitor, bits_parada_leitor, paridade_leitor, controle_fluxo_leitor,
        enviar_feedback_leitor_serial, ativa_leitor_2, utiliza_leitor_ph, usa_spool_impressao_etiqueta,
        terminal_sem_porta_serial, utiliza_rfid, equip_clas_utiliza, equip_clas_confirmacao_auto,
        trocar_prod_balanca_zerada, terminal_dif)
VALUES (1, 1, '{{STATION}}', 'INDICADOR POSICIONAL TCP', '1', 0,
        8, 1, 9600, 'S', 'M', 3,
        'NENHUM', 3, 2, 0, 3, 'NENHUM', 'COM1',
        2, 3, 3, 0, 6,
        1, 1, 0,
        'COM2', 'L', NULL, NULL, 9600,
        8, 1, 'NENHUM', 'NENHUM',
        0, 0, 0, 0,
        0, 0, 0, 0,
        0, 0);

INSERT INTO kelda_pcp.parametro_balanca_item
       (id_parametro_balanca_item, id_parametro_balanca, id_balanca, descricao, padrao, armazena_buffer,
        bits_dados, bits_parada, bits_segundos, caracter_estab, caracter_zerada, casas_decimais_arredonda_peso,
        controle_fluxo, fim_string, inicio_string, intervalo_peso, numero_decimais, paridade, porta,
        posicoes_estab, posicoes_peso, quantidade_verificacao_peso, sleep, tamanho_string,
        utiliza_estabilizacao_balanca, variacao_verificacao_peso, forma_envio_peso, posicao_inicio_seq_pesagem,
        tamanho_seq_pesagem, tamanho_buffer, comando_leitura_balanca, protocolo_captura_peso, comunicacao,
        detectar_porta_serial, ip, ip_porta)
VALUES (1, 1, 1, 'BALANCA DO QUARTEIO', 1, 0,
        8, 1, 9600, 'S', 'M', 3,
        'NENHUM', 3, 2, 0, 3, 'NENHUM', 'COM1',
        2, 3, 3, 0, 6,
        1, 0, 0, 0,
        0, 0, 0, 0, 'I',
        0, '127.0.0.1', 4001);

-- ---------------------------------------------------------------------------
-- Two more carcasses of today for trying the label checks at the station
-- ---------------------------------------------------------------------------
--   R0000000000107A1  carcass 107: declassified with AB, a reason the
--       hindquarter 3001 allows: accepted, also by the confirmation's checks
--   R0000000000108A1  carcass 108: its hindquarter of half A was already
--       quartered: read, then refused by the confirmation's checks with
--       "Esta Etiqueta já foi lida!"

INSERT INTO kelda_pec.registro_abate
       (id_registro_abate, codigo_empresa, data_abate, sequencia_abate, cracha, id_lote_abate, id_especie, sexo,
        id_linha_abate, id_linha_abate_b, id_carcaca_pesagem, imprimiu, segunda_via)
VALUES (107, 1, '{{TODAY}} 00:00:00', 7, '1007', 1, 1, 'M', 1, 1, 5107, 1, 0);

INSERT INTO kelda_pec.registro_abate
       (id_registro_abate, codigo_empresa, data_abate, sequencia_abate, cracha, id_lote_abate, id_especie, sexo,
        id_linha_abate, id_linha_abate_b, id_carcaca_pesagem, imprimiu, segunda_via, a1)
VALUES (108, 1, '{{TODAY}} 00:00:00', 8, '1008', 1, 1, 'M', 1, 1, 5108, 1, 0, 1);

INSERT INTO kelda_pec.carcaca_pesagem
       (id_carcaca_pesagem, id_registro_abate, id_lote_abate, data_pesagem, peso1, peso2,
        sequencial_produto_carcaca_1, sequencial_produto_carcaca_2)
VALUES (5107, 107, 1, '{{NOW}}', 129.8, 130.4, NULL, NULL);

INSERT INTO kelda_pec.carcaca_pesagem
       (id_carcaca_pesagem, id_registro_abate, id_lote_abate, data_pesagem, peso1, peso2,
        sequencial_produto_carcaca_1, sequencial_produto_carcaca_2)
VALUES (5108, 108, 1, '{{NOW}}', 133.1, 132.7, NULL, NULL);

INSERT INTO kelda_pec.carcaca_pesagem_conferencia
       (id_carcaca_pesagem_conferencia, id_carcaca_pesagem, id_registro_abate, banda, peso_conferencia, situacao,
        data_conferencia)
VALUES (11, 5107, 107, 1, 128.1, 'L', '{{NOW}}');

INSERT INTO kelda_pec.carcaca_pesagem_conferencia
       (id_carcaca_pesagem_conferencia, id_carcaca_pesagem, id_registro_abate, banda, peso_conferencia, situacao,
        data_conferencia)
VALUES (12, 5107, 107, 2, 128.9, 'L', '{{NOW}}');

INSERT INTO kelda_pec.carcaca_pesagem_conferencia
       (id_carcaca_pesagem_conferencia, id_carcaca_pesagem, id_registro_abate, banda, peso_conferencia, situacao,
        data_conferencia)
VALUES (13, 5108, 108, 1, 131.2, 'L', '{{NOW}}');

INSERT INTO kelda_pec.carcaca_pesagem_conferencia
       (id_carcaca_pesagem_conferencia, id_carcaca_pesagem, id_registro_abate, banda, peso_conferencia, situacao,
        data_conferencia)
VALUES (14, 5108, 108, 2, 130.8, 'L', '{{NOW}}');

INSERT INTO kelda_pec.historico_anomalia (id_historico_anomalia, id_registro_abate, motivo_desclassificacao, data)
VALUES (2, 107, 'AB', '{{NOW}}');

-- ---------------------------------------------------------------------------
-- Carcasses of earlier days: buffalo half-carcasses, which order 1001 takes
-- from any slaughter date, so only the line's age limit (5 days) applies
-- ---------------------------------------------------------------------------
--   R0000000000109A1 .. B3  carcass 109, slaughtered 6 days ago: passes the
--       label check, refused by the confirmation's checks for its age
--   R0000000000110A1 .. B3  carcass 110, slaughtered 5 days ago: accepted

INSERT INTO kelda_mat.material (codigo_material, descricao, codigo_almoxarifado)
VALUES (2002, 'MEIA CARCACA BUBALINA', 10);

INSERT INTO kelda_ven.produto
       (sequencial_produto, codigo_produto, descricao, codigo_material, id_grupo, codigo_almoxarifado,
        codigo_unidade_medida, tipo_peca, sexo, ignorar_sexo, tipo_classificacao, utiliza_gancheira,
        tara_gancheira, tara_carretilha, dias_validade, quantidade_embalagem, peso_liquido,
        quantidade_caixa_pallet, forma_movimentacao, imprime_etiqueta_quarteio, quarto_traseiro,
        id_embalagem, embalagem_individual, embalagem_coletiva, limite_peso_minimo, limite_peso_maximo, ativo)
VALUES (2002, '2002', 'MEIA CARCACA BUBALINA MACHO', 2002, NULL, 10, 'KG', NULL, 'M', 0, NULL, 0,
        0, 0, 7, 1, 140, NULL, 'S', 0, 0, NULL, 0, 0, NULL, NULL, 1);

INSERT INTO kelda_pec.especie_gado (id_especie_gado, descricao, sequencial_produto, sexo)
VALUES (2, 'BUBALINO MACHO', 2002, 'M');

INSERT INTO kelda_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_linha_producao, sequencial_produto, data_abate)
VALUES (2, 1001, 1, 2002, NULL);

INSERT INTO kelda_pcp.parametro_quarteio_especie (sequencial_produto, id_especie_gado)
VALUES (3001, 2),
       (3002, 2),
       (3003, 2);

INSERT INTO kelda_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, data_abate, tipo_abate, id_entidade_proprietario)
VALUES (4, 1, '{{TODAY-6}} 00:00:00', 'N', NULL),
       (5, 1, '{{TODAY-5}} 00:00:00', 'N', NULL);

INSERT INTO kelda_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, id_destino_abate, codigo_empresa, data_abate)
VALUES (4, 4, 1, 1, '{{TODAY-6}} 00:00:00'),
       (5, 5, 1, 1, '{{TODAY-5}} 00:00:00');

INSERT INTO kelda_pec.registro_abate
       (id_registro_abate, codigo_empresa, data_abate, sequencia_abate, cracha, id_lote_abate, id_especie, sexo,
        id_linha_abate, id_linha_abate_b, id_carcaca_pesagem, imprimiu, segunda_via)
VALUES (109, 1, '{{TODAY-6}} 00:00:00', 1, '1009', 4, 2, 'M', 2, 2, 5109, 1, 0),
       (110, 1, '{{TODAY-5}} 00:00:00', 1, '1010', 5, 2, 'M', 2, 2, 5110, 1, 0);

INSERT INTO kelda_pec.carcaca_pesagem
       (id_carcaca_pesagem, id_registro_abate, id_lote_abate, data_pesagem, peso1, peso2,
        sequencial_produto_carcaca_1, sequencial_produto_carcaca_2)
VALUES (5109, 109, 4, '{{TODAY-6}} 10:00:00', 141.2, 140.6, NULL, NULL),
       (5110, 110, 5, '{{TODAY-5}} 10:00:00', 138.4, 139.0, NULL, NULL);

INSERT INTO kelda_pec.carcaca_pesagem_conferencia
       (id_carcaca_pesagem_conferencia, id_carcaca_pesagem, id_registro_abate, banda, peso_conferencia, situacao,
        data_conferencia)
VALUES (15, 5109, 109, 1, 139.0, 'L', '{{TODAY-5}} 08:00:00'),
       (16, 5109, 109, 2, 138.5, 'L', '{{TODAY-5}} 08:00:00'),
       (17, 5110, 110, 1, 136.3, 'L', '{{TODAY-4}} 08:00:00'),
       (18, 5110, 110, 2, 136.9, 'L', '{{TODAY-4}} 08:00:00');

-- ---------------------------------------------------------------------------
-- Yesterday's pieces of order 1001, still in the chamber, and the addresses
-- they fill
-- ---------------------------------------------------------------------------
-- Storage addresses of warehouse 10 that the confirmation's checks refuse or
-- nearly refuse:
--   U02  single-piece address holding a piece of yesterday
--   U03  single-piece address marked as taken (allocated)
--   T05  collective address for 2 pieces, holding 2
--   T06  collective address for 3 pieces, holding 2: one more fits
--   T07  collective address that does not mix products, holding a
--        forequarter (3003): any other product is refused there
-- Product 3005 (a quarter for the boning room, any piece type) is planned in
-- units: 2 pieces, both produced yesterday, so the order's plan for it is
-- used up and the confirmation refuses a third.
-- Carcasses 111 and 112, slaughtered yesterday, gave these pieces; their
-- other labels are refused, their slaughter date not being order 1001's.

INSERT INTO kelda_mat.endereco_almoxarifado
       (id_endereco_almoxarifado, codigo_almoxarifado, id_camara, descricao, busca, situacao, tipo_endereco,
        alocado, numero_posicoes, modo_armazenagem, permite_misturar_produtos, ativo)
VALUES (107, 10, 1, 'GANCHO UNICO 02', 'U02', 'L', 'U', 0, 1, 'C', 1, 1),
       (108, 10, 1, 'GANCHO UNICO 03', 'U03', 'L', 'U', 1, 1, 'C', 1, 1),
       (109, 10, 1, 'TRILHO 05', 'T05', 'L', 'C', 0, 2, 'C', 1, 1),
       (110, 10, 1, 'TRILHO 06', 'T06', 'L', 'C', 0, 3, 'C', 1, 1),
       (111, 10, 1, 'TRILHO 07 - SO DIANTEIRO', 'T07', 'L', 'C', 0, 200, 'C', 0, 1);

INSERT INTO kelda_mat.material (codigo_material, descricao, codigo_almoxarifado)
VALUES (3005, 'QUARTO BOVINO PARA DESOSSA', 10);

INSERT INTO kelda_pcp.grupo (id_grupo, id_familia, codigo_grupo, descricao)
VALUES (14, 10, 'QS', 'QUARTOS PARA DESOSSA');

INSERT INTO kelda_ven.produto
       (sequencial_produto, codigo_produto, descricao, codigo_material, id_grupo, codigo_almoxarifado,
        codigo_unidade_medida, tipo_peca, sexo, ignorar_sexo, tipo_classificacao, utiliza_gancheira,
        tara_gancheira, tara_carretilha, dias_validade, quantidade_embalagem, peso_liquido,
        quantidade_caixa_pallet, forma_movimentacao, imprime_etiqueta_quarteio, quarto_traseiro,
        id_embalagem, embalagem_individual, embalagem_coletiva, limite_peso_minimo, limite_peso_maximo, ativo)
VALUES (3005, '3005', 'QUARTO BOVINO PARA DESOSSA', 3005, 14, 10, 'KG', 6, 'M', 0, NULL, 0,
        0, 0, 10, 1, 60, NULL, 'C', 1, 0, 1, 0.15, 0, 8, 120, 1);

INSERT INTO kelda_ven.produto_pcp (sequencial_produto, id_idioma, descricao)
VALUES (3005, 1, 'QUARTO BOVINO RESFRIADO PARA DESOSSA');

-- Any piece type: the material belongs to the families of all three.
INSERT INTO kelda_pcp.familia_materia_prima (id_familia_materia_prima, id_familia, codigo_material)
VALUES (6, 1, 3005),
       (7, 2, 3005),
       (8, 3, 3005);

INSERT INTO kelda_pcp.parametro_quarteio_especie (sequencial_produto, id_especie_gado) VALUES (3005, 1);

INSERT INTO kelda_pcp.item_tabela_pcp
       (id_item_tabela_pcp, id_tabela_pcp, sequencial_produto, id_parametro_lote, situacao, tipo_unidade_medida,
        quantidade_produzir, quantidade_produzida, tolerancia, limite_minimo_peso, limite_maximo_peso)
VALUES (10015, 1001, 3005, 1, 'A', 'U', 2, 2, 0, 8, 120);

INSERT INTO kelda_pec.ordem_compra_gado (id_ordem_compra_gado, codigo_empresa, data_abate, tipo_abate, id_entidade_proprietario)
VALUES (3, 1, '{{TODAY-1}} 00:00:00', 'N', NULL);

INSERT INTO kelda_pec.lote_abate (id_lote_abate, id_ordem_compra_gado, id_destino_abate, codigo_empresa, data_abate)
VALUES (3, 3, 1, 1, '{{TODAY-1}} 00:00:00');

INSERT INTO kelda_pec.registro_abate
       (id_registro_abate, codigo_empresa, data_abate, sequencia_abate, cracha, id_lote_abate, id_especie, sexo,
        id_linha_abate, id_linha_abate_b, id_carcaca_pesagem, imprimiu, segunda_via, a1, a3, b1)
VALUES (111, 1, '{{TODAY-1}} 00:00:00', 1, '1011', 3, 1, 'M', 1, 1, 5111, 1, 0, 1, 1, 1);

-- The flags say which half and piece of a carcass was quartered: a1 a3 b1 of 111, a1 b1 b3 of 112.
INSERT INTO kelda_pec.registro_abate
       (id_registro_abate, codigo_empresa, data_abate, sequencia_abate, cracha, id_lote_abate, id_especie, sexo,
        id_linha_abate, id_linha_abate_b, id_carcaca_pesagem, imprimiu, segunda_via, a1, b1, b3)
VALUES (112, 1, '{{TODAY-1}} 00:00:00', 2, '1012', 3, 1, 'M', 1, 1, 5112, 1, 0, 1, 1, 1);

INSERT INTO kelda_pec.carcaca_pesagem
       (id_carcaca_pesagem, id_registro_abate, id_lote_abate, data_pesagem, peso1, peso2,
        sequencial_produto_carcaca_1, sequencial_produto_carcaca_2)
VALUES (5111, 111, 3, '{{TODAY-1}} 09:00:00', 130.2, 131.0, NULL, NULL),
       (5112, 112, 3, '{{TODAY-1}} 09:05:00', 127.9, 128.3, NULL, NULL);

INSERT INTO kelda_pec.carcaca_pesagem_conferencia
       (id_carcaca_pesagem_conferencia, id_carcaca_pesagem, id_registro_abate, banda, peso_conferencia, situacao,
        data_conferencia)
VALUES (19, 5111, 111, 1, 128.6, 'L', '{{TODAY-1}} 12:00:00'),
       (20, 5111, 111, 2, 129.3, 'L', '{{TODAY-1}} 12:00:00'),
       (21, 5112, 112, 1, 126.1, 'L', '{{TODAY-1}} 12:00:00'),
       (22, 5112, 112, 2, 126.5, 'L', '{{TODAY-1}} 12:00:00');

-- One production lot (box) per piece; box number = lot id in eight digits + factory code 007.
INSERT INTO kelda_pcp.lote_entrada
       (id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso, tara_total, id_item_tabela_pcp,
        id_endereco_almoxarifado, data_validade, data_etiqueta, data_criacao, usuario_criacao,
        tipo_movimento, especie_movimento, id_parametro_lote, quantidade, producao, cancelado, id_tabela_pcp,
        id_idioma, data_abate, sexo, id_linha_producao, nome_terminal, codigo_almoxarifado, id_camara, quarteio,
        segunda_via)
VALUES (901, '00000901007', '{{TODAY-1}} 14:02:10', 3001, 56.350, 2.600, 10011,
        107, '{{TODAY+29}} 00:00:00', '{{TODAY-1}} 14:02:10', '{{TODAY-1}} 14:02:10', '{{USER}}',
        101, 'PRD', 1, 1, 1, 0, 1001, 1, '{{TODAY-1}} 00:00:00', 'M', 1, '{{STATION}}', 10, 1, 1, 0),
       (902, '00000902007', '{{TODAY-1}} 14:03:40', 3001, 55.900, 2.600, 10011,
        109, '{{TODAY+29}} 00:00:00', '{{TODAY-1}} 14:03:40', '{{TODAY-1}} 14:03:40', '{{USER}}',
        101, 'PRD', 1, 1, 1, 0, 1001, 1, '{{TODAY-1}} 00:00:00', 'M', 1, '{{STATION}}', 10, 1, 1, 0),
       (903, '00000903007', '{{TODAY-1}} 14:06:05', 3001, 54.720, 2.600, 10011,
        109, '{{TODAY+29}} 00:00:00', '{{TODAY-1}} 14:06:05', '{{TODAY-1}} 14:06:05', '{{USER}}',
        101, 'PRD', 1, 1, 1, 0, 1001, 1, '{{TODAY-1}} 00:00:00', 'M', 1, '{{STATION}}', 10, 1, 1, 0),
       (904, '00000904007', '{{TODAY-1}} 14:04:55', 3003, 61.480, 2.000, 10013,
        111, '{{TODAY+29}} 00:00:00', '{{TODAY-1}} 14:04:55', '{{TODAY-1}} 14:04:55', '{{USER}}',
        101, 'PRD', 1, 1, 1, 0, 1001, 1, '{{TODAY-1}} 00:00:00', 'M', 1, '{{STATION}}', 10, 1, 1, 0),
       (905, '00000905007', '{{TODAY-1}} 14:07:30', 3005, 55.100, 2.000, 10015,
        110, '{{TODAY+9}} 00:00:00', '{{TODAY-1}} 14:07:30', '{{TODAY-1}} 14:07:30', '{{USER}}',
        101, 'PRD', 1, 1, 1, 0, 1001, 1, '{{TODAY-1}} 00:00:00', 'M', 1, '{{STATION}}', 10, 1, 1, 0),
       (906, '00000906007', '{{TODAY-1}} 14:08:45', 3005, 60.240, 2.000, 10015,
        110, '{{TODAY+9}} 00:00:00', '{{TODAY-1}} 14:08:45', '{{TODAY-1}} 14:08:45', '{{USER}}',
        101, 'PRD', 1, 1, 1, 0, 1001, 1, '{{TODAY-1}} 00:00:00', 'M', 1, '{{STATION}}', 10, 1, 1, 0);

INSERT INTO kelda_pcp.quarteio
       (id_quarteio, id_lote_entrada, id_endereco_almoxarifado, sequencial_produto, data_movimentacao, peso, tara,
        id_registro_abate, id_carcaca_pesagem, banda, tipo_peca,
        codigo_almoxarifado, usuario_criacao, id_linha_producao, forma_pesagem, origem, nome_terminal, id_tabela_pcp)
VALUES (901, 901, 107, 3001, '{{TODAY-1}} 14:02:10', 56.350, 2.600,
        111, 5111, 1, 1, 10, '{{USER}}', 1, 'Q', 'Q', '{{STATION}}', 1001),
       (902, 902, 109, 3001, '{{TODAY-1}} 14:03:40', 55.900, 2.600,
        111, 5111, 2, 1, 10, '{{USER}}', 1, 'Q', 'Q', '{{STATION}}', 1001),
       (903, 903, 109, 3001, '{{TODAY-1}} 14:06:05', 54.720, 2.600,
        112, 5112, 1, 1, 10, '{{USER}}', 1, 'Q', 'Q', '{{STATION}}', 1001),
       (904, 904, 111, 3003, '{{TODAY-1}} 14:04:55', 61.480, 2.000,
        111, 5111, 1, 3, 10, '{{USER}}', 1, 'Q', 'Q', '{{STATION}}', 1001),
       (905, 905, 110, 3005, '{{TODAY-1}} 14:07:30', 55.100, 2.000,
        112, 5112, 2, 1, 10, '{{USER}}', 1, 'Q', 'Q', '{{STATION}}', 1001),
       (906, 906, 110, 3005, '{{TODAY-1}} 14:08:45', 60.240, 2.000,
        112, 5112, 2, 3, 10, '{{USER}}', 1, 'Q', 'Q', '{{STATION}}', 1001);

-- ---------------------------------------------------------------------------
-- Label layouts in the layouts' own SQL: the quartering stock label reads its
-- numbers and dates with TO_CHAR, and prints a QR of the traceability code;
-- two old-style (line) layouts show the other rendering.
-- ---------------------------------------------------------------------------

UPDATE kelda_ven.layout_exp
   SET sql =
'SELECT le.numero_caixa AS NUMERO_CAIXA,
       p.codigo_produto AS CODIGO_PRODUTO,
       NVL(pp.descricao, p.descricao) AS DESCRICAO,
       TO_CHAR(le.peso, ''FM9990D000'', ''NLS_NUMERIC_CHARACTERS='''',.'''''') AS PESO_LIQUIDO,
       TO_CHAR(NVL(q.tara, NVL(le.tara_total, 0)), ''FM9990D000'', ''NLS_NUMERIC_CHARACTERS='''',.'''''') AS TARA,
       TO_CHAR(le.peso + NVL(q.tara, NVL(le.tara_total, 0)), ''FM9990D000'', ''NLS_NUMERIC_CHARACTERS='''',.'''''') AS PESO_BRUTO,
       TO_CHAR(le.data_producao, ''DD/MM/YYYY'') AS DATA_PRODUCAO,
       TO_CHAR(le.data_validade, ''DD/MM/YYYY'') AS DATA_VALIDADE,
       TO_CHAR(le.data_abate, ''DD/MM/YYYY'') AS DATA_ABATE,
       e.razao_social AS EMPRESA,
       e.sif AS SIF,
       l.descricao AS LINHA,
       CASE q.tipo_peca WHEN 1 THEN ''Traseiro'' WHEN 2 THEN ''Ponta de Agulha'' WHEN 3 THEN ''Dianteiro'' ELSE '''' END AS PECA,
       CASE q.banda WHEN 1 THEN ''A'' WHEN 2 THEN ''B'' ELSE '''' END AS BANDA,
       ''R'' || TO_CHAR(q.id_registro_abate, ''FM0000000000000'') || CASE q.banda WHEN 1 THEN ''A'' WHEN 2 THEN ''B'' ELSE '''' END
           || TO_CHAR(q.tipo_peca, ''FM9'') AS RASTREABILIDADE
  FROM kelda_pcp.lote_entrada le
  JOIN kelda_ven.produto p ON p.sequencial_produto = le.sequencial_produto
  LEFT JOIN kelda_ven.produto_pcp pp ON pp.sequencial_produto = le.sequencial_produto AND pp.id_idioma = le.id_idioma
  LEFT JOIN kelda_pcp.quarteio q ON q.id_lote_entrada = le.id_lote_entrada
  LEFT JOIN kelda_pcp.linha_producao l ON l.id_linha_producao = le.id_linha_producao
  LEFT JOIN kelda_fis.empresa e ON e.codigo_empresa = l.codigo_empresa
 WHERE le.id_lote_entrada = :ID_LOTE_ENTRADA',
       layout_etiqueta = REPLACE(layout_etiqueta, '^FO640,370^XGR',
'^FO420,352^BQN,2,4^FDQA,<<RASTREABILIDADE>>^FS
^FO640,370^XGR'),
       layout_etiqueta_300dpi = REPLACE(layout_etiqueta_300dpi, '^FO946,547^XGR',
'^FO621,520^BQN,2,6^FDQA,<<RASTREABILIDADE>>^FS
^FO946,547^XGR'),
       layout_etiqueta_600dpi = REPLACE(layout_etiqueta_600dpi, '^FO1892,1094^XGR',
'^FO1242,1040^BQN,2,12^FDQA,<<RASTREABILIDADE>>^FS
^FO1892,1094^XGR')
 WHERE id_layout_exp = 1;

INSERT INTO kelda_ven.layout_exp
       (id_layout_exp, descricao, prefixo, extensao, tipo, id_idioma, sql, ativo, novo_layout)
VALUES (3, 'ETIQUETA ESTOQUE QUARTEIO (LINHAS)', 'QRL', 'TXT', 'T', 1,
'SELECT le.numero_caixa AS NUMERO_CAIXA,
       p.codigo_produto AS CODIGO_PRODUTO,
       p.descricao AS DESCRICAO,
       le.peso AS PESO,
       le.data_producao AS DATA_PRODUCAO
  FROM kelda_pcp.lote_entrada le
  JOIN kelda_ven.produto p ON p.sequencial_produto = le.sequencial_produto
 WHERE le.id_lote_entrada = :ID_LOTE_ENTRADA', 1, 0);

INSERT INTO kelda_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)
VALUES (301, 3, 1, 0), (302, 3, 2, 1), (303, 3, 3, 1), (304, 3, 4, 0), (305, 3, 5, 0), (306, 3, 6, 0);

INSERT INTO kelda_ven.layout_exp_campo
       (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, nome, elimina_espaco_vazio)
VALUES (3011, 301, 1, 'C', NULL, NULL, '^XA^CI27^PW799^LL400', 'INICIO', 0),
       (3021, 302, 1, 'C', NULL, 28, '^FO30,30^A0N,28,28^FDCaixa: ', 'ROTULO CAIXA', 0),
       (3022, 302, 2, 'V', NULL, 14, 'NUMERO_CAIXA', 'CAIXA', 0),
       (3023, 302, 3, 'C', NULL, 3, '^FS', 'FIM CAIXA', 0),
       (3031, 303, 1, 'C', NULL, 27, '^FO30,70^A0N,28,28^FDPeso: ', 'ROTULO PESO', 0),
       (3032, 303, 2, 'V', '9990D000', 9, 'PESO', 'PESO', 0),
       (3033, 303, 3, 'C', NULL, 6, ' kg^FS', 'FIM PESO', 0),
       (3041, 304, 1, 'C', NULL, NULL, '^FO30,110^A0N,28,28^FD', 'ROTULO PRODUTO', 0),
       (3042, 304, 2, 'V', NULL, NULL, 'CODIGO_PRODUTO', 'CODIGO', 1),
       (3043, 304, 3, 'C', NULL, NULL, ' - ', 'SEPARADOR', 0),
       (3044, 304, 4, 'V', NULL, NULL, 'DESCRICAO', 'DESCRICAO', 1),
       (3045, 304, 5, 'C', NULL, NULL, '^FS', 'FIM PRODUTO', 0),
       (3051, 305, 1, 'C', NULL, NULL, '^FO30,150^A0N,28,28^FDProdução: ', 'ROTULO PRODUCAO', 0),
       (3052, 305, 2, 'V', 'DD/MM/YYYY HH24:MI', NULL, 'DATA_PRODUCAO', 'PRODUCAO', 0),
       (3053, 305, 3, 'C', NULL, NULL, '^FS', 'FIM PRODUCAO', 0),
       (3061, 306, 1, 'C', NULL, NULL, '^FO30,200^BY2^BCN,100,Y,N,N^FD', 'CODIGO BARRAS', 0),
       (3062, 306, 2, 'V', NULL, NULL, 'NUMERO_CAIXA', 'CAIXA', 1),
       (3063, 306, 3, 'C', NULL, NULL, '^FS^XZ', 'FIM', 0);

INSERT INTO kelda_ven.layout_exp
       (id_layout_exp, descricao, prefixo, extensao, tipo, id_idioma, sql, ativo, novo_layout)
VALUES (4, 'ETIQUETA PRODUTO (UNICODE)', 'QRU', 'TXT', 'T', 1,
'SELECT le.numero_caixa AS NUMERO_CAIXA,
       ''43006F006E00740072006100660069006C00E9002000132020004100E700E3006F00'' AS NOME_HEX
  FROM kelda_pcp.lote_entrada le
 WHERE le.id_lote_entrada = :ID_LOTE_ENTRADA', 1, 0);

INSERT INTO kelda_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)
VALUES (401, 4, 1, 0);

INSERT INTO kelda_ven.layout_exp_campo
       (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, nome, elimina_espaco_vazio)
VALUES (4011, 401, 1, 'C', NULL, NULL, '^XA^CI28^FO30,30^A0N,40,40^FD', 'INICIO', 0),
       (4012, 401, 2, 'U', NULL, NULL, 'NOME_HEX', 'NOME', 0),
       (4013, 401, 3, 'C', NULL, NULL, '^FS^FO30,90^A0N,30,30^FD', 'MEIO', 0),
       (4014, 401, 4, 'V', NULL, NULL, 'NUMERO_CAIXA', 'CAIXA', 1),
       (4015, 401, 5, 'C', NULL, NULL, '^FS^XZ', 'FIM', 0);

-- Printer graphics of the stock label: the plant's mark (160 x 80 dots, in the
-- printer's compressed hex) and the keep-chilled symbol (32 x 32, plain hex),
-- each in its own package, both needed by the quartering layout, whose labels
-- recall them next to the weight and the storage text.
-- ---------------------------------------------------------------------------

INSERT INTO kelda_pcp.pacote_grf (id_pacote_grf, descricao)
VALUES (2, 'MARCA FRIGODEMO'), (3, 'SIMBOLOS DE CONSERVACAO');

INSERT INTO kelda_pcp.arquivos_grf (id_arquivos_grf, id_pacote_grf, nome_arquivo, arquivo)
VALUES (2, 2, 'MARCA.GRF',
'~DGR:MARCA.GRF,1600,20,,
H0gVF,
03gVFC,
07gVFE,
0FEgT07F,
1F4T01g0F8
3E6T03g07C
3C6T03g03C
787T07g01E
7878S0Fg01E
787CR01Fg01E
707ER03FgG0E
703F8Q0FEgG0E
703FCP01FEgG0E
703HF8O0HFEgG0E
701IF8M0IFCgG0E
701JFCJ01JFCgG0E
7H0JFCJ01JF8gG0E
7H0TF8gG0E
7H07SFgH0E
7H03RFEI0HFE3FE03C03F801F8H0E
7H01RFCI0HFE3HF83C0HFE07FEH0E
7I07QFJ0HFE3HF83C1HFE0IFH0E
7I01PFCJ0FH03C7C3C3E061F0F80E
7I07QFJ0FH03C3C3C3CH01E0780E
7I0RF8I0FH03C3C3C7CH03C0780E
7H03RFEI0HFC3C783C78H03C03C0E
7I07QFJ0HFC3HF83C783F3C03C0E
7J0PF8J0HFC3FE03C783F3C03C0E
7J01HF1HFC7FCK0FH03HF03C783F3C03C0E
7K03E0HF83EL0FH03C783C7C0F3C0780E
7K03C07F01EL0FH03C7C3C3C0F1E0780E
7K03C07F01EL0FH03C3C3C3E0F1F0F80E
7K01C07F01CL0FH03C3E3C1IF0IFH0E
7K01E0HF83CL0FH03C1E3C0HFE07FEH0E
7K01F1HFC7CL0FH03C1F3C03F801F8H0E
7K01LFCgK0E
:
:
:
7L0LF8gK0E
:
:
:
:
:
7L07KFM0HF807HF1F01FH0FCI0E
7L07KFM0HFE07HF1F83F03HFI0E
7L07KFM0IF07HF1F83F07HF8H0E
7L03JFEM0F0F87801F83F0F87CH0E
7L03JFEM0F07C7801FC7F0F03CH0E
7L03JFEM0F03C7801FC7F1E03CH0E
7L03JFEM0F03C7FE1IEF1E01EH0E
7L01JFCM0F03C7FE1IEF1E01EH0E
7L01JFCM0F03C7FE1EFEF1E01EH0E
7L01JFCM0F03C7801E7CF1E01EH0E
7M0JF8M0F03C7801E7CF1E03CH0E
7M0FBEF8M0F07C7801E38F0F03CH0E
7M0F1C78M0F0F87801E38F0F87CH0E
7M0E0838M0IF07HF1EH0F07HF8H0E
7M06083N0HFE07HF1EH0F03HFI0E
7M06083N0HF807HF1EH0FH0FCI0E
7M071C7gM0E
7M03BHEgM0E
7M03HFEgM0E
7M01HFCgM0E
7N0HF8gM0E
7N03EgN0E
7gX0E
78gV01E
:
:
3CgV03C
3EgV07C
1FgV0F8
0FEgT07F,
07gVFE,
03gVFC,
H0gVF,
,'),
       (3, 3, 'FRIO.GRF',
'~DGR:FRIO.GRF,128,4,00000000
00000000
0001C000
0011C400
0239CE20
071DFC70
030FF860
0303E060
0701C070
0F81C0F8
0FC1C1F8
0FE1C3F8
07F9CFF0
1FFFFFFC
3C3FFE1E
101FFC04
0007F000
101FFC04
3C3FFE1E
1FFFFFFC
07F9CFF0
0FE1C3F8
0FC1C1F8
0F81C0F8
0701C070
0303E060
030FF860
071DFC70
0239CE20
0011C400
0001C000
00000000');

INSERT INTO kelda_ven.layout_exp_grf (id_layout_exp, id_pacote_grf) VALUES (1, 2), (1, 3);

UPDATE kelda_ven.layout_exp
   SET layout_etiqueta = REPLACE(layout_etiqueta, '^PQ1,0,1,Y',
'^FO600,400^XGR:MARCA.GRF,1,1^FS
^FO430,500^XGR:FRIO.GRF,1,1^FS
^PQ1,0,1,Y'),
       layout_etiqueta_300dpi = REPLACE(layout_etiqueta_300dpi, '^PQ1,0,1,Y',
'^FO887,591^XGR:MARCA.GRF,1,1^FS
^FO636,739^XGR:FRIO.GRF,1,1^FS
^PQ1,0,1,Y'),
       layout_etiqueta_600dpi = REPLACE(layout_etiqueta_600dpi, '^PQ1,0,1,Y',
'^FO1774,1182^XGR:MARCA.GRF,3,3^FS
^FO1271,1478^XGR:FRIO.GRF,3,3^FS
^PQ1,0,1,Y')
 WHERE id_layout_exp = 1;

-- ===========================================================================
-- Supervisor and classification label second copies (block of its own)
-- ===========================================================================
-- The supervisor may print second copies of labels; the station's operator
-- proves the supervisor's login at the station (F10). Its login is made when
-- the demo plant is created (quarteio-plantdb --demo), with a password that is
-- shown once there and stored only as a hash (SQLite) or as the server's own
-- role password (PostgreSQL role "supervisor").
--
-- Classification labels of both styles: company 1 prints with the new-style
-- layout 2 (above); company 2, whose carcass is today's slaughter sequence 90,
-- prints with the old-style layout 81, two copies, written straight to the
-- port. Both layouts say the piece (ORIGEM) and half (BANDA) of each row, so
-- only the pieces and halves chosen on the screen are printed.

INSERT INTO kelda_rh.funcionario (id_funcionario, nome, username, permite_impressao_2_via)
VALUES (51, 'SUPERVISOR DEMONSTRACAO', 'supervisor', 1);

INSERT INTO kelda_pec.registro_abate
       (id_registro_abate, codigo_empresa, data_abate, sequencia_abate, cracha, id_lote_abate, id_especie, sexo,
        id_linha_abate, id_linha_abate_b, id_carcaca_pesagem, imprimiu, segunda_via)
VALUES (190, 2, '{{TODAY}} 00:00:00', 90, '1090', NULL, 1, 'M', 1, 1, 8190, 1, 0);

INSERT INTO kelda_ven.layout_exp
       (id_layout_exp, descricao, prefixo, extensao, tipo, id_idioma, sql, ativo, novo_layout)
VALUES (81, 'ETIQUETA CLASSIFICACAO CARCACA (LINHAS)', 'CLL', 'TXT', 'T', 1,
'SELECT x.origem AS ORIGEM,
       x.banda AS BANDA,
       CASE x.origem WHEN 1 THEN ''TRASEIRO'' WHEN 2 THEN ''PONTA DE AGULHA'' ELSE ''DIANTEIRO'' END AS PECA,
       r.data_abate AS DATA_ABATE,
       r.sequencia_abate AS SEQUENCIA,
       ''R'' || SUBSTR(CAST(CAST(10000000000000 + r.id_registro_abate AS BIGINT) AS VARCHAR(20)), 2, 13) || x.banda || CAST(x.origem AS VARCHAR(1)) AS RASTREABILIDADE
  FROM kelda_pec.registro_abate r
  JOIN (SELECT 1 AS n, 1 AS origem, ''A'' AS banda UNION ALL SELECT 2, 2, ''A'' UNION ALL SELECT 3, 3, ''A''
        UNION ALL SELECT 4, 1, ''B'' UNION ALL SELECT 5, 2, ''B'' UNION ALL SELECT 6, 3, ''B'') x ON 1 = 1
 WHERE r.id_carcaca_pesagem = :ID_CARCACA_PESAGEM
 ORDER BY x.n', 1, 0);

INSERT INTO kelda_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)
VALUES (8101, 81, 1, 1), (8102, 81, 2, 1), (8103, 81, 3, 1), (8104, 81, 4, 1);

INSERT INTO kelda_ven.layout_exp_campo
       (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, formato, tamanho, conteudo, nome, elimina_espaco_vazio)
VALUES
       (8101, 8101, 1, 'C', NULL, 20, '^XA^CI27^PW799^LL400', 'INICIO', 0),
       (8102, 8102, 2, 'C', NULL, 21, '^FO30,30^A0N,40,40^FD', 'ROTULO PECA', 0),
       (8103, 8102, 3, 'V', NULL, 15, 'PECA', 'PECA', 0),
       (8104, 8102, 4, 'C', NULL, 9, ' - BANDA ', 'ROTULO BANDA', 0),
       (8105, 8102, 5, 'V', NULL, 1, 'BANDA', 'BANDA', 0),
       (8106, 8102, 6, 'C', NULL, 3, '^FS', 'FIM PECA', 0),
       (8107, 8103, 7, 'C', NULL, 28, '^FO30,90^A0N,28,28^FDAbate: ', 'ROTULO ABATE', 0),
       (8108, 8103, 8, 'V', 'DD/MM/YYYY', 10, 'DATA_ABATE', 'DATA ABATE', 0),
       (8109, 8103, 9, 'C', NULL, 13, '  Sequência: ', 'ROTULO SEQUENCIA', 0),
       (8110, 8103, 10, 'V', '0000', 4, 'SEQUENCIA', 'SEQUENCIA', 0),
       (8111, 8103, 11, 'C', NULL, 3, '^FS', 'FIM ABATE', 0),
       (8112, 8104, 12, 'C', NULL, 30, '^FO30,140^BY2^BCN,100,Y,N,N^FD', 'CODIGO BARRAS', 0),
       (8113, 8104, 13, 'V', NULL, 16, 'RASTREABILIDADE', 'RASTREABILIDADE', 0),
       (8114, 8104, 14, 'C', NULL, 6, '^FS^XZ', 'FIM', 0);

INSERT INTO kelda_pec.parametros (codigo_empresa, layout_etiqueta_classificacao, quantidade_etiquetas)
VALUES (2, 81, 2);

-- ===========================================================================
-- End of the supervisor and classification label block
-- ===========================================================================
-- ---------------------------------------------------------------------------
-- Reversal rights (begin). The demo user reverses any label ('T', with the
-- company above); OPERADOR2 only reverses the last weighing and prints the
-- last label again (any other right); OPERADOR3 has a row without a right.
-- ---------------------------------------------------------------------------

INSERT INTO kelda_pcp.parametro_usuario_estorno (codigo_empresa, usuario, tipo_permissao_estorno, forma_leitura)
VALUES (1, 'OPERADOR2', 'U', 'L'),
       (1, 'OPERADOR3', NULL, 'M');

-- Reversal rights (end).
