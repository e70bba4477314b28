-- The Oracle SQL that label layouts are written in, where PostgreSQL's own differs. Its TO_CHAR reads the
-- same format models; the three-argument form (NLS_NUMERIC_CHARACTERS) and NVL are added here, and an
-- overflowing number is written all in '#' as Oracle does.
CREATE OR REPLACE FUNCTION public.to_char(n numeric, fmt text, nls text) RETURNS text
  LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  r text;
  m text[];
BEGIN
  IF n IS NULL OR fmt IS NULL OR nls IS NULL THEN
    RETURN NULL;
  END IF;
  IF fmt !~* '^(FM)?[90,G]*([.D][90]*)?$' OR fmt ~* '^(FM)?$' THEN
    RAISE EXCEPTION 'invalid number format model: %', fmt;
  END IF;
  m := regexp_match(nls, '^\s*NLS_NUMERIC_CHARACTERS\s*=\s*''(.)(.)''\s*$', 'i');
  IF m IS NULL OR m[1] = m[2] THEN
    RAISE EXCEPTION 'invalid NLS parameter: %', nls;
  END IF;
  r := pg_catalog.to_char(n, fmt);
  IF position('#' in r) > 0 THEN
    RETURN repeat('#', length(regexp_replace(fmt, '^FM', '', 'i')) + 1);
  END IF;
  IF fmt ~* '[DG]' THEN
    r := translate(r, '.,', m[1] || m[2]);
  END IF;
  RETURN r;
END $$;

CREATE OR REPLACE FUNCTION public.to_char(n double precision, fmt text, nls text) RETURNS text
  LANGUAGE sql IMMUTABLE AS $$ SELECT public.to_char(n::numeric, fmt, nls) $$;

CREATE OR REPLACE FUNCTION public.nvl(a anycompatible, b anycompatible) RETURNS anycompatible
  LANGUAGE sql IMMUTABLE AS $$ SELECT COALESCE(a, b) $$;
