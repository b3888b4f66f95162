inherited frmBaseOpt: TfrmBaseOpt
  Caption = 'frmBaseOpt'
  inherited pgOption: TExtPageControl
    inherited tsOption2: TTabSheet
      object grpGenTime: TGroupBox
        Left = 8
        Top = 41
        Width = 220
        Height = 115
        Caption = '生成时间'
        TabOrder = 1
        object rdoRealTime: TKvRadioButton
          Left = 5
          Top = 12
          Width = 160
          Height = 17
          Caption = '实时生成信息'
          Hint = '信息需要立即生成'
          TabOrder = 0
          OnClick = rdoQueueClick
        end
        object rdoQueue: TKvRadioButton
          Left = 5
          Top = 28
          Width = 160
          Height = 17
          Caption = '放入工作队列'
          Checked = True
          Hint = '排入工作队列等候运行'
          TabOrder = 1
          OnClick = rdoQueueClick
        end
        object rdoExceptTime: TKvRadioButton
          Left = 5
          Top = 43
          Width = 160
          Height = 17
          Caption = '在下列时间生成信息'
          Hint = '按设置时间生成报表'
          TabOrder = 2
          OnClick = rdoExceptTimeClick
        end
        object pnlTime: TPanel
          Left = 15
          Top = 60
          Width = 200
          Height = 50
          BevelOuter = bvNone
          Enabled = False
          TabOrder = 3
          object lblHour: TLabel
            Left = 36
            Top = 32
            Width = 13
            Height = 13
            Caption = '时'
          end
          object lblMin: TLabel
            Left = 100
            Top = 32
            Width = 13
            Height = 13
            Caption = '分'
          end
          object lblSec: TLabel
            Left = 165
            Top = 32
            Width = 13
            Height = 13
            Caption = '秒'
          end
          object edDate: TMaskEdit
            Left = 1
            Top = 1
            Width = 85
            Height = 21
            Hint = '[F2]日期快手'
            TabOrder = 0
          end
          object btnDate: TF2Button
            Left = 87
            Top = 1
            Width = 21
            Height = 21
            Hint = '日期快手'
            GlyphIndex = 9
            F2Control = edDate
          end
          object edHour: TSpinEdit
            Left = 1
            Top = 27
            Width = 33
            Height = 21
            Hint = '时间: 时'
            MaxLength = 2
            MaxValue = 23
            MinValue = 0
            TabOrder = 1
            Value = 0
          end
          object edMin: TSpinEdit
            Left = 64
            Top = 27
            Width = 33
            Height = 21
            Hint = '时间: 分'
            MaxLength = 2
            MaxValue = 59
            MinValue = 0
            TabOrder = 2
            Value = 0
          end
          object edSec: TSpinEdit
            Left = 130
            Top = 27
            Width = 33
            Height = 21
            Hint = '时间: 秒'
            MaxLength = 2
            MaxValue = 59
            MinValue = 0
            TabOrder = 3
            Value = 0
          end
        end
      end
      object chkNotify: TBitCheckBox
        Left = 10
        Top = 162
        Width = 95
        Height = 17
        Caption = '完成后通知'
        TabOrder = 2
        OnClick = chkNotifyClick
      end
      object btnNotify: TF2Button
        Left = 108
        Top = 156
        Width = 23
        Height = 22
        AutoAlign = False
        Enabled = False
        Hint = '选择需要通知的用户'
        GlyphIndex = 39
        OnClick = btnNotifyClick
      end
    end
    object tsPeriodOption: TTabSheet
      Caption = '周期性设置'
      TabVisible = False
      OnShow = tsPeriodOptionShow
    end
  end
  inherited Panel1: TPanel
    object btnPeriod: TSpeedButton
      Left = 8
      Top = 10
      Width = 75
      Height = 25
      AllowAllUp = True
      Caption = '周期性'
      GroupIndex = 2
      Hint = '周期性工作设置'
      OnClick = btnPeriodClick
    end
    object btnSpd: TSpeedButton
      Left = 407
      Top = 10
      Width = 13
      Height = 25
      Glyph.Data = {
        8A000000424D8A00000000000000760000002800000005000000050000000100
        0400000000001400000000000000000000001000000000000000000000000000
        80000080000000808000800000008000800080800000C0C0C000808080000000
        FF0000FF000000FFFF00FF000000FF00FF00FFFF0000FFFFFF00333330003303
        3000300030000000000033333000}
      OnClick = btnSpdClick
    end
    object btnOK02: TBitBtn
      Left = 240
      Top = 10
      Width = 75
      Height = 25
      Caption = '确定'
      TabOrder = 2
      Visible = False
      Glyph.Data = {
        F6000000424DF600000000000000760000002800000010000000100000000100
        0400000000008000000000000000000000001000000000000000000000000000
        80000080000000808000800000008000800080800000C0C0C000808080000000
        FF0000FF000000FFFF00FF000000FF00FF00FFFF0000FFFFFF00333333333333
        3333333333333333333333333333333333333333323333333333333322233333
        3333333222223333333333222322233333333222333222333333322333332223
        3333323333333222333333333333332223333333333333322233333333333333
        2223333333333333323333333333333333333333333333333333}
      OnClick = btnOkClick
    end
  end
  object pmOKExit: TPopupMenu
    object miOKExit: TMenuItem
      Caption = '处理后直接退出作业(&C)'
      OnClick = miOKExitClick
    end
    object miOKNoExit: TMenuItem
      Caption = '处理后并不退出作业(&B)'
      OnClick = miOKNoExitClick
    end
  end
end
