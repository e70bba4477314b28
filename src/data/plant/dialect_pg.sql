-- Helper functions whose SQLite twins are registered on each connection by the data layer.
CREATE OR REPLACE FUNCTION public.sysdate() RETURNS timestamp
  LANGUAGE sql VOLATILE AS $$ SELECT date_trunc('second', clock_timestamp())::timestamp $$;

CREATE OR REPLACE FUNCTION public.kelda_user() RETURNS text
  LANGUAGE sql STABLE AS $$ SELECT current_user::text $$;

CREATE OR REPLACE FUNCTION public.trunc_date(d timestamp) RETURNS timestamp
  LANGUAGE sql IMMUTABLE AS $$ SELECT date_trunc('day', d) $$;

CREATE OR REPLACE FUNCTION public.add_days(d timestamp, n numeric) RETURNS timestamp
  LANGUAGE sql IMMUTABLE AS $$ SELECT d + (n * interval '1 day') $$;

-- Checks the role's password against its salted hash, then takes the role when the server has it.
CREATE OR REPLACE FUNCTION public.kelda_set_role(papel text, senha text) RETURNS integer
  LANGUAGE plpgsql AS $$
DECLARE
  r record;
BEGIN
  SELECT salt, password_hash INTO r FROM kelda.kelda_role WHERE upper(role_name) = upper(trim(papel));
  IF NOT FOUND OR encode(sha256(convert_to(r.salt || coalesce(senha, ''), 'UTF8')), 'hex') <> lower(trim(r.password_hash)) THEN
    RAISE EXCEPTION 'invalid password for role %', upper(trim(papel));
  END IF;
  IF EXISTS (SELECT 1 FROM pg_roles WHERE rolname = lower(trim(papel)))
     AND pg_has_role(session_user, lower(trim(papel)), 'MEMBER') THEN
    EXECUTE format('SET ROLE %I', lower(trim(papel)));
  END IF;
  RETURN 1;
END $$;
