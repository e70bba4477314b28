-- Helper functions whose SQLite twins are registered on each connection by the data layer.
CREATE OR REPLACE FUNCTION public.sysdate() RETURNS timestamp
  LANGUAGE sql VOLATILE AS $$ SELECT date_trunc('second', clock_timestamp())::timestamp $$;

-- The login of the session, also after it has taken the suite's role.
CREATE OR REPLACE FUNCTION public.kelda_user() RETURNS text
  LANGUAGE sql STABLE AS $$ SELECT session_user::text $$;

CREATE OR REPLACE FUNCTION public.trunc_date(d timestamp) RETURNS timestamp
  LANGUAGE sql IMMUTABLE AS $$ SELECT date_trunc('day', d) $$;

CREATE OR REPLACE FUNCTION public.add_days(d timestamp, n numeric) RETURNS timestamp
  LANGUAGE sql IMMUTABLE AS $$ SELECT d + (n * interval '1 day') $$;

-- Role passwords are checked on the server with pgcrypto's crypt() (bcrypt, "$2a$"); station users cannot
-- read the hashes: only the owner's check function does.
CREATE EXTENSION IF NOT EXISTS pgcrypto WITH SCHEMA public;
REVOKE ALL ON kelda.kelda_role FROM PUBLIC;

-- Whether the password is the role's. Runs as its owner, with a search path nobody can put objects in.
-- Only bcrypt is checked (pgcrypto's crypt() would also read MD5 and DES hashes the plant never wrote); a
-- role not found, or a hash of another method, is checked against a stand-in bcrypt hash of the same cost,
-- so a refusal takes as long as a wrong password. An older hash (hex SHA-256 of salt and password) is
-- replaced by a new one once it has matched.
CREATE OR REPLACE FUNCTION kelda.kelda_check_role_password(papel text, senha text) RETURNS boolean
  LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  r record;
  ok boolean;
  known boolean;
  h text;
BEGIN
  SELECT role_name, salt, password_hash INTO r FROM kelda.kelda_role WHERE upper(role_name) = upper(trim(papel));
  known := FOUND;
  h := CASE WHEN known THEN coalesce(trim(r.password_hash), '') ELSE '' END;
  IF known AND h ~ '^\$2a\$[0-9]{2}\$[./A-Za-z0-9]{53}$' THEN
    RETURN public.crypt(coalesce(senha, ''), h) = h;
  END IF;
  IF NOT known OR h !~ '^[0-9A-Fa-f]{64}$' THEN
    PERFORM public.crypt(coalesce(senha, ''), '$2a$10$7iqO0l0O0SJmw5sJdbiBieoHToHv1ltlo1IZUdK32pjc7vFdz2eqy');
    RETURN false;
  END IF;
  ok := encode(sha256(convert_to(coalesce(r.salt, '') || coalesce(senha, ''), 'UTF8')), 'hex') = lower(h);
  IF ok THEN
    UPDATE kelda.kelda_role SET salt = '', password_hash = public.crypt(senha, public.gen_salt('bf', 10))
     WHERE role_name = r.role_name;
  END IF;
  RETURN ok;
END $$;
-- A guess at role passwords from any login is refused: only the owner, and the roles a plant grants it to
-- for taking the suite's role, may run the check.
REVOKE EXECUTE ON FUNCTION kelda.kelda_check_role_password(text, text) FROM PUBLIC;

-- Checks the role's password, then takes the role when the server has it. Taking a role is not allowed
-- inside a function that runs as its owner, so only the check does.
CREATE OR REPLACE FUNCTION public.kelda_set_role(papel text, senha text) RETURNS integer
  LANGUAGE plpgsql AS $$
BEGIN
  IF NOT kelda.kelda_check_role_password(papel, senha) THEN
    RAISE EXCEPTION 'invalid password for role %', upper(trim(papel));
  END IF;
  IF EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = lower(trim(papel)))
     AND pg_catalog.pg_has_role(session_user, lower(trim(papel)), 'MEMBER') THEN
    EXECUTE format('SET ROLE %I', lower(trim(papel)));
  END IF;
  RETURN 1;
END $$;

-- Takes the suite's role by membership, which the server checks itself: no password travels, so none can
-- land in the server's log or its list of running statements. A plant whose server has no such role
-- goes on under the login; a login that was not granted the role is refused.
CREATE OR REPLACE FUNCTION public.kelda_set_role(papel text) RETURNS integer
  LANGUAGE plpgsql AS $$
DECLARE
  r text := lower(trim(papel));
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = r) THEN
    RETURN 1;
  END IF;
  IF NOT pg_catalog.pg_has_role(session_user, r, 'MEMBER') THEN
    RAISE EXCEPTION 'login % was not granted role %', session_user, upper(trim(papel)) USING ERRCODE = 'insufficient_privilege';
  END IF;
  EXECUTE format('SET ROLE %I', r);
  RETURN 1;
END $$;

