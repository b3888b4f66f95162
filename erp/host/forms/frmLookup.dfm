object frmLookup: TfrmLookup
  Left = 0
  Top = 0
  BorderIcons = [biSystemMenu]
  Caption = '资料查询'
  ClientWidth = 480
  ClientHeight = 320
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
  ActiveControl = edFilter
  OnKeyDown = FormKeyDown
  object pnlFilter: TPanel
    Left = 0
    Top = 0
    Width = 480
    Height = 34
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 0
    object lblFilter: TLabel
      Left = 8
      Top = 12
      Width = 54
      Height = 12
      Caption = '查找(&F):'
      FocusControl = edFilter
    end
    object edFilter: TEdit
      Left = 72
      Top = 8
      Width = 240
      Height = 20
      Hint = '只列出含有此文字的资料'
      TabOrder = 0
      Text = ''
      OnChange = edFilterChange
    end
  end
  object sbStatus: TStatusBar
    Left = 0
    Top = 301
    Width = 480
    Height = 19
    Align = alBottom
    SimplePanel = True
  end
  object pnlButtons: TPanel
    Left = 0
    Top = 265
    Width = 480
    Height = 36
    Align = alBottom
    BevelOuter = bvNone
    TabOrder = 2
    object pnlButtonBox: TPanel
      Left = 308
      Top = 0
      Width = 172
      Height = 36
      Align = alRight
      BevelOuter = bvNone
      TabOrder = 0
      object btnOk: TButton
        Left = 4
        Top = 5
        Width = 75
        Height = 25
        Caption = '确定'
        Default = True
        TabOrder = 0
        OnClick = btnOkClick
      end
      object btnCancel: TButton
        Left = 88
        Top = 5
        Width = 75
        Height = 25
        Cancel = True
        Caption = '取消'
        ModalResult = 2
        TabOrder = 1
      end
    end
  end
  object pnlList: TPanel
    Left = 0
    Top = 34
    Width = 480
    Height = 231
    Align = alClient
    BevelOuter = bvNone
    BorderWidth = 8
    TabOrder = 1
    object lvRows: TListView
      Left = 8
      Top = 8
      Width = 464
      Height = 215
      Align = alClient
      GridLines = True
      HideSelection = False
      ReadOnly = True
      RowSelect = True
      TabOrder = 0
      ViewStyle = vsReport
      OnMouseDown = lvRowsMouseDown
    end
  end
end
