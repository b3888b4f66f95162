-- The sample ERP database of a small pump factory: the tables that report
-- programs reach through the host's services, the company's system variables
-- and the message catalogue. kvc-sampledb builds it from this file, from the
-- files of tables/ (one per table, CSV or SQL) and from messages.txt.
--
-- Codes and texts are TEXT, dates the text "YYYYMMDD", quantities REAL.
-- Flags are "Y" or "N" unless a column says otherwise. Every table is STRICT,
-- so a value of the wrong kind in the sample data fails the build; an empty
-- CSV field is NULL where a column allows NULL and an empty text elsewhere.
-- Text columns the clients read never hold NULL: a client converts every
-- column of a row it is given to text.

-- ADMMB: the program table. The report window reads its program's name and
-- log flag at launch (query 01: name, Traditional name, module, kind, log
-- flag, no-direct-query flag, client library, English name) and, in the
-- report layer, whether a direct query is forbidden (query 11: code, name,
-- kind, no-direct-query flag).
CREATE TABLE ADMMB (
    MB001 TEXT NOT NULL PRIMARY KEY,          -- program code ("WVTR57")
    MB002 TEXT NOT NULL,                      -- name, Simplified Chinese
    MB003 TEXT NOT NULL DEFAULT '',           -- name, Traditional Chinese
    MB004 TEXT NOT NULL,                      -- module ("MOC", "INV", "COP")
    MB005 TEXT NOT NULL CHECK (MB005 IN ('R', 'F', 'E')), -- kind: report, form print, entry
    MB006 TEXT NOT NULL CHECK (MB006 IN ('Y', 'N')), -- direct queries are also registered on the server
    MB007 TEXT NOT NULL CHECK (MB007 IN ('Y', 'N')), -- direct query is forbidden
    MB008 TEXT NOT NULL DEFAULT '',           -- the client library the menu loads
    MB009 TEXT NOT NULL DEFAULT ''            -- name, English
) STRICT;

-- CMSMB: factories. The factory field of a report is checked against it and
-- looked up in it (query 01: code, name, short name).
CREATE TABLE CMSMB (
    MB001 TEXT NOT NULL PRIMARY KEY CHECK (length(MB001) BETWEEN 1 AND 6), -- factory code
    MB002 TEXT NOT NULL,                      -- name
    MB003 TEXT NOT NULL DEFAULT '',           -- short name
    MB004 TEXT NOT NULL DEFAULT '',           -- address
    MB005 TEXT NOT NULL DEFAULT ''            -- telephone
) STRICT;

-- CMSMC: warehouses. The warehouse panels look them up by factory (query 01:
-- code, name, factory, kind; an empty factory lists all).
CREATE TABLE CMSMC (
    MC001 TEXT NOT NULL PRIMARY KEY,          -- warehouse code
    MC002 TEXT NOT NULL,                      -- name
    MC003 TEXT NOT NULL REFERENCES CMSMB (MB001), -- factory
    MC004 TEXT NOT NULL CHECK (MC004 IN ('1', '2', '3')), -- kind: 1 stock, 2 rejects, 3 subcontractor
    MC005 TEXT NOT NULL CHECK (MC005 IN ('Y', 'N')) -- its stock counts as available
) STRICT;

-- CMSMS: page footers (kind "1") and sign-off blocks (kind "2"), three lines
-- each. The report layer loads one by kind and code (query 01: code, lines 1
-- to 3) and looks them up by kind (query 01 of the lookup window: code,
-- description, lines 1 to 3).
CREATE TABLE CMSMS (
    MS001 TEXT NOT NULL CHECK (MS001 IN ('1', '2')), -- kind
    MS002 TEXT NOT NULL CHECK (length(MS002) BETWEEN 1 AND 6), -- code
    MS003 TEXT NOT NULL DEFAULT '',           -- description
    MS004 TEXT NOT NULL DEFAULT '',           -- line 1
    MS005 TEXT NOT NULL DEFAULT '',           -- line 2
    MS006 TEXT NOT NULL DEFAULT '',           -- line 3
    PRIMARY KEY (MS001, MS002)
) STRICT;