-- The connection's key in the session tables: its server process and the moment it started (a process
-- number alone comes back for later connections). Kept as a setting of the session after the first call;
-- the session can change that setting, so a kept key counts only while it names this server process (a key
-- of another live connection names another) and is made again otherwise. The start is shown to the login
-- itself only: after SET ROLE to a role of its, the first call's time stands in for it. Names are the
-- server's own whatever search path the session set.
CREATE OR REPLACE FUNCTION public.kelda_session_id() RETURNS text
  LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  pid text := pg_backend_pid()::text;
  k text := current_setting('kelda.session_id', true);
  started timestamptz;
BEGIN
  IF split_part(k, ':', 1) = pid THEN
    RETURN k;
  END IF;
  SELECT a.backend_start INTO started FROM pg_stat_get_activity(pg_backend_pid()) a;
  k := pid || ':' || extract(epoch FROM coalesce(started, clock_timestamp()));
  PERFORM set_config('kelda.session_id', k, false);
  RETURN k;
END $$;

-- Whether the connection of a key has ended. A key that names no server process (a row written by hand)
-- belongs to no live connection.
CREATE OR REPLACE FUNCTION public.kelda_session_ended(sessao text) RETURNS boolean
  LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN split_part(sessao, ':', 1) ~ '^[0-9]{1,9}$'
              THEN split_part(sessao, ':', 1)::integer NOT IN (SELECT pid FROM pg_stat_activity WHERE pid IS NOT NULL)
              ELSE true END
$$;

-- Rows of connections that have ended; run by each connection as it starts, so it never stops one. Row
-- security keeps a station to its own rows, so this runs as the plant's owner, whom it does not bind, with
-- a search path nobody can put objects in; it deletes only rows whose connection is gone.
CREATE OR REPLACE FUNCTION public.kelda_session_cleanup() RETURNS integer
  LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
  n integer;
  m integer;
  o integer;
BEGIN
  DELETE FROM kelda.kelda_session_base b WHERE public.kelda_session_ended(b.sessao::text);
  GET DIAGNOSTICS n = ROW_COUNT;
  DELETE FROM kelda.clausula_in_base b WHERE public.kelda_session_ended(b.sessao::text);
  GET DIAGNOSTICS m = ROW_COUNT;
  DELETE FROM kelda_fis.inconsistencia_contabilizacao_base b WHERE public.kelda_session_ended(b.sessao::text);
  GET DIAGNOSTICS o = ROW_COUNT;
  RETURN n + m + o;
END $$;

-- The session tables' views: PostgreSQL updates them in place, filling the key by default.
ALTER TABLE kelda.kelda_session_base ALTER COLUMN sessao SET DEFAULT public.kelda_session_id();
ALTER TABLE kelda.clausula_in_base ALTER COLUMN sessao SET DEFAULT public.kelda_session_id();
ALTER TABLE kelda_fis.inconsistencia_contabilizacao_base ALTER COLUMN sessao SET DEFAULT public.kelda_session_id();

-- A connection's rows are its own by the server's row security, not by the views alone: a login other than
-- the tables' owner reads, adds, changes and deletes only rows of its own key, on the tables as through the
-- views, which run with the reader's rights. Nothing is granted on the tables to every login.
DO $$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['kelda.kelda_session_base', 'kelda.clausula_in_base', 'kelda_fis.inconsistencia_contabilizacao_base'] LOOP
    EXECUTE format('ALTER TABLE %s ENABLE ROW LEVEL SECURITY', t);
    IF EXISTS (SELECT 1 FROM pg_catalog.pg_policy WHERE polrelid = t::regclass AND polname = 'own_session_rows') THEN
      EXECUTE format('DROP POLICY own_session_rows ON %s', t);
    END IF;
    EXECUTE format('CREATE POLICY own_session_rows ON %s USING (sessao = (SELECT public.kelda_session_id())) '
                   'WITH CHECK (sessao = (SELECT public.kelda_session_id()))', t);
    EXECUTE format('REVOKE ALL ON %s FROM PUBLIC', t);
  END LOOP;
END $$;

CREATE OR REPLACE VIEW kelda.kelda_session WITH (security_invoker = true) AS
  SELECT name, c_value, n_value FROM kelda.kelda_session_base WHERE sessao = (SELECT public.kelda_session_id());

CREATE OR REPLACE VIEW kelda.clausula_in WITH (security_invoker = true) AS
  SELECT chave, numero, data, caracter FROM kelda.clausula_in_base WHERE sessao = (SELECT public.kelda_session_id());

CREATE OR REPLACE VIEW kelda_fis.inconsistencia_contabilizacao WITH (security_invoker = true) AS
  SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
    FROM kelda_fis.inconsistencia_contabilizacao_base WHERE sessao = (SELECT public.kelda_session_id());

-- The views read the tables with the station's rights: the station role, where the server has it, holds
-- them (row security still keeps each login to its own rows).
DO $$
BEGIN
  IF EXISTS (SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = 'quarteio_station') THEN
    GRANT SELECT, INSERT, UPDATE, DELETE
       ON kelda.kelda_session_base, kelda.clausula_in_base, kelda_fis.inconsistencia_contabilizacao_base TO quarteio_station;
  END IF;
END $$;
