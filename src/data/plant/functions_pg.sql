-- Quarteio plant database: stored routines for PostgreSQL.
--
-- The suite's packages become plain functions of schema public named
-- <package>_<routine>; procedures return a number (rows touched or the new
-- id) so that every routine is called the same way on both engines:
--   SELECT pkg_kelda_set_empresa(:empresa) FROM dual
-- Their SQLite twins are registered on each connection (PlantFunctions).
--
-- Package variables are session settings "kelda.<name>" (set_config with
-- is_local false): private to the connection, kept until it closes; a
-- rollback of the transaction that set them undoes the change.
--
-- Needs schema.sql and dialect_pg.sql (sysdate, kelda_user) first. The file
-- is run as one script; it can be run again to replace the routines.

-- ---------------------------------------------------------------------------
-- pkg_kelda: the session's current company
-- ---------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION public.pkg_kelda_get_empresa() RETURNS numeric
  LANGUAGE sql STABLE AS $$
  SELECT nullif(current_setting('kelda.empresa', true), '')::numeric
$$;

CREATE OR REPLACE FUNCTION public.pkg_kelda_set_empresa(p_codigo_empresa numeric) RETURNS numeric
  LANGUAGE sql VOLATILE AS $$
  SELECT nullif(set_config('kelda.empresa', coalesce(p_codigo_empresa::text, ''), false), '')::numeric
$$;

-- Number and date formats of the session: ISO timestamps out, day-month-year
-- for ambiguous input.
CREATE OR REPLACE FUNCTION public.set_nls_parameters() RETURNS integer
  LANGUAGE sql VOLATILE AS $$
  SELECT 1 FROM (SELECT set_config('datestyle', 'ISO, DMY', false)) s
$$;

-- Companies the session's user may work for.
CREATE OR REPLACE FUNCTION public.permissao_empresa(p_codigo_empresa numeric) RETURNS numeric
  LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN EXISTS (SELECT 1
                             FROM kelda.usuario_empresa u
                            WHERE upper(trim(u.usuario)) = upper(trim(public.kelda_user()))
                              AND u.codigo_empresa = p_codigo_empresa)
              THEN 1 ELSE 0 END::numeric
$$;

-- ---------------------------------------------------------------------------
-- pkg_erro: user wording of a database error
-- ---------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION public.pkg_erro_wording(p_mensagem text) RETURNS text
  LANGUAGE sql STABLE AS $$
  SELECT m.mensagem
    FROM kelda.mensagem_erro m
   WHERE strpos(lower(p_mensagem), lower(m.trecho)) > 0
   ORDER BY length(m.trecho) DESC, m.id_mensagem_erro
   LIMIT 1
$$;

-- The wording when the error is a known one, else empty text (the caller
-- then shows its own message).
CREATE OR REPLACE FUNCTION public.pkg_erro_mensagem_pkg(p_mensagem text) RETURNS text
  LANGUAGE sql STABLE AS $$
  SELECT coalesce(public.pkg_erro_wording(p_mensagem), '')
$$;

-- The wording when the error is a known one, else the message as it came.
CREATE OR REPLACE FUNCTION public.pkg_erro_mensagem_erro(p_mensagem text) RETURNS text
  LANGUAGE sql STABLE AS $$
  SELECT coalesce(public.pkg_erro_wording(p_mensagem), p_mensagem)
$$;

-- ---------------------------------------------------------------------------
-- pkg_layout_exp: a label layout was just used
-- ---------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION public.pkg_layout_exp_setar_data_utilizacao(p_id_layout_exp numeric) RETURNS integer
  LANGUAGE sql VOLATILE AS $$
  WITH u AS (UPDATE kelda_ven.layout_exp
                SET data_utilizacao = public.sysdate()
              WHERE id_layout_exp = p_id_layout_exp
             RETURNING 1)
  SELECT count(*)::integer FROM u
$$;

-- ---------------------------------------------------------------------------
-- pkg_parametro_balanca_item: the serial port found for a scale item
-- ---------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION public.pkg_parametro_balanca_item_setar_porta_serial_balanca(
    p_id_parametro_balanca_item numeric, p_porta text) RETURNS integer
  LANGUAGE sql VOLATILE AS $$
  WITH u AS (UPDATE kelda_pcp.parametro_balanca_item
                SET porta = trim(p_porta)
              WHERE id_parametro_balanca_item = p_id_parametro_balanca_item
                AND trim(coalesce(p_porta, '')) <> ''
             RETURNING 1)
  SELECT count(*)::integer FROM u
