-- Condition schemes saved by users of the shortage report. A value text is
-- written one value per line here; the line ends become CR LF (whatever this
-- file's own line ends are), and "{1}", "{3}" and "{4}" become the separator
-- characters of selection-panel values.
INSERT INTO GENES (NCONDITION, CREATOR, PROGRAMME, CREATE_DATE, SCONDITION, VCONDITION)
SELECT name, creator, 'WVTR57', created,
       'cbo01.itemindex;ed04.text;sp02.style;med03.text;sp05.style;sp10.style;cbo11.itemindex;'
       || 'sp12.style;cbo06.itemindex;chk07.checked;chk08.checked;cbo09.itemindex;'
       || 'cbo13.itemindex;edNoteID.text;edNote1.text;edNote2.text;edNote3.text;'
       || 'chkNoteEPPrint.checked;edSignInID.text;edSignIn1.text;edSignIn2.text;'
       || 'edSignIn3.text;chkSignInEPPrint.checked;',
       replace(replace(replace(replace(replace(value_text, char(13), ''),
           '{1}', char(1)), '{3}', char(3)), '{4}', char(4)), char(10), char(13, 10))
FROM (
    SELECT '二厂潜水泵缺料' AS name, '002' AS creator, '20240516' AS created, '2
02
sp_UserChoice{3}False{3}
20240531
sp_Discrete{3}
sp_Discrete{3}W201{1}二厂原料仓{1}02{1}1{4}W202{1}二厂辅料仓{1}02{1}1{4}
1
sp_Discrete{3}
1
True
True
0
1
F001
本报表由生产管理系统产生，仅供内部使用。
如有疑问请联系生管部（分机 2301）。

False
S001
制表：
审核：
核准：
True
' AS value_text
    UNION ALL
    SELECT '总厂本月工单', '003', '20240510', '0
01
sp_UserChoice{3}True{3}5101-20240501001{3}5101-20240531999
20240531
sp_Discrete{3}W104{1}总厂成品仓{1}01{1}1{4}
sp_Discrete{3}
0
sp_Discrete{3}W101{1}总厂原料仓{1}01{1}1{4}W102{1}总厂辅料仓{1}01{1}1{4}
0
False
False
3
2
F002
华南精工泵业有限公司


False
S002
仓管：
生管：

False
'
);