-- CMSMT: a program's default footer and sign-off. The report layer reads it
-- at launch (query 01: footer code, footer may be changed, footer on every
-- page, footer lines 1 to 3, then the same six for the sign-off; the lines
-- come from CMSMS).
CREATE TABLE CMSMT (
    MT001 TEXT NOT NULL PRIMARY KEY REFERENCES ADMMB (MB001), -- program
    MT002 TEXT NOT NULL DEFAULT '',           -- footer code (CMSMS kind 1)
    MT003 TEXT NOT NULL CHECK (MT003 IN ('Y', 'N')), -- the user may change the footer
    MT004 TEXT NOT NULL CHECK (MT004 IN ('Y', 'N')), -- footer on every page
    MT005 TEXT NOT NULL DEFAULT '',           -- sign-off code (CMSMS kind 2)
    MT006 TEXT NOT NULL CHECK (MT006 IN ('Y', 'N')), -- the user may change the sign-off
    MT007 TEXT NOT NULL CHECK (MT007 IN ('Y', 'N'))  -- sign-off on every page
) STRICT;

-- INVMB: items. Work orders make them and use them as materials; the
-- shortage report counts in stock units or in packages and filters on the
-- item kind (engineering or formal item).
CREATE TABLE INVMB (
    MB001 TEXT NOT NULL PRIMARY KEY,          -- item code
    MB002 TEXT NOT NULL,                      -- name
    MB003 TEXT NOT NULL DEFAULT '',           -- specification
    MB004 TEXT NOT NULL,                      -- stock unit
    MB005 TEXT NOT NULL CHECK (MB005 IN ('P', 'M', 'S')), -- purchased, made, subcontracted
    MB006 TEXT NOT NULL CHECK (MB006 IN ('1', '2')), -- 1 engineering item, 2 formal item
    MB007 TEXT NOT NULL,                      -- package unit
    MB008 REAL NOT NULL CHECK (MB008 > 0),    -- stock units in one package
    MB009 TEXT NOT NULL REFERENCES CMSMC (MC001), -- main warehouse
    MB010 REAL NOT NULL DEFAULT 0             -- safety stock
) STRICT;

-- INVMC: stock of an item in a warehouse. Available = stock + incoming -
-- allocated; the shortage report compares either with the work orders'
-- remaining demand.
CREATE TABLE INVMC (
    MC001 TEXT NOT NULL REFERENCES INVMB (MB001), -- item
    MC002 TEXT NOT NULL REFERENCES CMSMC (MC001), -- warehouse
    MC003 REAL NOT NULL,                      -- stock, in stock units
    MC004 REAL NOT NULL,                      -- stock, in packages
    MC005 REAL NOT NULL DEFAULT 0,            -- allocated to open orders
    MC006 REAL NOT NULL DEFAULT 0,            -- incoming from open orders
    PRIMARY KEY (MC001, MC002)
) STRICT;

-- BOMMB: substitute materials, printed by the shortage report on request.
CREATE TABLE BOMMB (
    MB001 TEXT NOT NULL REFERENCES INVMB (MB001), -- material
    MB002 TEXT NOT NULL REFERENCES INVMB (MB001), -- its substitute
    MB003 TEXT NOT NULL CHECK (MB003 IN ('1', '2')), -- 1 replaces it for good, 2 may stand in
    MB004 REAL NOT NULL CHECK (MB004 > 0),    -- substitute units for one unit
    PRIMARY KEY (MB001, MB002)
) STRICT;

-- COPMA: customers of the customer orders.
CREATE TABLE COPMA (
    MA001 TEXT NOT NULL PRIMARY KEY,          -- customer code
    MA002 TEXT NOT NULL,                      -- short name
    MA003 TEXT NOT NULL DEFAULT '',           -- full name
    MA004 TEXT NOT NULL DEFAULT ''            -- contact
) STRICT;