$$;

-- ---------------------------------------------------------------------------
-- pkg_lote_entrada: variables that tell a lot deletion is a cancelled print
-- ---------------------------------------------------------------------------

CREATE OR REPLACE FUNCTION public.pkg_lote_entrada_get_v_cancelando_impressao() RETURNS numeric
  LANGUAGE sql STABLE AS $$
  SELECT coalesce(nullif(current_setting('kelda.v_cancelando_impressao', true), '')::numeric, 0)
$$;

CREATE OR REPLACE FUNCTION public.pkg_lote_entrada_set_v_cancelando_impressao(p_valor numeric) RETURNS numeric
  LANGUAGE sql VOLATILE AS $$
  SELECT coalesce(nullif(set_config('kelda.v_cancelando_impressao', coalesce(p_valor::text, ''), false), '')::numeric, 0)
$$;

CREATE OR REPLACE FUNCTION public.pkg_lote_entrada_get_v_motivo_nao_impressao() RETURNS text
  LANGUAGE sql STABLE AS $$
  SELECT nullif(current_setting('kelda.v_motivo_nao_impressao', true), '')
$$;

CREATE OR REPLACE FUNCTION public.pkg_lote_entrada_set_v_motivo_nao_impressao(p_valor text) RETURNS text
  LANGUAGE sql VOLATILE AS $$
  SELECT nullif(set_config('kelda.v_motivo_nao_impressao', coalesce(p_valor, ''), false), '')
$$;

-- ---------------------------------------------------------------------------
-- pkg_conta_corrente_lote: one movement of a lot's current account
-- ---------------------------------------------------------------------------

-- Arguments in the suite's order; returns the new movement's id. The last
-- argument (commit wanted) is accepted and ignored: the caller's
-- transaction decides.
CREATE OR REPLACE FUNCTION public.pkg_conta_corrente_lote_incluir(
    p_id_lote_entrada        numeric,
    p_id_nota_fiscal         numeric,
    p_id_item_nota_fiscal    numeric,
    p_id_ordem_venda         numeric,
    p_id_item_pedido         numeric,
    p_id_pallet              numeric,
    p_sequencial_produto     numeric,
    p_codigo_almoxarifado    numeric,
    p_numero_caixa           text,
    p_data_movimento         timestamp,
    p_peso                   numeric,
    p_id_lote_entrada_origem numeric,
    p_tipo_movimento         numeric,
    p_especie_movimento      text,
    p_observacao             text,
    p_entrada_saida          text,
    p_efetua_commit          numeric) RETURNS numeric
  LANGUAGE sql VOLATILE AS $$
  INSERT INTO kelda_pcp.conta_corrente_lote
         (id_conta_corrente_lote, id_lote_entrada, id_nota_fiscal, id_item_nota_fiscal,
          id_ordem_venda, id_item_pedido, id_pallet, sequencial_produto, codigo_almoxarifado,
          numero_caixa, data_movimento, peso, id_lote_entrada_origem, tipo_movimento,
          especie_movimento, observacao, entrada_saida, data_criacao, usuario_criacao)
  VALUES (nextval('kelda_pcp.sq_conta_corrente_lote'), p_id_lote_entrada, p_id_nota_fiscal,
          p_id_item_nota_fiscal, p_id_ordem_venda, p_id_item_pedido, p_id_pallet,
          p_sequencial_produto, p_codigo_almoxarifado, p_numero_caixa, p_data_movimento,
          p_peso, p_id_lote_entrada_origem, p_tipo_movimento, p_especie_movimento,
          p_observacao, upper(p_entrada_saida), public.sysdate(), trim(public.kelda_user()))
  RETURNING id_conta_corrente_lote
$$;

-- ---------------------------------------------------------------------------
-- pkg_historico_horas_tabela_pcp: time records of a production order
-- ---------------------------------------------------------------------------

