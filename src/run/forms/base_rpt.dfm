inherited frmBaseRpt: TfrmBaseRpt
  Caption = 'frmBaseRpt'
  inherited pgOption: TExtPageControl
    inherited tsOption2: TTabSheet
      object lblDateType: TDBLabel
        Left = 224
        Top = 9
        Width = 52
        Height = 13
        Caption = '日期类型'
        FocusControl = cboDateType
      end
      object cboDateType: TComboBox
        Left = 280
        Top = 5
        Width = 116
        Height = 21
        Style = csDropDownList
        TabOrder = 1
        Items.Strings = (
          '公历 YYYYMMDD'
          '公历 MMDDYYYY'
          '公历 DDMMYYYY'
          '民国年 YYMMDD'
          '民国年 YYYMMDD')
      end
      object grpGenType: TGroupBox
        Left = 242
        Top = 31
        Width = 146
        Height = 62
        Caption = '报表生成选项'
        Hint = '信息生成的类型'
        TabOrder = 3
        object chkView: TBitCheckBox
          Left = 8
          Top = 13
          Width = 130
          Height = 17
          Caption = '生成报表'
          Checked = True
          Hint = '生成报表档'
          TabOrder = 0
          OnClick = chkViewClick
        end
        object chkHTML: TBitCheckBox
          Left = 8
          Top = 28
          Width = 130
          Height = 17
          Caption = '可供网页浏览'
          Hint = '直接生成HTML'
          TabOrder = 1
          OnClick = chkViewClick
        end
        object chkDirectPrint: TBitCheckBox
          Left = 8
          Top = 43
          Width = 130
          Height = 17
          Caption = '直接打印'
          Enabled = False
          TabOrder = 2
          OnClick = chkViewClick
        end
      end
      object grpNote: TGroupBox
        Left = 8
        Top = 152
        Width = 420
        Height = 99
        Caption = '页脚'
        TabOrder = 5
        object lblNoteID: TLabel
          Left = 22
          Top = 16
          Width = 39
          Height = 13
          Caption = '编号'
        end
        object edNoteID: TEdit
          Left = 53
          Top = 12
          Width = 65
          Height = 21
          Hint = '[F2]页脚信息查询'
          MaxLength = 6
          OnEnter = edNoteIDEnter
          OnExit = edNoteIDExit
          TabOrder = 0
        end
        object btnNote: TF2Button
          Left = 120
          Top = 12
          Width = 21
          Height = 21
          Hint = '页脚信息查询'
          GlyphIndex = 81
        end
        object chkNoteEPPrint: TBitCheckBox
          Left = 148
          Top = 15
          Width = 261
          Height = 17
          Caption = '每页打印页脚'
          TabOrder = 1
        end
        object lblNote1: TLabel
          Left = 10
          Top = 39
          Width = 39
          Height = 13
          Caption = '页脚一'
        end
        object lblNote2: TLabel
          Left = 10
          Top = 59
          Width = 39
          Height = 13
          Caption = '页脚二'
        end
        object lblNote3: TLabel
          Left = 10
          Top = 79
          Width = 39
          Height = 13
          Caption = '页脚三'
        end
        object edNote1: TEdit
          Left = 53
          Top = 34
          Width = 365
          Height = 21
          MaxLength = 255
          TabOrder = 2
        end
        object edNote2: TEdit
          Left = 53
          Top = 54
          Width = 365
          Height = 21
          MaxLength = 255
          TabOrder = 3
        end
        object edNote3: TEdit
          Left = 53
          Top = 74
          Width = 365
          Height = 21
          MaxLength = 255
          TabOrder = 4
        end
      end
      object grpSignIn: TGroupBox
        Left = 8
        Top = 256
        Width = 420
        Height = 99
        Caption = '签核'
        TabOrder = 6
        object lblSignInID: TLabel
          Left = 22
          Top = 16
          Width = 39
          Height = 13
          Caption = '编号'
        end
        object edSignInID: TEdit
          Left = 53
          Top = 12
          Width = 65
          Height = 21
          Hint = '[F2]签核信息查询'
          MaxLength = 6
          OnEnter = edNoteIDEnter
          OnExit = edSignInIDExit
          TabOrder = 0
        end
        object btnSignIn: TF2Button
          Left = 120
          Top = 12
          Width = 21
          Height = 21
          Hint = '签核信息查询'
          GlyphIndex = 81
        end
        object chkSignInEPPrint: TBitCheckBox
          Left = 148
          Top = 16
          Width = 261
          Height = 17
          Caption = '每页打印签核'
          TabOrder = 1
        end
        object lblSignIn1: TLabel
          Left = 9
          Top = 38
          Width = 39
          Height = 13
          Caption = '签核一'
        end
        object lblSignIn2: TLabel
          Left = 9
          Top = 58
          Width = 39
          Height = 13
          Caption = '签核二'
        end
        object lblSignIn3: TLabel
          Left = 9
          Top = 78
          Width = 39
          Height = 13
          Caption = '签核三'
        end
        object edSignIn1: TEdit
          Left = 53
          Top = 34
          Width = 365
          Height = 21
          MaxLength = 255
          TabOrder = 2
        end
        object edSignIn2: TEdit
          Left = 53
          Top = 54
          Width = 365
          Height = 21
          MaxLength = 255
          TabOrder = 3
        end
        object edSignIn3: TEdit
          Left = 53
          Top = 74
          Width = 365
          Height = 21
          MaxLength = 255
          TabOrder = 4
        end
      end
    end
  end
  inherited Panel1: TPanel
    inherited btnOk: TBitBtn
      Left = 195
      Top = 7
      Width = 81
      Height = 29
      Caption = '后台处理'
      Hint = '后台处理'
    end
    inherited btnCancel: TButton
      Left = 301
      Top = 7
      Width = 81
      Height = 29
    end
    inherited btnPeriod: TSpeedButton
      Left = 397
      Top = 7
      Width = 81
      Height = 29
    end
    object btnQuery: TButton
      Left = 8
      Top = 7
      Width = 81
      Height = 28
      Caption = '直接查询'
      Hint = '直接查询'
      TabOrder = 3
      OnClick = btnQueryClick
    end
    object btnDesign: TButton
      Left = 101
      Top = 7
      Width = 81
      Height = 29
      Caption = '设计报表'
      TabOrder = 4
      OnClick = btnDesignClick
    end
    object btnWebDesign: TButton
      Top = 7
      Width = 81
      Height = 29
      Caption = 'web报表'
      TabOrder = 5
      OnClick = btnWebDesignClick
    end
  end
end
