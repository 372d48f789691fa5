/* A customer's Tessiro: the domains its tables declare their yes/no columns
   and purchase-or-sale marks with, CHAR(1) in the database's character set
   (UTF8: four bytes reserved a character), each with its default and the
   values it admits; and the tables the import keeps as they are, holding
   rows: the program's settings and the countries a customer belongs to. */

CREATE DOMAIN D_SI_NO AS CHAR(1) DEFAULT 'F' NOT NULL CHECK (VALUE IN ('T', 'F'));
CREATE DOMAIN D_SI_NO_VERO AS CHAR(1) DEFAULT 'T' NOT NULL CHECK (VALUE IN ('T', 'F'));
CREATE DOMAIN D_ACQ_VEND AS CHAR(1) DEFAULT 'V' NOT NULL CHECK (VALUE IN ('A', 'V'));

/* Settings of the program, one value a key. */
CREATE TABLE IMPOSTAZIONI (
  CHIAVE VARCHAR(63) NOT NULL,
  VALORE VARCHAR(255),
  CONSTRAINT PK_IMPOSTAZIONI PRIMARY KEY (CHIAVE)
);

/* Countries, by their two-letter code. */
CREATE TABLE TAB_NAZIONI (
  CODICE CHAR(2) NOT NULL,
  DESCRIZIONE VARCHAR(255) NOT NULL,
  CONSTRAINT PK_TAB_NAZIONI PRIMARY KEY (CODICE)
);

INSERT INTO IMPOSTAZIONI (CHIAVE, VALORE) VALUES ('RAGIONE_SOCIALE', 'Tessitura Esempio S.r.l.');
INSERT INTO IMPOSTAZIONI (CHIAVE, VALORE) VALUES ('VALUTA', 'EUR');
INSERT INTO IMPOSTAZIONI (CHIAVE, VALORE) VALUES ('STAMPANTE', 'Ufficio è al piano terra');
INSERT INTO TAB_NAZIONI (CODICE, DESCRIZIONE) VALUES ('IT', 'Italia');
INSERT INTO TAB_NAZIONI (CODICE, DESCRIZIONE) VALUES ('SM', 'San Marino');
INSERT INTO TAB_NAZIONI (CODICE, DESCRIZIONE) VALUES ('CH', 'Svizzera');