-- 'Iniciada' while a record of situation 'A' is open, 'Pausada' while one of
-- 'P' is open, 'Encerrada' when every record is closed, 'Não Iniciada'
-- without records.
CREATE OR REPLACE FUNCTION public.pkg_historico_horas_tabela_pcp_situacao_tabela_pcp(p_id_tabela_pcp numeric)
  RETURNS text
  LANGUAGE sql STABLE AS $$
  SELECT CASE
           WHEN EXISTS (SELECT 1 FROM kelda_pcp.historico_horas_tabela_pcp h
                         WHERE h.id_tabela_pcp = p_id_tabela_pcp AND h.data_fim IS NULL AND h.situacao = 'A')
             THEN 'Iniciada'
           WHEN EXISTS (SELECT 1 FROM kelda_pcp.historico_horas_tabela_pcp h
                         WHERE h.id_tabela_pcp = p_id_tabela_pcp AND h.data_fim IS NULL AND h.situacao = 'P')
             THEN 'Pausada'
           WHEN EXISTS (SELECT 1 FROM kelda_pcp.historico_horas_tabela_pcp h
                         WHERE h.id_tabela_pcp = p_id_tabela_pcp)
             THEN 'Encerrada'
           ELSE 'Não Iniciada'
         END
$$;

-- Closes the open record of the order and opens one of the given situation;
-- returns the new record's id.
CREATE OR REPLACE FUNCTION public.pkg_historico_horas_tabela_pcp_abrir(p_id_tabela_pcp numeric, p_situacao text)
  RETURNS numeric
  LANGUAGE sql VOLATILE AS $$
  UPDATE kelda_pcp.historico_horas_tabela_pcp
     SET data_fim = public.sysdate()
   WHERE id_tabela_pcp = p_id_tabela_pcp AND data_fim IS NULL;
  INSERT INTO kelda_pcp.historico_horas_tabela_pcp
         (id_historico_horas_tabela_pcp, id_tabela_pcp, situacao, data_inicio, usuario)
  VALUES (nextval('kelda_pcp.sq_historico_horas_tabela_pcp'), p_id_tabela_pcp, p_situacao,
          public.sysdate(), trim(public.kelda_user()))
  RETURNING id_historico_horas_tabela_pcp
$$;

CREATE OR REPLACE FUNCTION public.pkg_historico_horas_tabela_pcp_iniciar(p_id_tabela_pcp numeric) RETURNS numeric
  LANGUAGE sql VOLATILE AS $$
  SELECT public.pkg_historico_horas_tabela_pcp_abrir(p_id_tabela_pcp, 'A')
$$;

CREATE OR REPLACE FUNCTION public.pkg_historico_horas_tabela_pcp_pausar(p_id_tabela_pcp numeric) RETURNS numeric
  LANGUAGE sql VOLATILE AS $$
  SELECT public.pkg_historico_horas_tabela_pcp_abrir(p_id_tabela_pcp, 'P')
$$;

-- Closes the open record of the order; returns how many were closed.
CREATE OR REPLACE FUNCTION public.pkg_historico_horas_tabela_pcp_encerrar(p_id_tabela_pcp numeric) RETURNS integer
  LANGUAGE sql VOLATILE AS $$
  WITH u AS (UPDATE kelda_pcp.historico_horas_tabela_pcp
                SET data_fim = public.sysdate()
              WHERE id_tabela_pcp = p_id_tabela_pcp AND data_fim IS NULL
             RETURNING 1)
  SELECT count(*)::integer FROM u
$$;

-- ---------------------------------------------------------------------------
-- peso_bruto_produto: gross weight of a product
-- ---------------------------------------------------------------------------

-- Net weight plus the individual packaging of each piece plus the collective
-- packaging and the box of each box; Null for an unknown product or a Null
-- net weight. With net weight 0 and one piece in one box it is the tare.
CREATE OR REPLACE FUNCTION public.peso_bruto_produto(p_sequencial_produto numeric, p_peso_liquido numeric,
                                                     p_qtd_pc numeric DEFAULT 1, p_qtd_cx numeric DEFAULT 1)
  RETURNS numeric
  LANGUAGE sql STABLE AS $$
  SELECT round(p_peso_liquido
               + coalesce(p.embalagem_individual, 0) * coalesce(p_qtd_pc, 1)
               + (coalesce(p.embalagem_coletiva, 0) + coalesce(e.peso, 0)) * coalesce(p_qtd_cx, 1), 3)
    FROM kelda_ven.produto p
    LEFT JOIN kelda_ven.embalagem e ON e.id_embalagem = p.id_embalagem
   WHERE p.sequencial_produto = p_sequencial_produto