-- COPTC, COPTD: customer orders and their lines. A report viewed by customer
-- order picks its view numbers among the orders that work orders serve.
CREATE TABLE COPTC (
    TC001 TEXT NOT NULL CHECK (length(TC001) BETWEEN 1 AND 4), -- order type
    TC002 TEXT NOT NULL CHECK (length(TC002) BETWEEN 1 AND 11), -- order number
    TC003 TEXT NOT NULL,                      -- order date
    TC004 TEXT NOT NULL REFERENCES COPMA (MA001), -- customer
    TC005 TEXT NOT NULL CHECK (TC005 IN ('Y', 'N', 'V')), -- approved, not approved, void
    TC006 TEXT NOT NULL DEFAULT '',           -- remark
    PRIMARY KEY (TC001, TC002)
) STRICT;

CREATE TABLE COPTD (
    TD001 TEXT NOT NULL,                      -- order type
    TD002 TEXT NOT NULL,                      -- order number
    TD003 TEXT NOT NULL,                      -- line
    TD004 TEXT NOT NULL REFERENCES INVMB (MB001), -- item
    TD005 REAL NOT NULL CHECK (TD005 > 0),    -- quantity
    TD006 TEXT NOT NULL,                      -- delivery date
    TD007 REAL NOT NULL DEFAULT 0,            -- delivered
    PRIMARY KEY (TD001, TD002, TD003),
    FOREIGN KEY (TD001, TD002) REFERENCES COPTC (TC001, TC002)
) STRICT;

-- MOCTA: work orders. The view numbers of the shortage report come from here
-- (query 32: source work orders, query 33: customer orders, query 34: work
-- orders; each by factory, 32 and 33 also by the typed type and number).
-- A work order made for another one names it as its source; a work order of
-- its own is its own source.
CREATE TABLE MOCTA (
    TA001 TEXT NOT NULL CHECK (length(TA001) BETWEEN 1 AND 4), -- work order type
    TA002 TEXT NOT NULL CHECK (length(TA002) BETWEEN 1 AND 11), -- work order number
    TA003 TEXT NOT NULL,                      -- opening date
    TA004 TEXT NOT NULL REFERENCES CMSMB (MB001), -- factory
    TA005 TEXT NOT NULL REFERENCES INVMB (MB001), -- item made
    TA006 REAL NOT NULL CHECK (TA006 > 0),    -- planned quantity
    TA007 REAL NOT NULL DEFAULT 0,            -- quantity received
    TA008 TEXT NOT NULL,                      -- planned start
    TA009 TEXT NOT NULL,                      -- planned finish
    TA010 TEXT NOT NULL REFERENCES CMSMC (MC001), -- receiving warehouse
    TA011 TEXT NOT NULL CHECK (TA011 IN ('1', '2', '3', 'Y', 'y')), -- not started, issued, in production, finished, closed
    TA012 TEXT NOT NULL CHECK (TA012 IN ('Y', 'N', 'V')), -- approved, not approved, void
    TA013 TEXT NOT NULL,                      -- source work order type
    TA014 TEXT NOT NULL,                      -- source work order number
    TA015 TEXT,                               -- customer order type, NULL for stock
    TA016 TEXT,                               -- customer order number
    TA017 TEXT,                               -- customer order line
    TA018 TEXT NOT NULL DEFAULT '',           -- remark
    PRIMARY KEY (TA001, TA002),
    FOREIGN KEY (TA013, TA014) REFERENCES MOCTA (TA001, TA002),
    FOREIGN KEY (TA015, TA016, TA017) REFERENCES COPTD (TD001, TD002, TD003)
) STRICT;

-- MOCTB: the materials of a work order. Remaining demand = required -
-- issued, taken from the line's warehouse (the "work orders' material
-- warehouses" of the shortage report).
CREATE TABLE MOCTB (
    TB001 TEXT NOT NULL,                      -- work order type
    TB002 TEXT NOT NULL,                      -- work order number
    TB003 TEXT NOT NULL,                      -- line
    TB004 TEXT NOT NULL REFERENCES INVMB (MB001), -- material
    TB005 REAL NOT NULL CHECK (TB005 > 0),    -- required quantity
    TB006 REAL NOT NULL DEFAULT 0,            -- issued quantity
    TB007 TEXT NOT NULL REFERENCES CMSMC (MC001), -- warehouse it is issued from
    TB008 TEXT NOT NULL CHECK (TB008 IN ('Y', 'N')), -- substitutes may be used
    PRIMARY KEY (TB001, TB002, TB003),
    FOREIGN KEY (TB001, TB002) REFERENCES MOCTA (TA001, TA002)
) STRICT;

