object frmCalendar: TfrmCalendar
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = '选择日期'
  ClientWidth = 238
  ClientHeight = 229
  Color = clBtnFace
  Font.Charset = GB2312_CHARSET
  Font.Color = clWindowText
  Font.Height = -12
  Font.Name = '宋体'
  Font.Style = []
  KeyPreview = True
  Position = poScreenCenter
  PixelsPerInch = 96
  TextHeight = 12
  ActiveControl = sgDays
  OnKeyDown = FormKeyDown
  object btnPrevYear: TButton
    Left = 8
    Top = 8
    Width = 26
    Height = 22
    Hint = '上一年'
    Caption = '<<'
    TabOrder = 1
    OnClick = btnPrevYearClick
  end
  object btnPrevMonth: TButton
    Left = 36
    Top = 8
    Width = 26
    Height = 22
    Hint = '上个月'
    Caption = '<'
    TabOrder = 2
    OnClick = btnPrevMonthClick
  end
  object lblMonth: TLabel
    Left = 64
    Top = 13
    Width = 110
    Height = 12
    Alignment = taCenter
    AutoSize = False
    Caption = '2024 年 5 月'
  end
  object btnNextMonth: TButton
    Left = 176
    Top = 8
    Width = 26
    Height = 22
    Hint = '下个月'
    Caption = '>'
    TabOrder = 3
    OnClick = btnNextMonthClick
  end
  object btnNextYear: TButton
    Left = 204
    Top = 8
    Width = 26
    Height = 22
    Hint = '下一年'
    Caption = '>>'
    TabOrder = 4
    OnClick = btnNextYearClick
  end
  object sgDays: TCalendarGrid
    Left = 8
    Top = 36
    Width = 222
    Height = 152
    ColCount = 7
    DefaultColWidth = 30
    DefaultRowHeight = 20
    FixedCols = 0
    RowCount = 7
    Options = [goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goDrawFocusSelected]
    ScrollBars = ssNone
    TabOrder = 0
    OnMouseDown = sgDaysMouseDown
    OnSelectCell = sgDaysSelectCell
  end
  object btnToday: TButton
    Left = 8
    Top = 196
    Width = 70
    Height = 25
    Caption = '今天(&T)'
    TabOrder = 5
    OnClick = btnTodayClick
  end
  object btnOk: TButton
    Left = 84
    Top = 196
    Width = 70
    Height = 25
    Caption = '确定'
    Default = True
    ModalResult = 1
    TabOrder = 6
  end
  object btnCancel: TButton
    Left = 160
    Top = 196
    Width = 70
    Height = 25
    Cancel = True
    Caption = '取消'
    ModalResult = 2
    TabOrder = 7
  end
end