$$;

-- ---------------------------------------------------------------------------
-- pkg_inconsistencia_contabil: accounting inconsistencies of the session
-- ---------------------------------------------------------------------------

-- The plant's accounting routines register what they could not post; the
-- list is private to the session until it is recorded or cleared.
CREATE OR REPLACE FUNCTION public.pkg_inconsistencia_contabil_registrar(
    p_codigo_empresa numeric, p_chave text, p_especie text, p_documento text, p_descricao_erro text)
  RETURNS integer
  LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  n integer;
BEGIN
  IF to_regclass('pg_temp.inconsistencia_contabil_pendente') IS NULL THEN
    CREATE TEMP TABLE inconsistencia_contabil_pendente (
      codigo_empresa numeric, data timestamp, chave text, especie text, documento text, descricao_erro text);
  END IF;
  INSERT INTO pg_temp.inconsistencia_contabil_pendente
  VALUES (p_codigo_empresa, public.sysdate(), p_chave, p_especie, p_documento, p_descricao_erro);
  SELECT count(*) INTO n FROM pg_temp.inconsistencia_contabil_pendente;
  RETURN n;
END
$$;

-- Records the session's pending inconsistencies; returns how many.
CREATE OR REPLACE FUNCTION public.pkg_inconsistencia_contabil_grava_inconsistencia() RETURNS integer
  LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  n integer;
BEGIN
  IF to_regclass('pg_temp.inconsistencia_contabil_pendente') IS NULL THEN
    RETURN 0;
  END IF;
  INSERT INTO kelda_fis.inconsistencia_contabilizacao
         (codigo_empresa, data, chave, especie, documento, descricao_erro)
  SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
    FROM pg_temp.inconsistencia_contabil_pendente;
  GET DIAGNOSTICS n = ROW_COUNT;
  RETURN n;
END
$$;

-- Forgets the session's pending inconsistencies; returns how many.
CREATE OR REPLACE FUNCTION public.pkg_inconsistencia_contabil_zera_inconsistencia() RETURNS integer
  LANGUAGE plpgsql VOLATILE AS $$
DECLARE
  n integer;
BEGIN
  IF to_regclass('pg_temp.inconsistencia_contabil_pendente') IS NULL THEN
    RETURN 0;
  END IF;
  DELETE FROM pg_temp.inconsistencia_contabil_pendente;
  GET DIAGNOSTICS n = ROW_COUNT;
  RETURN n;
END
$$;

-- ---------------------------------------------------------------------------
-- lote_entrada: what the plant database fills on insert
-- ---------------------------------------------------------------------------

-- Who and when created the lot, when its label was made, and not yet shipped:
-- whatever the inserting program left empty.
CREATE OR REPLACE FUNCTION kelda_pcp.lote_entrada_criacao() RETURNS trigger
  LANGUAGE plpgsql AS $$
BEGIN
  NEW.usuario_criacao := coalesce(NEW.usuario_criacao, trim(public.kelda_user()));
  NEW.data_criacao := coalesce(NEW.data_criacao, public.sysdate());
  NEW.data_etiqueta := coalesce(NEW.data_etiqueta, public.sysdate());
  NEW.expedido := coalesce(NEW.expedido, 0);
  RETURN NEW;
END
$$;

DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_trigger
                  WHERE tgname = 'lote_entrada_criacao' AND tgrelid = 'kelda_pcp.lote_entrada'::regclass) THEN
    CREATE TRIGGER lote_entrada_criacao BEFORE INSERT ON kelda_pcp.lote_entrada
      FOR EACH ROW EXECUTE FUNCTION kelda_pcp.lote_entrada_criacao();
  END IF;
END
$$;

-- Seconds from one moment to another (negative when the second comes first); Null when either is Null.
CREATE OR REPLACE FUNCTION public.seconds_between(inicio timestamp, fim timestamp) RETURNS numeric
  LANGUAGE sql IMMUTABLE AS $$ SELECT extract(epoch FROM (fim - inicio)) $$;