-- KVCMA: the ERP's users. The notification recipients are looked up here
-- (query 04: user, name, mobile, mail).
CREATE TABLE KVCMA (
    MA001 TEXT NOT NULL PRIMARY KEY,          -- user
    MA002 TEXT NOT NULL,                      -- name
    MA003 TEXT NOT NULL DEFAULT '',           -- mobile
    MA004 TEXT NOT NULL DEFAULT '',           -- mail
    MA005 TEXT NOT NULL DEFAULT '',           -- department
    MA006 TEXT NOT NULL CHECK (MA006 IN ('CHS', 'CHT', 'ENG')), -- interface language
    MA007 TEXT NOT NULL CHECK (MA007 IN ('Y', 'N')) -- active
) STRICT;

-- KVCMB: the companies' system variables, answered by the counter service's
-- GetSysInfo: date format code "Sys001" and separator "Sys002", the item
-- classification captions "SYS007" to "SYS010", the calendar "SYS026"
-- ("2": no Republic-of-China years), the web report "SYS181" ("N": none),
-- the company title "KVC002". Names compare without regard to case.
CREATE TABLE KVCMB (
    MB001 TEXT NOT NULL,                      -- company
    MB002 TEXT NOT NULL COLLATE NOCASE,       -- variable
    MB003 TEXT NOT NULL DEFAULT '',           -- value
    MB004 TEXT NOT NULL DEFAULT '',           -- what it sets
    PRIMARY KEY (MB001, MB002)
) STRICT;

-- KVCINTMA: integration settings, read by the counter service's "SimpleSQL"
-- ("SELECT MA003 FROM KVCINTMA WHERE MA001='StartupPortal' ", and
-- 'Portal WS' for the portal's web-service address).
CREATE TABLE KVCINTMA (
    MA001 TEXT NOT NULL PRIMARY KEY,          -- setting
    MA002 TEXT NOT NULL DEFAULT '',           -- what it sets
    MA003 TEXT NOT NULL DEFAULT ''            -- value
) STRICT;

-- CMSMA: common settings by group. The web report reads its site address
-- (query 02: group "WebReportConfig", setting "WebReportSiteUrl").
CREATE TABLE CMSMA (
    MA001 TEXT NOT NULL,                      -- group
    MA002 TEXT NOT NULL,                      -- setting
    MA003 TEXT NOT NULL DEFAULT '',           -- value
    MA004 TEXT NOT NULL DEFAULT '',           -- what it sets
    PRIMARY KEY (MA001, MA002)
) STRICT;

-- GENES: the users' condition schemes, kept by the application server. The
-- save dialog asks whether a name is taken (query 01: name, user, program).
-- The value text holds one line per item of the property list, each ended by
-- CR LF.
CREATE TABLE GENES (
    NCONDITION TEXT NOT NULL,                 -- scheme name
    CREATOR TEXT NOT NULL,                    -- user
    PROGRAMME TEXT NOT NULL,                  -- program code
    CREATE_DATE TEXT NOT NULL,                -- day saved
    SCONDITION TEXT NOT NULL,                 -- property list
    VCONDITION TEXT NOT NULL,                 -- value text
    PRIMARY KEY (NCONDITION, CREATOR, PROGRAMME)
) STRICT;

-- KVCMC: the message catalogue, answered by the application object's
-- GetMessage(kind, number) in the user's interface language. Built from
-- messages.txt.
CREATE TABLE KVCMC (
    MC001 TEXT NOT NULL CHECK (MC001 IN ('C', 'D', 'E', 'I', 'Q', 'W', 'R')), -- kind
    MC002 TEXT NOT NULL CHECK (length(MC002) = 6 AND MC002 NOT GLOB '*[^0-9]*'), -- number
    MC003 TEXT NOT NULL,                      -- Simplified Chinese
    MC004 TEXT NOT NULL,                      -- Traditional Chinese
    MC005 TEXT NOT NULL,                      -- English
    PRIMARY KEY (MC001, MC002)
) STRICT;
